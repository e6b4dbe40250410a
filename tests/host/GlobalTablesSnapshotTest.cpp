// Putting the root and constant tables back as they were: added slots go, changed and deleted
// ones come back, untouched ones stay the same objects.
#include "host/GlobalTablesSnapshot.h"

#include "io/Unicode.h"
#include "script/ScriptString.h"
#include "script/Vm.h"

#include <gtest/gtest.h>

using Quorvantis::GlobalTablesSnapshot;

namespace {

// Each test starts from a fresh machine whose root table holds kept, changed, deleted and
// keptBefore, and whose constant table holds OLD.
class GlobalTablesSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vm = sq_open(1024);
        // keptBefore holds the same array as kept, so after a restore `kept == keptBefore` shows
        // whether kept is still that object.
        ASSERT_TRUE(run("kept <- [1]; changed <- 1; deleted <- 2; const OLD = 3; ::keptBefore <- kept;"));
    }
    void TearDown() override { sq_close(vm); }

    // Widens each byte to one UTF-16 unit, which is only right for ASCII script texts.
    bool run(const char* text) { return Quorvantis::Script::runText(vm, std::u16string(text, text + strlen(text))); }

    // The value a script text returns, as text.
    std::string eval(const char* text)
    {
        // The value is stored in a root slot so it can be fetched through the API; a failed run
        // yields "error".
        const std::string call = std::string("::result <- ") + text + ";";
        if (!run(call.c_str()))
            return "error";
        sq_pushroottable(vm);
        sq_pushstring(vm, _SC("result"), -1);
        sq_get(vm, -2);
        const std::string out = QvIO::utf16ToUtf8(Quorvantis::Script::toText(vm, -1));
        // Pops the value and the root table, leaving the stack as it was.
        sq_pop(vm, 2);
        return out;
    }

    HSQUIRRELVM vm = nullptr;
};

TEST_F(GlobalTablesSnapshotTest, RestoreUndoesEveryChangeToBothTables)
{
    {
        GlobalTablesSnapshot snapshot(vm);
        ASSERT_TRUE(run("added <- function() {}; changed = 10; delete ::deleted;"
                        "getconsttable().NEW <- 4; getconsttable().OLD = 30;"));
        const SQInteger top = sq_gettop(vm);
        snapshot.restore();
        // restore must leave the stack at the height it found.
        EXPECT_EQ(sq_gettop(vm), top);
    }
    EXPECT_EQ(eval("(\"added\" in getroottable()) + \" \" + changed + \" \" + deleted"), "false 1 2");
    EXPECT_EQ(eval("(\"NEW\" in getconsttable()) + \" \" + getconsttable().OLD"), "false 3");
    // `==` compares arrays by reference, so "true" means kept was left as the very same array.
    EXPECT_EQ(eval("kept == keptBefore"), "true");
}

TEST_F(GlobalTablesSnapshotTest, NothingChangesWithoutRestore)
{
    {
        GlobalTablesSnapshot snapshot(vm);
        ASSERT_TRUE(run("added <- 5;"));
    }
    // The snapshot acts only through restore; destroying it keeps every change.
    EXPECT_EQ(eval("added"), "5");
}

} // namespace
