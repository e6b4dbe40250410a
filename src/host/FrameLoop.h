// The frame loop: every library's begin hook, one resumption of the start script, every
// library's end hook, then the event queue; until the queue delivers the end request.
#pragma once

#include "host/FrameTools.h"
#include "host/IMessagePump.h"
#include "host/ScriptThread.h"
#include "script/Library.h"

namespace Quorvantis {

// Runs frames until the pump reports the end. When the script has finished, the end request
// with its exit code is queued, so events already waiting are still dispatched first. With
// tools, each frame's end is told to them, and their last frame ends the run with code 0.
void runFrameLoop(ScriptThread& thread, LibraryList& libraries, IMessagePump& pump, FrameTools* tools = nullptr);

// The text run after the loop so that the root table's exit handlers get their turn.
inline constexpr char16_t ExitHookText[] = u"if (\"_on_exit_\" in getroottable()) { _on_exit_(); }";

} // namespace Quorvantis
