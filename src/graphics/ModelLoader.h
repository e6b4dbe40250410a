// The Metasequoia text model reader: materials and objects (vertices, triangles and quads) of
// a "Metasequoia Document", read as Shift_JIS text, into unwelded model data.
#pragma once

#include "graphics/IModelLoader.h"

namespace QvGraphics {

class ModelLoader : public IModelLoader {
public:
    // 16-bit indices address at most this many vertices; a model needing more is refused.
    static constexpr std::uint32_t MAX_VERTICES = 65536;
    // More materials than any model has; a file declaring more is refused.
    static constexpr std::uint32_t MAX_MATERIALS = 65536;

    std::shared_ptr<IModelData> load(const std::shared_ptr<IFileData>& file) override;
};

} // namespace QvGraphics
