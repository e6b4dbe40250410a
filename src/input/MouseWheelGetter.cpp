// Counts differences of the run's wheel total, which advances once per frame.
#include "input/MouseWheelGetter.h"

#include "input/FrameInput.h"

#include <algorithm>
#include <limits>

namespace QvInput {

MouseWheelGetter::MouseWheelGetter(int mode) : mode_(mode), seen_(frameInput().wheelTotal()) {}

int32_t MouseWheelGetter::get()
{
    const int64_t total = frameInput().wheelTotal();
    const int64_t moved = total - seen_;
    seen_ = total;
    // Never the lowest value, whose negation does not fit.
    const int32_t d = std::max(saturate32(moved), std::numeric_limits<int32_t>::min() + 1);
    switch (mode_) {
    case 0: return d;
    case 1: return d <= 0 ? -d : 0;
    case 2: return d >= 0 ? d : 0;
    default: return 0;
    }
}

} // namespace QvInput
