// Script classes for native wrappers. Properties go through `_get`/`_set`, which look the
// name up in the class's `__getTable`/`__setTable` and raise the machine's usual missing-index
// error when it is absent.
#include "script/ClassBinding.h"

#include "script/MachineState.h"
#include "script/ScriptString.h"

#include <vector>

namespace Quorvantis::Script {

namespace {

// Pushes the property function for `name` (at idx) from the table `tableName` of `this`.
bool pushProperty(HSQUIRRELVM v, const SQChar* tableName, SQInteger nameIdx)
{
    sq_pushstring(v, tableName, -1);
    if (SQ_FAILED(sq_rawget(v, 1)))
        return false;
    sq_push(v, nameIdx);
    if (SQ_FAILED(sq_rawget(v, -2)))
        return false;
    return true;
}

SQInteger metaSet(HSQUIRRELVM v)
{
    if (sq_gettop(v) < 3)
        return throwWrongParameters(v);
    if (!pushProperty(v, _SC("__setTable"), 2))
        return throwNotFound(v, 2);
    sq_push(v, 1);
    sq_push(v, 3);
    // Not raised here: the assignment's frame reports the error once.
    if (SQ_FAILED(sq_call(v, 2, SQFalse, SQFalse)))
        return SQ_ERROR;
    return 0;
}

SQInteger metaGet(HSQUIRRELVM v)
{
    if (sq_gettop(v) < 2)
        return throwWrongParameters(v);
    if (!pushProperty(v, _SC("__getTable"), 2))
        return throwNotFound(v, 2);
    sq_push(v, 1);
    if (SQ_FAILED(sq_call(v, 1, SQTrue, SQFalse)))
        return SQ_ERROR;
    return 1;
}

SQInteger weakref(HSQUIRRELVM v)
{
    sq_weakref(v, 1);
    return 1;
}

SQInteger refuseConstruction(HSQUIRRELVM v)
{
    return throwFailedCreateInstance(v);
}

void newSlot(HSQUIRRELVM v, SQInteger cls, const SQChar* name, bool isStatic)
{
    // Expects the value on top; leaves the stack as it was before the value.
    sq_pushstring(v, name, -1);
    sq_push(v, -2);
    sq_remove(v, -3);
    sq_newslot(v, cls, isStatic ? SQTrue : SQFalse);
}

void pushNative(HSQUIRRELVM v, SQFUNCTION f, const SQChar* name)
{
    sq_newclosure(v, f, 0);
    sq_setnativeclosurename(v, -1, name);
}

} // namespace

bool pushRegisteredClass(HSQUIRRELVM v, const TypeInfo* type)
{
    const Detail::MachineState& state = Detail::machineState(v);
    const auto it = state.classes.find(type);
    if (it == state.classes.end())
        return false;
    sq_pushobject(v, it->second.cls);
    return true;
}

bool pushClass(HSQUIRRELVM v, const ClassSpec& spec)
{
    if (pushRegisteredClass(v, spec.type))
        return true;

    const SQInteger top = sq_gettop(v);
    sq_newclass(v, SQFalse);
    const SQInteger cls = sq_gettop(v);
    sq_settypetag(v, cls, const_cast<TypeInfo*>(spec.type));

    // Allocator: the constructor rows, or the default allocator's behaviour.
    std::vector<Member> constructors;
    for (const Member& row : spec.members)
        if (row.kind == Member::Kind::Constructor)
            constructors.push_back(row);
    if (constructors.size() > 1)
        for (const Member& row : constructors)
            if (!row.pattern) {
                sq_settop(v, top);
                return false;
            }
    if (constructors.empty()) {
        pushNative(v, refuseConstruction, _SC("constructor"));
    } else if (constructors.size() == 1 && constructors.front().native && !constructors.front().pattern) {
        sq_newclosure(v, constructors.front().native, 0);
        sq_setnativeclosurename(v, -1, widen(spec.name).c_str());
    } else {
        Detail::pushEntryClosure(v, Detail::Entry{spec.name, std::move(constructors)});
    }
    newSlot(v, cls, _SC("constructor"), false);

    Detail::ClassRecord record;
    record.name = spec.name;
    sq_newtable(v);
    sq_getstackobj(v, -1, &record.setTable);
    sq_addref(v, &record.setTable);
    newSlot(v, cls, _SC("__setTable"), true);
    sq_newtable(v);
    sq_getstackobj(v, -1, &record.getTable);
    sq_addref(v, &record.getTable);
    newSlot(v, cls, _SC("__getTable"), true);

    pushNative(v, metaSet, _SC("_set"));
    newSlot(v, cls, _SC("_set"), false);
    pushNative(v, metaGet, _SC("_get"));
    newSlot(v, cls, _SC("_get"), false);
    pushNative(v, weakref, _SC("weakref"));
    newSlot(v, cls, _SC("weakref"), false);

    if (!Detail::bindRows(v, cls, spec.members, true, &record.getTable, &record.setTable)) {
        // The tables stay referenced until the machine closes; the class is not recorded.
        sq_settop(v, top);
        return false;
    }
    sq_getstackobj(v, cls, &record.cls);
    sq_addref(v, &record.cls);
    Detail::machineState(v).classes.emplace(spec.type, std::move(record));
    return true;
}

} // namespace Quorvantis::Script
