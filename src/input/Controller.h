// The controller of a window: components are active while that window has the keyboard focus
// in the current frame.
#pragma once

#include "input/IController.h"

#include <utility>

namespace QvInput::Core {

class Controller final : public IController {
public:
    // window: the native window (SDL_Window*) whose focus activates the components.
    explicit Controller(void* window) : window_(window) {}

    bool setComponent(int32_t id, std::shared_ptr<IComponent> component) override;
    bool removeComponent(int32_t id) override;
    bool update() override;
    bool isPushed(int32_t id) override;
    bool isPressed(int32_t id) override;
    bool isReleased(int32_t id) override;
    int32_t getValue(int32_t id) override;
    bool setEffect(int32_t id, std::shared_ptr<IEffect> effect) override;
    std::shared_ptr<IEffect> getEffect(int32_t id) override;
    std::vector<int32_t> getIds() override;
    std::shared_ptr<IComponent> getComponent(int32_t id) override;
    std::map<int32_t, std::shared_ptr<IComponent>> getComponents() override;

private:
    // A bound id: its component and the values of the last two updates.
    struct Bound {
        std::shared_ptr<IComponent> component;
        int32_t previous = 0;
        int32_t current = 0;
    };
    const Bound* find(int32_t id) const;

    void* window_;
    std::map<int32_t, Bound> bound_;
};

} // namespace QvInput::Core
