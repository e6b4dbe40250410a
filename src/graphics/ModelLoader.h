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
    // Far more text than 65,536 vertices need, even with a thumbnail; larger files are refused
    // unread.
    static constexpr std::uint32_t MAX_FILE_SIZE = 256u << 20;

    std::shared_ptr<IModelData> load(const std::shared_ptr<IFileData>& file) override;
};

} // namespace QvGraphics
