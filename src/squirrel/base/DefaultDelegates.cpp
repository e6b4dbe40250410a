// Installs the default delegate of every type for a new virtual machine; each type's functions
// live in its own file (NumberDelegate.cpp, StringDelegate.cpp, ...).
#include "BaseUtil.h"

using namespace QvSqBase;

void sqCreateDefaultDelegates(HSQUIRRELVM v)
{
    struct Entry {
        const SQRegFunction* fns;
        SQObjectType types[3];
        int ntypes;
    };
    const Entry entries[] = {
        {tableDelegate, {OT_TABLE}, 1},
        {arrayDelegate, {OT_ARRAY}, 1},
        {stringDelegate, {OT_STRING}, 1},
        {numberDelegate, {OT_INTEGER, OT_FLOAT, OT_BOOL}, 3},
        {functionDelegate, {OT_CLOSURE, OT_NATIVECLOSURE}, 2},
        {generatorDelegate, {OT_GENERATOR}, 1},
        {threadDelegate, {OT_THREAD}, 1},
        {classDelegate, {OT_CLASS}, 1},
        {instanceDelegate, {OT_INSTANCE}, 1},
        {weakrefDelegate, {OT_WEAKREF}, 1},
    };
    for (const Entry& e : entries)
        installDelegate(v, e.fns, e.types, e.ntypes);
}
