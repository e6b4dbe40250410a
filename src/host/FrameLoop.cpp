// One loop turn is exactly one resumption of the script: the loop adds no waiting of its own,
// frame pacing is the script's business.
#include "host/FrameLoop.h"

namespace Quorvantis {

void runFrameLoop(ScriptThread& thread, LibraryList& libraries, IMessagePump& pump)
{
    for (;;) {
        libraries.beginFrame();
        thread.resume();
        libraries.endFrame();
        ScriptThread::State state = thread.state();
        if (state != ScriptThread::State::Ready && state != ScriptThread::State::Suspended)
            pump.postQuit(thread.exitCode());
        if (!pump.pump())
            return;
    }
}

} // namespace Quorvantis
