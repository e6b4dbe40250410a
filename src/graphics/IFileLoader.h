// Opens files for the graphics loaders through the process-wide file manager, so that
// directories, archives and the linked data block all serve graphics files alike.
#pragma once

#include <memory>
#include <string>

#include "graphics/IFileData.h"

namespace QvGraphics {

class IFileLoader {
public:
    virtual ~IFileLoader() = default;
    // Empty when the file cannot be opened.
    virtual std::shared_ptr<IFileData> load(const std::u16string& path) = 0;
};

} // namespace QvGraphics
