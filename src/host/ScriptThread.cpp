// The start script as a coroutine on the main machine: the first resume calls the body, later
// ones wake the suspended machine up; the exit flag of exit() turns a suspension into the end.
#include "host/ScriptThread.h"

#include "script/Vm.h"

namespace Quorvantis {

ScriptThread::ScriptThread(HSQUIRRELVM vm) : vm_(vm)
{
    sq_resetobject(&closure_);
    sq_pushroottable(vm_);
    sq_getstackobj(vm_, -1, &root_);
    sq_addref(vm_, &root_);
    sq_poptop(vm_);
}

ScriptThread::~ScriptThread()
{
    release();
    sq_release(vm_, &root_);
}

bool ScriptThread::load(const std::u16string& name)
{
    release();
    switch (Script::compileFile(vm_, name, name)) {
    case Script::FileCompile::Missing:
        return false;
    case Script::FileCompile::Failed:
        baseTop_ = sq_gettop(vm_);
        finish(ErrorExitCode);
        return false;
    case Script::FileCompile::Compiled:
        break;
    }
    sq_getstackobj(vm_, -1, &closure_);
    sq_addref(vm_, &closure_);
    sq_pop(vm_, 1);
    state_ = State::Ready;
    return true;
}

bool ScriptThread::resume()
{
    SQRESULT result;
    if (state_ == State::Ready) {
        baseTop_ = sq_gettop(vm_);
        sq_pushobject(vm_, closure_);
        sq_pushobject(vm_, root_);
        result = sq_call(vm_, 1, SQTrue, SQTrue);
    } else if (state_ == State::Suspended) {
        result = sq_wakeupvm(vm_, SQFalse, SQTrue, SQTrue, SQFalse);
    } else {
        return false;
    }

    if (SQ_FAILED(result)) {
        // The machine's error handler has already written the report.
        finish(ErrorExitCode);
        return false;
    }
    if (sq_getvmstate(vm_) == SQ_VMSTATE_SUSPENDED) {
        sq_pop(vm_, 1); // the value handed to suspend() is not used
        int32_t code = 0;
        if (exitRequested(code)) {
            // The machine stays suspended; it is never woken again.
            exitCode_ = code;
            state_ = State::Finished;
        } else {
            state_ = State::Suspended;
        }
        return true;
    }

    SQInteger value = 0;
    int32_t code = 0;
    if (sq_gettype(vm_, -1) == OT_INTEGER && SQ_SUCCEEDED(sq_getinteger(vm_, -1, &value)))
        code = static_cast<int32_t>(value);
    finish(code);
    return true;
}

void ScriptThread::release()
{
    if (!sq_isnull(closure_)) {
        sq_release(vm_, &closure_);
        sq_resetobject(&closure_);
    }
    state_ = State::Empty;
}

void ScriptThread::finish(int32_t code)
{
    sq_settop(vm_, baseTop_);
    exitCode_ = code;
    state_ = State::Finished;
}

// __exit_flag__ and __exit_code__ are set by exit(); a root table without them means no exit.
// They are read in the host's root table: exit() was compiled there and writes there.
bool ScriptThread::exitRequested(int32_t& code)
{
    SQInteger top = sq_gettop(vm_);
    bool requested = false;
    sq_pushobject(vm_, root_);
    sq_pushstring(vm_, _SC("__exit_flag__"), -1);
    if (SQ_SUCCEEDED(sq_rawget(vm_, -2))) {
        SQBool flag = SQFalse;
        requested = sq_gettype(vm_, -1) == OT_BOOL && SQ_SUCCEEDED(sq_getbool(vm_, -1, &flag)) && flag;
        sq_pop(vm_, 1);
    }
    if (requested) {
        sq_pushstring(vm_, _SC("__exit_code__"), -1);
        if (SQ_SUCCEEDED(sq_rawget(vm_, -2))) {
            SQInteger value = 0;
            if (sq_gettype(vm_, -1) == OT_INTEGER && SQ_SUCCEEDED(sq_getinteger(vm_, -1, &value)))
                code = static_cast<int32_t>(value);
        }
    }
    sq_settop(vm_, top);
    return requested;
}

} // namespace Quorvantis
