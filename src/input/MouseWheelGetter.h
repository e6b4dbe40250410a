// mouse.wheel, mouse.wheelu, mouse.wheeld: the wheel notches since this getter's previous get
// (since its creation the first time). Each getter counts for itself.
#pragma once

#include "input/IGetter.h"

namespace QvInput {

class MouseWheelGetter final : public IGetter {
public:
    // mode: 0 both directions (positive towards the user), 1 notches away from the user only,
    // 2 notches towards the user only.
    explicit MouseWheelGetter(int mode);
    int32_t get() override;

private:
    int mode_;
    int64_t seen_; // the running wheel total at the previous get
};

} // namespace QvInput
