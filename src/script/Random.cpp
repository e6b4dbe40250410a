// Math.Random's generator. std::mt19937 is exactly MT19937 (624 words, standard tempering,
// state word i = 1812433253 * (word i-1 ^ (word i-1 >> 30)) + i), and like a fresh generator
// it produces its first block of 624 words at the first draw.
#include "script/Random.h"

#include <ctime>

namespace Quorvantis {

Random::Random(int32_t seed) : m_seed(seed), m_engine(static_cast<uint32_t>(seed)) {}

Random Random::fromClock()
{
    return Random(static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr))));
}

uint32_t Random::next()
{
    return static_cast<uint32_t>(m_engine());
}

int64_t Random::nextInt(int64_t min, int64_t max)
{
    // The width is taken in double precision, so that no range of 64-bit values overflows.
    const double width = static_cast<double>(max) - static_cast<double>(min) + 1.0;
    const double value = static_cast<double>(min) + static_cast<double>(next()) / 4294967296.0 * width;
    if (value >= static_cast<double>(max))
        return max;
    return static_cast<int64_t>(value);
}

float Random::nextFloat()
{
    return static_cast<float>(static_cast<double>(next()) / 4294967297.0);
}

} // namespace Quorvantis
