// Snapshots of the two global tables as shallow copies; restoring compares keys only and sets
// every remembered slot again, which leaves unchanged slots as they were.
#include "host/GlobalTablesSnapshot.h"

#include <vector>

namespace Quorvantis {

GlobalTablesSnapshot::GlobalTablesSnapshot(HSQUIRRELVM v) : vm_(v)
{
    sq_pushroottable(vm_);
    save(root_);
    sq_pushconsttable(vm_);
    save(constants_);
}

GlobalTablesSnapshot::~GlobalTablesSnapshot()
{
    release(root_);
    release(constants_);
}

void GlobalTablesSnapshot::restore()
{
    restore(root_);
    restore(constants_);
    // A failed raw lookup above leaves its message as the machine's last error.
    sq_reseterror(vm_);
}

// Takes the table on top of the stack and pops it.
void GlobalTablesSnapshot::save(Saved& saved)
{
    sq_resetobject(&saved.table);
    sq_resetobject(&saved.copy);
    sq_getstackobj(vm_, -1, &saved.table);
    sq_addref(vm_, &saved.table);
    if (SQ_SUCCEEDED(sq_clone(vm_, -1))) {
        sq_getstackobj(vm_, -1, &saved.copy);
        sq_addref(vm_, &saved.copy);
        sq_poptop(vm_);
    }
    sq_poptop(vm_);
}

void GlobalTablesSnapshot::restore(const Saved& saved)
{
    if (sq_type(saved.table) != OT_TABLE || sq_type(saved.copy) != OT_TABLE)
        return;
    const SQInteger top = sq_gettop(vm_);
    sq_pushobject(vm_, saved.table);
    sq_pushobject(vm_, saved.copy);
    const SQInteger table = top + 1;
    const SQInteger copy = top + 2;

    // Keys that the copy lacks; deleted after the walk, which deleting would disturb.
    std::vector<HSQOBJECT> added;
    sq_pushnull(vm_);
    while (SQ_SUCCEEDED(sq_next(vm_, table))) {
        sq_push(vm_, -2);
        if (SQ_SUCCEEDED(sq_rawget(vm_, copy))) {
            sq_poptop(vm_);
        } else {
            HSQOBJECT key;
            sq_getstackobj(vm_, -2, &key);
            sq_addref(vm_, &key);
            added.push_back(key);
        }
        sq_pop(vm_, 2);
    }
    sq_poptop(vm_);
    for (HSQOBJECT& key : added) {
        sq_pushobject(vm_, key);
        sq_rawdeleteslot(vm_, table, SQFalse);
        sq_release(vm_, &key);
    }

    sq_pushnull(vm_);
    while (SQ_SUCCEEDED(sq_next(vm_, copy))) {
        sq_push(vm_, -2);
        sq_push(vm_, -2);
        sq_rawset(vm_, table);
        sq_pop(vm_, 2);
    }
    sq_settop(vm_, top);
}

void GlobalTablesSnapshot::release(Saved& saved)
{
    sq_release(vm_, &saved.table);
    sq_release(vm_, &saved.copy);
}

} // namespace Quorvantis
