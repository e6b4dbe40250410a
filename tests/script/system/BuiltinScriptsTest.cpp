// The built-in scripts compiled into the executable: found by id, stored as code page 932,
// and a missing or failing script reported as a failed run.
#include "script/BuiltinScripts.h"

#include "io/Unicode.h"
#include "script/LibSystem.h"
#include "script/Output.h"
#include "script/Vm.h"

#include "script/ScriptString.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Quorvantis::findBuiltinScript;

TEST(BuiltinScripts, SystemScriptIsStoredAsCodePage932)
{
    // Returns the embedded bytes for an id; an empty result means there is no script with that id.
    const auto bytes = findBuiltinScript(Quorvantis::BuiltinScript::System);
    ASSERT_FALSE(bytes.empty());
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // rfind with position 0 is a prefix test: the text must not begin with the byte-order mark.
    EXPECT_NE(text.rfind("\xEF\xBB\xBF", 0), 0u) << "no byte-order mark";
    // The integer-only message of exit() in its code page 932 form, not UTF-8.
    const std::string message = QvIO::utf16ToCp932(u"終了コードに指定できるのは整数値のみです");
    EXPECT_NE(text.find(message), std::string::npos);
    // This byte sequence must be absent, which shows the message was not left in its UTF-8 form.
    EXPECT_EQ(text.find("\xE7\xB5\x82\xE4\xBA\x86"), std::string::npos) << "UTF-8 bytes left in";
}

TEST(BuiltinScripts, UnknownIdsHaveNoScript)
{
    // Zero, a negative id and several positive ids must all find nothing.
    for (int id : {0, 101, 103, 111, 112, 114, -109})
        EXPECT_TRUE(findBuiltinScript(id).empty()) << id;
}

TEST(BuiltinScripts, ReadGivesBackTheWholeSource)
{
    std::u16string text;
    // The decoded UTF-16 text is compared with the UTF-8 source file in the tree, so the
    // conversion must round-trip every character.
    ASSERT_TRUE(Quorvantis::readBuiltinScript(Quorvantis::BuiltinScript::System, text));
    std::ifstream source(std::string(QV_SOURCE_DIR) + "/src/script/builtin/109_system.nut", std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(utf8.empty());
    EXPECT_EQ(QvIO::utf16ToUtf8(text), utf8);
    // The full-width digits and the wave dash must survive decoding.
    EXPECT_NE(text.find(u"acall:指定できる引数は０～１２個です。"), std::u16string::npos);
    // An id with no script gives false.
    EXPECT_FALSE(Quorvantis::readBuiltinScript(103, text));
}

class BuiltinScriptRun : public ::testing::Test {
protected:
    // Each test gets a fresh main machine with no bootstrap run on it.
    void SetUp() override { vm = Quorvantis::Script::openMainMachine(); }
    void TearDown() override { Quorvantis::Script::closeMachine(vm); }
    HSQUIRRELVM vm = nullptr;
};

TEST_F(BuiltinScriptRun, MissingScriptFails)
{
    // A missing script must leave the stack top where it was.
    const SQInteger top = sq_gettop(vm);
    EXPECT_FALSE(Quorvantis::runBuiltinScript(vm, 103));
    EXPECT_EQ(sq_gettop(vm), top);
}

TEST_F(BuiltinScriptRun, AFailingScriptFailsTheLibraryAndIsReported)
{
    // mkdtemp fills in the XXXXXX in place, which is why the pattern is a mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qvbuiltin-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path directory = pattern;
    // The report goes to this directory so the failure's report can be read back; the directory is
    // reset before removal below.
    Quorvantis::Script::setErrorReportDirectory(directory);

    // The script keeps the standard print; without one it fails at its first lines.
    sq_pushroottable(vm);
    sq_pushstring(vm, _SC("print"), -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_deleteslot(vm, -2, SQFalse)));
    // Dropping the root table leaves an empty stack for onLoad.
    sq_settop(vm, 0);
    // The library's onLoad runs the built-in script, which now fails, so onLoad returns false.
    EXPECT_FALSE(Quorvantis::createSystemLibrary()->onLoad(vm));

    std::ifstream report(directory / "error.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    // The report must name print, which is what the script was missing.
    EXPECT_NE(text.find("print"), std::string::npos) << text;
    Quorvantis::Script::setErrorReportDirectory({});
    std::filesystem::remove_all(directory);
}

TEST_F(BuiltinScriptRun, SystemScriptDefinesTheRootFunctions)
{
    // Each name is looked up with sq_rawget, so a slot counts only if it sits in the root table
    // itself, not in a delegate.
    ASSERT_TRUE(Quorvantis::runBuiltinScript(vm, Quorvantis::BuiltinScript::System));
    for (const char* name : {"halt", "exit", "stop", "acall", "print", "println", "printf", "print_r",
                             "printv_element", "printv_indent", "printv_string", "dprint", "dprintln",
                             "dprintf", "dprint_r", "replace_str", "replace_reg", "array2", "array3",
                             "array4", "SystemEventHandlers__", "exit_handlers", "_on_exit_",
                             "__exit_flag__", "__exit_code__", "squirrel_default_print__"}) {
        sq_pushroottable(vm);
        Quorvantis::Script::pushUtf8(vm, name);
        EXPECT_TRUE(SQ_SUCCEEDED(sq_rawget(vm, -2))) << name;
        // The stack is reset after each lookup, whether or not the lookup succeeded.
        sq_settop(vm, 0);
    }
}

} // namespace
