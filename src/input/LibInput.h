// The Input library: the table `Input` with the native controller class Controller_ and the
// cursor functions, then the Input built-in script, which adds Input.Controller, the name
// tables and the ready-made keyboard, mouse and joystick controllers. It attaches the devices
// to the frame input while it is loaded and hides the cursor at the end of a frame when asked.
#pragma once

#include "script/Library.h"

#include <memory>

namespace Quorvantis {

class InputLibrary : public Library {
public:
    bool onLoad(HSQUIRRELVM v) override;
    void onUnload(HSQUIRRELVM v) override;
    void onEndFrame(HSQUIRRELVM v) override;
};

std::shared_ptr<Library> createInputLibrary();

} // namespace Quorvantis
