// The Input library's registration and its four cursor functions. The cursor-visible flag is
// process-wide; hiding takes effect at the end of a frame and only over the window (the window
// system shows the cursor elsewhere).
#include "input/LibInput.h"

#include "input/FrameInput.h"
#include "input/ScController.h"
#include "script/BuiltinScripts.h"
#include "script/TableBuilder.h"

namespace Quorvantis {

namespace {

bool cursorVisible = true;

bool isCursorVisible()
{
    return cursorVisible;
}

void setCursorVisible(bool visible)
{
    if (visible)
        QvInput::frameInput().showCursor(true);
    cursorVisible = visible;
}

void setCursorPosition(int32_t x, int32_t y)
{
    QvInput::frameInput().moveCursor(x, y);
}

SQInteger getCursorPosition(HSQUIRRELVM v)
{
    const QvInput::InputState& state = QvInput::frameInput().state();
    Script::pushArray(v, {state.cursorX, state.cursorY});
    return 1;
}

const Script::Member kFunctions[] = {
    Script::function<&isCursorVisible>("isCursorVisible"),
    Script::function<&setCursorVisible>("setCursorVisible"),
    Script::function<&setCursorPosition>("setCursorPosition"),
    Script::function<&getCursorPosition>("getCursorPosition"),
};

} // namespace

bool InputLibrary::onLoad(HSQUIRRELVM v)
{
    Script::TableBuilder table(v);
    if (!table.addClass(ScController::scriptClass()) || !table.addFunctions(kFunctions))
        return false;
    table.storeInRoot("Input");
    if (!runBuiltinScript(v, BuiltinScript::Input))
        return false;
    QvInput::frameInput().attachDevices(QvInput::createDevices());
    return true;
}

void InputLibrary::onUnload(HSQUIRRELVM v)
{
    QvInput::frameInput().attachDevices(nullptr);
}

void InputLibrary::onEndFrame(HSQUIRRELVM v)
{
    if (!cursorVisible)
        QvInput::frameInput().showCursor(false);
}

std::shared_ptr<Library> createInputLibrary()
{
    return std::make_shared<InputLibrary>();
}

} // namespace Quorvantis
