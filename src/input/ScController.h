// Input.Controller_: the script class around a controller made for the current window. Ids
// are 32-bit integers; inputs are bound by name (key.z, joy0.btn1), unknown names skipped.
#pragma once

#include "input/IController.h"
#include "script/ClassBinding.h"

#include <memory>

namespace Quorvantis {

class ScController {
public:
    explicit ScController(std::shared_ptr<QvInput::IController> controller) : m_controller(std::move(controller)) {}

    // The checking allocator's factory: a controller for the current window.
    static std::unique_ptr<ScController> create();

    void clear();
    void clearId(Script::Int32 id);
    // names: an array of names (bound as a new component), or null (the id is removed); any
    // other value returns false and changes nothing.
    bool setButton(Script::Int32 id, const Script::Object& names);
    bool setAxis(Script::Int32 id, const Script::Object& names);
    bool update() { return m_controller->update(); }
    bool isPushed(Script::Int32 id);
    bool isPressed(Script::Int32 id);
    bool isReleased(Script::Int32 id);
    int32_t getInput(Script::Int32 id);
    // The bound ids, ascending, as an array of integers.
    SQInteger getKeys(HSQUIRRELVM v);

    const std::shared_ptr<QvInput::IController>& controller() const { return m_controller; }

    static const Script::ClassSpec& scriptClass();

private:
    bool bind(Script::Int32 id, const Script::Object& names, std::shared_ptr<QvInput::IComponent> component);

    std::shared_ptr<QvInput::IController> m_controller;
};

} // namespace Quorvantis
