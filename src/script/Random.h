// The generator behind Math.Random: a 32-bit Mersenne Twister (MT19937) with the standard
// seeding, and the integer and float draws with fixed arithmetic, so that a seeded sequence
// repeats exactly from run to run.
#pragma once

#include <cstdint>
#include <random>

namespace Quorvantis {

class Random {
public:
    // Seeded with the standard MT19937 initialisation of the seed's 32 bits.
    explicit Random(int32_t seed);
    // Seeded with the current time in seconds (its low 32 bits).
    static Random fromClock();

    int32_t getSeed() const { return m_seed; }
    // One raw draw, 0 to 2^32 - 1.
    uint32_t next();

    // min + r / 2^32 * (max - min + 1) in double precision: max when that reaches max, else
    // truncated toward zero. A min above max always gives max.
    int64_t nextInt(int64_t min, int64_t max);
    int64_t nextInt(int64_t max) { return nextInt(0, max); }
    int64_t nextInt() { return nextInt(0, 2147483647); }

    // r / (2^32 + 1) in single precision: 0 to 1, the largest draws giving exactly 1.
    float nextFloat();
    float nextFloat(float max) { return nextFloat() * max; }
    float nextFloat(float min, float max) { return min + (max - min) * nextFloat(); }

private:
    int32_t m_seed;
    std::mt19937 m_engine;
};

} // namespace Quorvantis
