// Questions read only what the last update stored, so asking changes nothing.
#include "input/Controller.h"

#include "input/FrameInput.h"

namespace QvInput::Core {

// The Bound is built afresh, so rebinding an id also drops its previous and current values back to
// 0, and a component that is held when bound reads as pushed at the next update.
bool Controller::setComponent(int32_t id, std::shared_ptr<IComponent> component)
{
    if (!component)
        return false;
    bound_[id] = Bound{std::move(component)};
    return true;
}

// Erasing an id that is not bound does nothing, so this reports true either way.
bool Controller::removeComponent(int32_t id)
{
    bound_.erase(id);
    return true;
}

bool Controller::update()
{
    const bool active = frameInput().isActive(window_);
    // Every component gets this frame's flag before any is read, so no getValue below sees a flag
    // left from the previous frame.
    for (auto& entry : bound_) {
        if (active)
            entry.second.component->activate();
        else
            entry.second.component->deactivate();
    }
    for (auto& entry : bound_) {
        Bound& bound = entry.second;
        // Shifting current into previous first is what lets the queries see edges: values 0, 5, 5,
        // 0 over four updates give pushed at the second, pressed at the second and third, and
        // released at the fourth.
        bound.previous = bound.current;
        bound.current = bound.component->getValue();
    }
    return true;
}

const Controller::Bound* Controller::find(int32_t id) const
{
    auto it = bound_.find(id);
    return it == bound_.end() ? nullptr : &it->second;
}

bool Controller::isPushed(int32_t id)
{
    const Bound* b = find(id);
    return b && b->previous == 0 && b->current != 0;
}

bool Controller::isPressed(int32_t id)
{
    const Bound* b = find(id);
    return b && b->current != 0;
}

bool Controller::isReleased(int32_t id)
{
    const Bound* b = find(id);
    return b && b->previous != 0 && b->current == 0;
}

int32_t Controller::getValue(int32_t id)
{
    const Bound* b = find(id);
    return b ? b->current : 0;
}

bool Controller::setEffect(int32_t id, std::shared_ptr<IEffect> effect)
{
    const Bound* b = find(id);
    return b && b->component->setEffect(std::move(effect));
}

std::shared_ptr<IEffect> Controller::getEffect(int32_t id)
{
    const Bound* b = find(id);
    return b ? b->component->getEffect() : nullptr;
}

std::vector<int32_t> Controller::getIds()
{
    std::vector<int32_t> ids;
    ids.reserve(bound_.size());
    for (const auto& entry : bound_)
        ids.push_back(entry.first);
    return ids;
}

std::shared_ptr<IComponent> Controller::getComponent(int32_t id)
{
    const Bound* b = find(id);
    return b ? b->component : nullptr;
}

std::map<int32_t, std::shared_ptr<IComponent>> Controller::getComponents()
{
    std::map<int32_t, std::shared_ptr<IComponent>> components;
    for (const auto& entry : bound_)
        components.emplace(entry.first, entry.second.component);
    return components;
}

} // namespace QvInput::Core
