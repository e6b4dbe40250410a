// One loop turn is exactly one resumption of the script: the loop adds no waiting of its own,
// frame pacing is the script's business.
#include "host/FrameLoop.h"

namespace Quorvantis {

void runFrameLoop(ScriptThread& thread, LibraryList& libraries, IMessagePump& pump, FrameTools* tools)
{
    for (;;) {
        libraries.beginFrame();
        thread.resume();
        libraries.endFrame();
        const bool more = !tools || tools->frameEnded();
        ScriptThread::State state = thread.state();
        if (state != ScriptThread::State::Ready && state != ScriptThread::State::Suspended)
            pump.postQuit(thread.exitCode());
        else if (!more)
            pump.postQuit(0);
        if (!pump.pump())
            return;
    }
}

} // namespace Quorvantis
