// Util.Timer: the default allocator and the six methods.
#include "timer/ScTimer.h"

#include "timer/Timer.h"

namespace Quorvantis {

// The default constructor takes createTimer's default clock, so every script timer runs on the
// system clock from 0 and also moves on through skipped sleeps.
ScTimer::ScTimer() : m_timer(QvTimer::createTimer()) {}

namespace {

// The constructor entry lists no argument types, unlike a checking allocator, so Util.Timer()
// reads no arguments.
const Script::Member kMembers[] = {
    Script::constructor<ScTimer>(),
    Script::method<&ScTimer::set>("set"),
    Script::method<&ScTimer::get>("get"),
    Script::method<&ScTimer::stop>("stop"),
    Script::method<&ScTimer::start>("start"),
    Script::method<&ScTimer::reset>("reset"),
    Script::method<&ScTimer::isStopped>("isStopped"),
};

const Script::ClassSpec kClass = Script::classSpec<ScTimer>("Timer", kMembers);

} // namespace

const Script::ClassSpec& ScTimer::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
