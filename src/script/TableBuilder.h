// Builds a library's table: classes, functions and constant tables from the rows at the foot
// of each file, then stores the table under its name. Rows with the same name become one
// script name: if every row has a type pattern, the patterns are tried in turn ("wrong number
// of parameters" when none fits); otherwise they are overloads by argument count, stored as
// "__sqrat_ol_ NAME_N" behind a forwarder ("No overload matching this argument list found").
#pragma once

#include "script/ClassBinding.h"
#include "script/ScriptObject.h"

#include <span>

namespace Quorvantis::Script {

// A library's onLoad, typically:
//   TableBuilder table(v);
//   if (!table.addClass(ScTimer::scriptClass) || !table.addClass(ScFps::scriptClass) ||
//       !table.addFunctions(kUtilFunctions))
//       return false;
//   table.addConstants("Encoding", kEncodingConstants);
//   table.storeInRoot("Util");
//   return runBuiltinScript(v, BuiltinScript::Util);
class TableBuilder {
public:
    // A new, empty table.
    explicit TableBuilder(HSQUIRRELVM v);
    // The machine's root table (the System library puts its functions there).
    static TableBuilder root(HSQUIRRELVM v);

    HSQUIRRELVM vm() const { return m_vm; }
    const Object& table() const { return m_table; }

    // False if a class could not be registered; the library then fails to load.
    bool addClass(const ClassSpec& spec);
    // False if the rows are malformed (two overloads with one argument count, a property).
    bool addFunctions(std::span<const Member> rows);
    // A new table of named integer constants under `name`.
    void addConstants(const char* name, std::span<const Constant> constants);
    // Another built table under `name` (for example a table of effect classes).
    void addTable(const char* name, const TableBuilder& table);
    // Any value under `name`.
    void addValue(const char* name, const Object& value);
    // Stores this table in the root table under `name` (a new slot).
    void storeInRoot(const char* name);

private:
    TableBuilder(HSQUIRRELVM v, bool root);
    void newSlot(const char* name);

    HSQUIRRELVM m_vm;
    Object m_table;
};

} // namespace Quorvantis::Script
