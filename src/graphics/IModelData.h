// Model data as a loader produces it: unwelded vertices, triangles with a material number,
// and materials, in the system's own conventions (left-handed, 0xAARRGGBB colours).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Types.h"

namespace QvGraphics {

// Exactly the layout of vertex format 5 (PositionNormalTexture).
struct ModelVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(ModelVertex) == 32, "model vertices are vertex format 5");

// One triangle. The three indices are contiguous so that they append to a 16-bit index
// buffer as 6 bytes.
struct ModelFace {
    static constexpr std::uint32_t NO_MATERIAL = 0xFFFFFFFF;
    std::uint32_t material = NO_MATERIAL;
    std::uint16_t indices[3] = {0, 0, 0};
};

struct ModelDataMaterial {
    std::u16string name;
    Color diffuse = 0;
    Color ambient = 0;
    Color specular = 0;
    Color emissive = 0;
    float power = 1.0f;
    std::array<std::u16string, 4> textureNames;
};

class IModelData {
public:
    virtual ~IModelData() = default;
    virtual const std::vector<ModelVertex>& getVertices() const = 0;
    virtual const std::vector<ModelFace>& getFaces() const = 0;
    virtual const std::vector<ModelDataMaterial>& getMaterials() const = 0;
};

} // namespace QvGraphics
