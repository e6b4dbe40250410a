// A compiled effect program whose parameters are set by name.
// Vectors are four floats; matrices are 16 floats in the row-vector convention (m[row][col]),
// so a program written `v * m` transforms like the same matrix used with `mul(v, m)`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/ITexture.h"
#include "graphics/Types.h"

namespace QvGraphics {

struct Vector4 { float x, y, z, w; };
struct Vector3 { float x, y, z; };
struct Vector2 { float x, y; };
struct Matrix4 { float m[4][4]; };

class IShader {
public:
    using Name = std::u16string_view;
    virtual ~IShader() = default;
    virtual bool setValue(Name name, const void* bytes, std::size_t size) = 0;
    virtual bool setBool(Name name, bool value) = 0;
    virtual bool setBoolArray(Name name, const bool* values, std::uint32_t count) = 0;
    virtual bool setInt(Name name, int value) = 0;
    virtual bool setIntArray(Name name, const int* values, std::uint32_t count) = 0;
    virtual bool setFloat(Name name, float value) = 0;
    virtual bool setFloatArray(Name name, const float* values, std::uint32_t count) = 0;
    virtual bool setVector4(Name name, float x, float y, float z, float w) = 0;
    // Written as (x, y, z, 1).
    virtual bool setVector3(Name name, const Vector3& v) = 0;
    // Written as (x, y, 0, 1).
    virtual bool setVector2(Name name, const Vector2& v) = 0;
    virtual bool setVector4Array(Name name, const Vector4* values, std::uint32_t count) = 0;
    virtual bool setVector3Array(Name name, const Vector3* values, std::uint32_t count) = 0;
    virtual bool setVector2Array(Name name, const Vector2* values, std::uint32_t count) = 0;
    // Written as (red, green, blue, alpha), each byte divided by 255.
    virtual bool setColor(Name name, Color color) = 0;
    virtual bool setColorArray(Name name, const Color* colors, std::uint32_t count) = 0;
    virtual bool setMatrix(Name name, const Matrix4& m) = 0;
    virtual bool setMatrixArray(Name name, const Matrix4* m, std::uint32_t count) = 0;
    virtual bool setTexture(Name name, const std::shared_ptr<ITexture>& texture) = 0;
    // Makes the program current with its pass states for the following draws.
    virtual bool begin() = 0;
    virtual bool end() = 0;
    // Applies parameter changes made between begin and end.
    virtual bool commit() = 0;
};

} // namespace QvGraphics
