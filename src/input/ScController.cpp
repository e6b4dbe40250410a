// Input.Controller_: binding names to components and the questions of the controller.
#include "input/ScController.h"

#include "frame/IWindow.h"
#include "host/HostState.h"
#include "input/Controller.h"
#include "input/FixedComponent.h"
#include "input/InputNames.h"
#include "input/VolatileComponent.h"
#include "script/ScriptString.h"

namespace Quorvantis {

namespace {

// Turns the script's 32-bit integer into the plain id that the controller's calls take.
int32_t raw(Script::Int32 id)
{
    return static_cast<int32_t>(id);
}

} // namespace

std::unique_ptr<ScController> ScController::create()
{
    // With no current window, the controller is made with a null handle rather than failing.
    std::shared_ptr<QvFrame::IWindow> window = getCurrentWindow();
    return std::make_unique<ScController>(
        std::make_shared<QvInput::Core::Controller>(window ? window->getHandle() : nullptr));
}

void ScController::clear()
{
    // Removes each id the controller reports as bound, one at a time.
    for (int32_t id : m_controller->getIds())
        m_controller->removeComponent(id);
}

void ScController::clearId(Script::Int32 id)
{
    m_controller->removeComponent(raw(id));
}

bool ScController::bind(Script::Int32 id, const Script::Object& names,
                        std::shared_ptr<QvInput::IComponent> component)
{
    // Null unbinds the id and returns removeComponent's result; no getter is built for it.
    if (names.type() == OT_NULL)
        return m_controller->removeComponent(raw(id));
    if (names.type() != OT_ARRAY)
        return false;
    HSQUIRRELVM v = names.vm();
    // The top is saved and restored at the end, so the pushed array and iteration state leave the
    // stack as it was found.
    const SQInteger top = sq_gettop(v);
    names.push(v);
    // A null key starts sq_next at the first element; each step pushes key and value, which the
    // loop pops.
    sq_pushnull(v);
    // Each element in its text form, as tostring gives it; what names no input is skipped.
    while (SQ_SUCCEEDED(sq_next(v, -2))) {
        component->addGetter(QvInput::createGetter(Script::toText(v, -1)));
        sq_pop(v, 2);
    }
    sq_settop(v, top);
    // The component is bound only after every name has added its getter, so it is complete when
    // the controller gets it.
    return m_controller->setComponent(raw(id), std::move(component));
}

bool ScController::setButton(Script::Int32 id, const Script::Object& names)
{
    // Buttons use VolatileComponent, which reads its held value while the window is inactive; axes
    // below use FixedComponent.
    return bind(id, names, std::make_shared<QvInput::Core::VolatileComponent>());
}

bool ScController::setAxis(Script::Int32 id, const Script::Object& names)
{
    return bind(id, names, std::make_shared<QvInput::Core::FixedComponent>());
}

bool ScController::isPushed(Script::Int32 id)
{
    return m_controller->isPushed(raw(id));
}

bool ScController::isPressed(Script::Int32 id)
{
    return m_controller->isPressed(raw(id));
}

bool ScController::isReleased(Script::Int32 id)
{
    return m_controller->isReleased(raw(id));
}

int32_t ScController::getInput(Script::Int32 id)
{
    return m_controller->getValue(raw(id));
}

SQInteger ScController::getKeys(HSQUIRRELVM v)
{
    const std::vector<int32_t> ids = m_controller->getIds();
    Script::pushArray(v, ids);
    return 1;
}

namespace {

const Script::Member kMembers[] = {
    Script::constructor<&ScController::create>(""),
    Script::method<&ScController::clear>("clear"),
    Script::method<&ScController::clearId>("clear"),
    Script::method<&ScController::setButton>("setButton"),
    Script::method<&ScController::setAxis>("setAxis"),
    Script::method<&ScController::update>("update"),
    Script::method<&ScController::isPushed>("isPushed"),
    Script::method<&ScController::isPressed>("isPressed"),
    Script::method<&ScController::isReleased>("isReleased"),
    Script::method<&ScController::getInput>("getInput"),
    Script::method<&ScController::getKeys>("getKeys"),
};

// Controller_ is the native class that the Input built-in script builds Input.Controller on.
const Script::ClassSpec kClass = Script::classSpec<ScController>("Controller_", kMembers);

} // namespace

const Script::ClassSpec& ScController::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
