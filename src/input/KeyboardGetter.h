// key.*: whether a key is held in the current frame, by virtual-key code.
#pragma once

#include "input/IGetter.h"

namespace QvInput {

class KeyboardGetter final : public IGetter {
public:
    // code: the virtual-key code; -1 for none (always 0).
    explicit KeyboardGetter(int code) : code_(code) {}
    int32_t get() override;

private:
    int code_;
};

} // namespace QvInput
