// Doubles for the host's loop: a library and a pump that write what happens to one event log,
// and a script function mark(text) that writes to the same log from inside the script.
#pragma once

#include "host/IMessagePump.h"
#include "io/Unicode.h"
#include "script/Library.h"
#include "script/ScriptString.h"

#include <squirrel.h>

#include <string>
#include <vector>

namespace QvTest {

inline std::vector<std::string>& eventLog()
{
    static std::vector<std::string> log;
    return log;
}

class LoggingLibrary : public Quorvantis::Library {
public:
    explicit LoggingLibrary(std::string name, bool loads = true) : name_(std::move(name)), loads_(loads) {}
    bool onLoad(HSQUIRRELVM) override
    {
        eventLog().push_back(name_ + ".load");
        return loads_;
    }
    void onUnload(HSQUIRRELVM) override { eventLog().push_back(name_ + ".unload"); }
    void onBeginFrame(HSQUIRRELVM) override { eventLog().push_back(name_ + ".begin"); }
    void onEndFrame(HSQUIRRELVM) override { eventLog().push_back(name_ + ".end"); }

private:
    std::string name_;
    bool loads_;
};

// A queue without a window: pump() answers true until an end request was posted, or until
// `turns` pumps have been made (a window closed by the user), and logs each call.
class FakePump : public Quorvantis::IMessagePump {
public:
    explicit FakePump(int turns = 1000) : turns_(turns) {}
    bool pump() override
    {
        eventLog().push_back("pump");
        if (posted_) {
            exitCode_ = postedCode_;
            return false;
        }
        return --turns_ > 0;
    }
    void postQuit(int32_t code) override
    {
        eventLog().push_back("quit " + std::to_string(code));
        if (!posted_) {
            posted_ = true;
            postedCode_ = code;
        }
    }
    int32_t exitCode() const override { return exitCode_; }

private:
    int turns_;
    bool posted_ = false;
    int32_t postedCode_ = 0;
    int32_t exitCode_ = 0;
};

// mark(text): appends text to the event log.
inline SQInteger markFunction(HSQUIRRELVM vm)
{
    std::u16string text;
    if (Quorvantis::Script::getString(vm, 2, text))
        eventLog().push_back(QvIO::utf16ToUtf8(text));
    return 0;
}

inline void registerMark(HSQUIRRELVM vm)
{
    sq_pushroottable(vm);
    sq_pushstring(vm, _SC("mark"), -1);
    sq_newclosure(vm, markFunction, 0);
    sq_newslot(vm, -3, SQFalse);
    sq_pop(vm, 1);
}

} // namespace QvTest
