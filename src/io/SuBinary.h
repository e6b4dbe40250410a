// Little-endian layouts of the values that BinaryReader, BinaryWriter and Blob read and write:
// signed and unsigned 8/16-bit, 32-bit integers and IEEE single and double floats. Script
// integers are 64-bit, so values are truncated to their width when stored.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Quorvantis::Binary {

inline uint64_t load(const uint8_t* bytes, int width)
{
    uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return value;
}

inline void store(uint8_t* bytes, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline float loadFloat32(const uint8_t* bytes)
{
    const uint32_t bits = static_cast<uint32_t>(load(bytes, 4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The script's floats are single precision: a double beyond its range becomes an infinity
// instead of an undefined conversion.
inline float narrow(double d)
{
    if (std::isnan(d))
        return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

inline float loadFloat64(const uint8_t* bytes)
{
    const uint64_t bits = load(bytes, 8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return narrow(d);
}

inline void storeFloat32(uint8_t* bytes, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    store(bytes, bits, 4);
}

inline void storeFloat64(uint8_t* bytes, float f)
{
    const double d = f;
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    store(bytes, bits, 8);
}

} // namespace Quorvantis::Binary
