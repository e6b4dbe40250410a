// Library tables built from row tables; every operation leaves the stack as it found it.
#include "script/TableBuilder.h"

#include "script/MachineState.h"
#include "script/ScriptString.h"

namespace Quorvantis::Script {

// Builds one script table, held in m_table rather than on the stack, and fills it. Each add method
// pushes a value, and newSlot stores it in the table under a name and pops what it pushed.
// storeInRoot places the finished table in the root table. root() wraps the root table itself, so
// its slots land there directly.
TableBuilder::TableBuilder(HSQUIRRELVM v) : TableBuilder(v, false) {}

TableBuilder::TableBuilder(HSQUIRRELVM v, bool root) : m_vm(v)
{
    if (root)
        sq_pushroottable(v);
    else
        sq_newtable(v);
    // m_table keeps the table, so the pushed copy can be popped and the stack ends as it began.
    m_table = Object(v, -1);
    sq_poptop(v);
}

TableBuilder TableBuilder::root(HSQUIRRELVM v)
{
    return TableBuilder(v, true);
}

void TableBuilder::newSlot(const char* name)
{
    // Expects the value on top of the stack; consumes it.
    m_table.push(m_vm);
    pushUtf8(m_vm, name);
    // The stack is value, table, name. Copying the value to the top puts the table at -3 for
    // sq_newslot. The pop of two then removes the table and the original value.
    sq_push(m_vm, -3);
    sq_newslot(m_vm, -3, SQFalse);
    sq_pop(m_vm, 2);
}

bool TableBuilder::addClass(const ClassSpec& spec)
{
    if (!pushClass(m_vm, spec))
        return false;
    newSlot(spec.name);
    return true;
}

bool TableBuilder::addFunctions(std::span<const Member> rows)
{
    const SQInteger top = sq_gettop(m_vm);
    m_table.push(m_vm);
    // bindRows is given the table's absolute index, which stays valid while the rows push values.
    const bool ok = Detail::bindRows(m_vm, sq_gettop(m_vm), rows, false, nullptr, nullptr);
    sq_settop(m_vm, top);
    return ok;
}

void TableBuilder::addConstants(const char* name, std::span<const Constant> constants)
{
    sq_newtable(m_vm);
    for (const Constant& constant : constants) {
        pushUtf8(m_vm, constant.name);
        sq_pushinteger(m_vm, constant.value);
        // sq_newslot pops the name and the integer, so the constants table stays on top for
        // newSlot to consume.
        sq_newslot(m_vm, -3, SQFalse);
    }
    newSlot(name);
}

void TableBuilder::addTable(const char* name, const TableBuilder& table)
{
    table.table().push(m_vm);
    newSlot(name);
}

void TableBuilder::addValue(const char* name, const Object& value)
{
    value.push(m_vm);
    newSlot(name);
}

void TableBuilder::storeInRoot(const char* name)
{
    sq_pushroottable(m_vm);
    pushUtf8(m_vm, name);
    m_table.push(m_vm);
    sq_newslot(m_vm, -3, SQFalse);
    sq_poptop(m_vm);
}

} // namespace Quorvantis::Script
