// play and loop of Audio.Sound and Audio.Group, and the frame-count check: positions and
// lengths below 0 or beyond 32 bits are refused (null / false) rather than wrapped around.
#include "sound/SuSound.h"

#include <algorithm>
#include <limits>

#include "sound/ScChannel.h"

namespace Quorvantis {

namespace {

bool frameArgument(HSQUIRRELVM v, SQInteger idx, uint32_t& out)
{
    int64_t value = 0;
    return Script::get<int64_t>(v, idx, value) && frameCount(value, out);
}

} // namespace

bool frameCount(int64_t frames, uint32_t& out)
{
    if (frames < 0 || frames > std::numeric_limits<uint32_t>::max())
        return false;
    out = static_cast<uint32_t>(frames);
    return true;
}

// The rows' patterns have checked the argument count and types.
SQInteger SuSound::play(HSQUIRRELVM v)
{
    uint32_t start = 0;
    if (sq_gettop(v) >= 2 && !frameArgument(v, 2, start))
        return ScChannel::push(v, nullptr);
    return ScChannel::push(v, m_sound->play(start));
}

SQInteger SuSound::loop(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    uint32_t start = 0;
    int64_t count = 0;
    uint32_t loopStart = 0;
    if ((nargs >= 1 && !frameArgument(v, 2, start)) || (nargs >= 3 && !frameArgument(v, 4, loopStart)))
        return ScChannel::push(v, nullptr);
    if (nargs >= 2)
        Script::get<int64_t>(v, 3, count);
    // Any negative count loops without end, like 0; a huge one is as good as without end.
    count = std::clamp<int64_t>(count, -1, std::numeric_limits<int32_t>::max());
    return ScChannel::push(v, m_sound->loop(start, static_cast<int32_t>(count), loopStart));
}

} // namespace Quorvantis
