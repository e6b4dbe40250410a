// Util.Fps: the checking allocator (one number, "wrong number of parameters" otherwise) and
// the three methods.
#include "timer/ScFps.h"

#include "timer/Fps.h"

namespace Quorvantis {

namespace {

std::unique_ptr<ScFps> make(uint32_t fps)
{
    std::shared_ptr<QvTimer::IFps> limiter = QvTimer::createFps(fps);
    if (!limiter)
        return nullptr;
    return std::make_unique<ScFps>(std::move(limiter));
}

const Script::Member kMembers[] = {
    Script::constructor<&make>("i"),
    Script::method<&ScFps::setFps>("setFps"),
    Script::method<&ScFps::getFps>("getFps"),
    Script::method<&ScFps::wait>("wait"),
};

const Script::ClassSpec kClass = Script::classSpec<ScFps>("Fps", kMembers);

} // namespace

const Script::ClassSpec& ScFps::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
