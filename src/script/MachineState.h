// Per-machine binding data: the registered rows that closures point at, and the class records.
// Kept in the machine's shared foreign pointer and deleted when the machine closes, so every
// thread of a machine finds the same records and the setup machine never sees the main one's.
#pragma once

#include "script/Binding.h"

#include <deque>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorvantis::Script::Detail {

// What one native closure dispatches to: one row, or rows whose patterns are tried in turn.
struct Entry {
    std::string name;
    std::vector<Member> rows;
};

struct ClassRecord {
    HSQOBJECT cls;
    HSQOBJECT setTable;
    HSQOBJECT getTable;
    std::string name;
};

struct MachineState {
    std::deque<Entry> entries;  // stable addresses: closures hold pointers to them
    std::unordered_map<const TypeInfo*, ClassRecord> classes;
};

MachineState& machineState(HSQUIRRELVM v);
// Pushes a native closure that dispatches to `entry` (stored in the machine state).
void pushEntryClosure(HSQUIRRELVM v, Entry entry);
// Binds rows into the table or class at idx (absolute index). For classes, property rows go
// into the given getter and setter tables. False on malformed rows.
bool bindRows(HSQUIRRELVM v, SQInteger idx, std::span<const Member> rows, bool isClass,
              const HSQOBJECT* getTable, const HSQOBJECT* setTable);

} // namespace Quorvantis::Script::Detail
