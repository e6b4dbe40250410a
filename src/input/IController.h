// A controller: logical inputs by integer id, each a component, with the values of the last
// two updates, from which it answers pushed, pressed and released.
#pragma once

#include "input/IComponent.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace QvInput {

class IController {
public:
    virtual ~IController() = default;
    // Binds the component to the id (replacing an earlier one) with the state (0, 0); false for
    // an empty handle.
    virtual bool setComponent(int32_t id, std::shared_ptr<IComponent> component) = 0;
    virtual bool removeComponent(int32_t id) = 0;
    // Activates or deactivates every component by the window's focus, then reads each id once,
    // in ascending order.
    virtual bool update() = 0;
    virtual bool isPushed(int32_t id) = 0;
    virtual bool isPressed(int32_t id) = 0;
    virtual bool isReleased(int32_t id) = 0;
    // The value read at the last update; 0 for an unbound id.
    virtual int32_t getValue(int32_t id) = 0;
    // False for an unbound id.
    virtual bool setEffect(int32_t id, std::shared_ptr<IEffect> effect) = 0;
    virtual std::shared_ptr<IEffect> getEffect(int32_t id) = 0;
    // Bound ids in ascending order.
    virtual std::vector<int32_t> getIds() = 0;
    virtual std::shared_ptr<IComponent> getComponent(int32_t id) = 0;
    virtual std::map<int32_t, std::shared_ptr<IComponent>> getComponents() = 0;
};

} // namespace QvInput
