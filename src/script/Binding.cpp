// Dispatch of bound rows, type-pattern checks, type-tag checks of instances, and the
// per-machine state that the closures refer to.
#include "script/Binding.h"

#include "script/MachineState.h"
#include "script/ScriptError.h"
#include "script/ScriptString.h"

#include <exception>
#include <map>
#include <new>
#include <string>

namespace Quorvantis::Script {

namespace Detail {

namespace {

SQInteger releaseState(SQUserPointer p, SQInteger)
{
    // The machine is closing and frees its own objects: only our bookkeeping goes here.
    delete static_cast<MachineState*>(p);
    return 1;
}

SQInteger dispatchRows(HSQUIRRELVM v)
{
    // The entry is the closure's free variable, just above the arguments.
    const SQObject* values = nullptr;
    const SQInteger top = sq_directframe(v, &values);
    if (top < 2 || values[top - 1]._type != OT_USERPOINTER)
        return sq_throwerror(v, _SC("native error"));
    const Entry& entry = *static_cast<const Entry*>(values[top - 1]._unVal.pUserPointer);
    sq_poptop(v);  // raw functions then see only `this` and their arguments
    const SQInteger nargs = top - 2;
    if (entry.rows.size() == 1) {
        const Member& row = entry.rows.front();
        if (row.pattern && !matchesPattern(CallFrame(v), nargs, row.pattern))
            return throwWrongParameters(v);
        return row.invoke(v, nargs);
    }
    const CallFrame frame(v);
    for (const Member& row : entry.rows)
        if (matchesPattern(frame, nargs, row.pattern))
            return row.invoke(v, nargs);
    return throwWrongParameters(v);
}

// The script library is C code to us: no exception may unwind through it. A native function
// that throws fails with a script error instead, which the calling script can catch.
SQInteger dispatch(HSQUIRRELVM v)
{
    try {
        return dispatchRows(v);
    } catch (...) {
        return throwNativeFailure(v);
    }
}

// Forwarder of an overloaded name: calls "__sqrat_ol_ NAME_N" found in `this`.
SQInteger forwardOverload(HSQUIRRELVM v)
{
    std::u16string formName = u"__sqrat_ol_ ";
    std::u16string name;
    getString(v, -1, name);
    formName += name;
    formName += u'_';
    formName += widen(std::to_string(sq_gettop(v) - 2));
    sq_poptop(v);
    const SQInteger top = sq_gettop(v);
    pushString(v, formName);
    if (SQ_FAILED(sq_rawget(v, 1))) {
        sq_settop(v, top);
        return throwNoOverload(v);
    }
    for (SQInteger i = 1; i <= top; ++i)
        sq_push(v, i);
    // Errors are not raised here: the caller's frame reports them once, or its try catches them.
    if (SQ_FAILED(sq_call(v, top, SQTrue, SQFalse)))
        return SQ_ERROR;
    return 1;
}

void setSlot(HSQUIRRELVM v, SQInteger idx, const std::string& name, bool isStatic)
{
    pushUtf8(v, name);
    sq_push(v, -2);
    sq_remove(v, -3);
    sq_newslot(v, idx, isStatic ? SQTrue : SQFalse);
}

// One row for a name: its own native closure when it has one and needs no pattern check,
// else a closure dispatching through the row table.
void pushRowClosure(HSQUIRRELVM v, const std::string& name, const Member& row)
{
    if (!row.native || row.pattern) {
        pushEntryClosure(v, Entry{name, {row}});
        return;
    }
    sq_newclosure(v, row.native, 0);
    sq_setnativeclosurename(v, -1, widen(name).c_str());
}

} // namespace

MachineState& machineState(HSQUIRRELVM v)
{
    auto* state = static_cast<MachineState*>(sq_getsharedforeignptr(v));
    if (!state) {
        state = new MachineState();
        sq_setsharedforeignptr(v, state);
        sq_setsharedreleasehook(v, releaseState);
    }
    return *state;
}

void pushEntryClosure(HSQUIRRELVM v, Entry entry)
{
    MachineState& state = machineState(v);
    state.entries.push_back(std::move(entry));
    Entry& stored = state.entries.back();
    sq_pushuserpointer(v, &stored);
    sq_newclosure(v, dispatch, 1);
    sq_setnativeclosurename(v, -1, widen(stored.name).c_str());
}

bool bindRows(HSQUIRRELVM v, SQInteger idx, std::span<const Member> rows, bool isClass,
              const HSQOBJECT* getTable, const HSQOBJECT* setTable)
{
    // Group rows by name, keeping the order of first appearance.
    std::vector<std::string> order;
    std::map<std::string, std::vector<Member>> groups;
    for (const Member& row : rows) {
        if (!row.name || !row.invoke)
            return false;
        if (row.kind == Member::Kind::Constructor)
            continue;
        if (row.kind == Member::Kind::Property) {
            if (!isClass)
                return false;
            Member get = row;
            get.setter = nullptr;
            get.nativeSetter = nullptr;
            sq_pushobject(v, *getTable);
            pushUtf8(v, row.name);
            pushRowClosure(v, row.name, get);
            sq_newslot(v, -3, SQFalse);
            sq_poptop(v);
            if (row.setter) {
                Member set = row;
                set.invoke = row.setter;
                set.native = row.nativeSetter;
                set.arity = 1;
                sq_pushobject(v, *setTable);
                pushUtf8(v, row.name);
                pushRowClosure(v, row.name, set);
                sq_newslot(v, -3, SQFalse);
                sq_poptop(v);
            }
            continue;
        }
        auto [it, added] = groups.try_emplace(row.name);
        if (added)
            order.push_back(row.name);
        it->second.push_back(row);
    }

    for (const std::string& name : order) {
        std::vector<Member>& group = groups[name];
        bool allPatterned = true;
        for (const Member& row : group)
            allPatterned = allPatterned && row.pattern != nullptr;
        if (group.size() == 1) {
            pushRowClosure(v, name, group.front());
            setSlot(v, idx, name, false);
            continue;
        }
        if (allPatterned) {
            pushEntryClosure(v, Entry{name, std::move(group)});
            setSlot(v, idx, name, false);
            continue;
        }
        // Overloads by argument count.
        std::vector<SQInteger> seen;
        for (const Member& row : group) {
            const SQInteger arity = row.pattern ? patternLength(row.pattern) : row.arity;
            if (arity < 0)
                return false;
            for (SQInteger s : seen)
                if (s == arity)
                    return false;
            seen.push_back(arity);
            const std::string form = "__sqrat_ol_ " + name + "_" + std::to_string(arity);
            pushRowClosure(v, name, row);
            setSlot(v, idx, form, false);
        }
        pushUtf8(v, name);
        sq_newclosure(v, forwardOverload, 1);
        sq_setnativeclosurename(v, -1, widen(name).c_str());
        setSlot(v, idx, name, false);
    }
    return true;
}

} // namespace Detail

SQInteger patternLength(const char* pattern)
{
    SQInteger count = 0;
    for (const char* p = pattern; *p; ++p)
        if (*p != ' ')
            ++count;
    return count;
}

bool matchesPattern(HSQUIRRELVM v, SQInteger nargs, const char* pattern)
{
    return matchesPattern(CallFrame(v), nargs, pattern);
}

bool matchesPattern(const CallFrame& frame, SQInteger nargs, const char* pattern)
{
    SQInteger idx = 2;
    for (const char* p = pattern; *p; ++p) {
        if (*p == ' ')
            continue;
        if (idx > nargs + 1 || idx > frame.top())
            return false;
        const SQObjectType type = frame.at(idx++)._type;
        bool ok = false;
        switch (*p) {
        case 'a': ok = type == OT_ARRAY; break;
        case 'b': ok = type == OT_BOOL; break;
        case 'c': ok = type == OT_CLOSURE; break;
        case 'f':
        case 'i': ok = type == OT_INTEGER || type == OT_FLOAT; break;
        case 'o': ok = type == OT_NULL; break;
        case 's': ok = type == OT_STRING; break;
        case 't': ok = type == OT_TABLE; break;
        case 'x': ok = type == OT_INSTANCE; break;
        default: ok = false; break;
        }
        if (!ok)
            return false;
    }
    return idx == nargs + 2;
}

void* instanceObject(HSQUIRRELVM v, SQInteger idx, const TypeInfo* type)
{
    if (sq_gettype(v, idx) != OT_INSTANCE)
        return nullptr;
    SQUserPointer up = nullptr;
    // Fast path: the instance's class, or one of its script bases, is exactly `type`'s class.
    if (SQ_SUCCEEDED(sq_getinstanceup(v, idx, &up, const_cast<TypeInfo*>(type))))
        return up;
    // Otherwise the instance may be of a native class derived from `type` (T::ScriptBase).
    // Only tags that this layer registered are followed; other code may tag its own classes.
    const Detail::MachineState& state = Detail::machineState(v);
    const SQInteger top = sq_gettop(v);
    const TypeInfo* found = nullptr;
    sq_getclass(v, idx);
    while (sq_gettype(v, -1) == OT_CLASS) {
        SQUserPointer tag = nullptr;
        sq_gettypetag(v, -1, &tag);
        if (tag) {
            if (state.classes.count(static_cast<const TypeInfo*>(tag)))
                found = static_cast<const TypeInfo*>(tag);
            break;
        }
        if (SQ_FAILED(sq_getbase(v, -1)))
            break;
    }
    sq_settop(v, top);
    if (!found || SQ_FAILED(sq_getinstanceup(v, idx, &up, nullptr)) || !up)
        return nullptr;
    for (const TypeInfo* t = found; t; t = t->base) {
        if (t == type)
            return up;
        if (!t->base)
            break;
        up = t->toBase(up);
    }
    return nullptr;
}

bool canConstruct(HSQUIRRELVM v, SQInteger idx, const TypeInfo* type)
{
    if (sq_gettype(v, idx) != OT_INSTANCE)
        return false;
    SQUserPointer up = nullptr;
    // An instance already holding a wrapper is not constructed twice.
    return SQ_SUCCEEDED(sq_getinstanceup(v, idx, &up, const_cast<TypeInfo*>(type))) && !up;
}

void adoptInstance(HSQUIRRELVM v, SQInteger idx, const TypeInfo* type, void* object)
{
    sq_setinstanceup(v, idx, object);
    sq_setreleasehook(v, idx, type->release);
}

bool pushInstance(HSQUIRRELVM v, const TypeInfo* type, void* object)
{
    const Detail::MachineState& state = Detail::machineState(v);
    const auto it = state.classes.find(type);
    if (it == state.classes.end()) {
        if (type->release)
            type->release(object, 0);
        return false;
    }
    sq_pushobject(v, it->second.cls);
    sq_createinstance(v, -1);
    sq_remove(v, -2);
    adoptInstance(v, -1, type, object);
    return true;
}

SQInteger throwWrongArgument(HSQUIRRELVM v, SQInteger position)
{
    const std::string text = "wrong type of parameter " + std::to_string(position);
    return throwError(v, text.c_str());
}

SQInteger throwWrongThis(HSQUIRRELVM v)
{
    return sq_throwerror(v, _SC("'this' is not an instance of the method's class"));
}

SQInteger throwUnregisteredClass(HSQUIRRELVM v)
{
    return sq_throwerror(v, _SC("the result's class is not registered"));
}

SQInteger throwNativeFailure(HSQUIRRELVM v)
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return sq_throwerror(v, _SC("out of memory"));
    } catch (const std::exception& e) {
        return throwError(v, e.what());
    } catch (...) {
        return sq_throwerror(v, _SC("native error"));
    }
}

} // namespace Quorvantis::Script
