// The answer of every window message handler: handled (stop here and return `result`) or
// not handled (offer the message to the next handler, then to the default processing).
#pragma once

#include <cstdint>

namespace QvFrame {

struct EventResult {
    static constexpr int32_t NOT_HANDLED = 1;
    static constexpr int32_t HANDLED = 2;

    int32_t result = 0;
    int32_t kind = NOT_HANDLED;

    static constexpr EventResult notHandled() { return {0, NOT_HANDLED}; }
    static constexpr EventResult handled(int32_t result = 0) { return {result, HANDLED}; }
    constexpr bool isHandled() const { return kind == HANDLED; }
};

} // namespace QvFrame
