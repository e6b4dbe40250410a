// Reads model files into model data.
#pragma once

#include <memory>

#include "graphics/IFileData.h"
#include "graphics/IModelData.h"

namespace QvGraphics {

class IModelLoader {
public:
    virtual ~IModelLoader() = default;
    // Empty when the data is not a model this loader reads.
    virtual std::shared_ptr<IModelData> load(const std::shared_ptr<IFileData>& file) = 0;
};

} // namespace QvGraphics
