// Math.Random: the script class around a seeded generator, made with Math.Random() (seeded
// from the clock) or Math.Random(seed); nextInt and nextFloat are overloaded by argument count.
#pragma once

#include "script/ClassBinding.h"
#include "script/Random.h"

#include <cstdint>

namespace Quorvantis {

class ScRandom {
public:
    explicit ScRandom(Random random) : m_random(random) {}

    int32_t getSeed() const { return m_random.getSeed(); }
    int64_t nextInt() { return m_random.nextInt(); }
    int64_t nextIntTo(int64_t max) { return m_random.nextInt(max); }
    int64_t nextIntBetween(int64_t min, int64_t max) { return m_random.nextInt(min, max); }
    float nextFloat() { return m_random.nextFloat(); }
    float nextFloatTo(float max) { return m_random.nextFloat(max); }
    float nextFloatBetween(float min, float max) { return m_random.nextFloat(min, max); }

    static const Script::ClassSpec& scriptClass();

private:
    Random m_random;
};

} // namespace Quorvantis
