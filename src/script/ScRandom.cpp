// Math.Random: two constructor forms tried in turn (none, or one integer seed; anything else
// is "wrong number of parameters"), getSeed, and the overloads of nextInt and nextFloat.
#include "script/ScRandom.h"

#include <memory>

namespace Quorvantis {

namespace {

std::unique_ptr<ScRandom> makeFromClock()
{
    return std::make_unique<ScRandom>(Random::fromClock());
}

std::unique_ptr<ScRandom> makeSeeded(int32_t seed)
{
    return std::make_unique<ScRandom>(Random(seed));
}

const Script::Member kMembers[] = {
    Script::constructor<&makeFromClock>(""),
    Script::constructor<&makeSeeded>("i"),
    Script::method<&ScRandom::getSeed>("getSeed"),
    Script::method<&ScRandom::nextInt>("nextInt"),
    Script::method<&ScRandom::nextIntTo>("nextInt"),
    Script::method<&ScRandom::nextIntBetween>("nextInt"),
    Script::method<&ScRandom::nextFloat>("nextFloat"),
    Script::method<&ScRandom::nextFloatTo>("nextFloat"),
    Script::method<&ScRandom::nextFloatBetween>("nextFloat"),
};

const Script::ClassSpec kClass = Script::classSpec<ScRandom>("Random", kMembers);

} // namespace

const Script::ClassSpec& ScRandom::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
