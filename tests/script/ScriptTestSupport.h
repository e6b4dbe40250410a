// Helpers for tests that run real scripts: a main machine per test with its error report in a
// fresh temporary directory, and small evaluators that bring script results back as text.
#pragma once

#include "script/Output.h"
#include "script/ScriptString.h"
#include "script/Vm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <unistd.h>

namespace QvTest {

inline std::filesystem::path makeTempDir(const char* tag)
{
    static int counter = 0;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("qv_script_" + std::string(tag) + "_" +
                                 std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Compiles `body` as a function body and returns its result in text form; nothing if it
// failed to compile or threw.
inline std::optional<std::u16string> eval(HSQUIRRELVM v, const std::u16string& body)
{
    const SQInteger top = sq_gettop(v);
    std::optional<std::u16string> result;
    if (Quorvantis::Script::compileText(v, body, u"test")) {
        sq_pushroottable(v);
        if (SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQTrue)))
            result = Quorvantis::Script::toText(v, -1);
    }
    sq_settop(v, top);
    return result;
}

// Runs `statement` and returns what it threw, in text form ("" when it threw nothing).
inline std::u16string thrownBy(HSQUIRRELVM v, const std::u16string& statement)
{
    return eval(v, u"try { " + statement + u"; } catch (e) { return e == null ? \"null\" : e; } return \"\";")
        .value_or(u"<failed>");
}

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = makeTempDir("vm");
        Quorvantis::Script::setErrorReportDirectory(m_dir);
        m_vm = Quorvantis::Script::openMainMachine();
        ASSERT_NE(m_vm, nullptr);
    }
    void TearDown() override
    {
        Quorvantis::Script::closeMachine(m_vm);
        std::filesystem::remove_all(m_dir);
    }
    std::optional<std::u16string> eval(const std::u16string& body) { return QvTest::eval(m_vm, body); }
    std::u16string thrownBy(const std::u16string& statement) { return QvTest::thrownBy(m_vm, statement); }

    HSQUIRRELVM m_vm = nullptr;
    std::filesystem::path m_dir;
};

} // namespace QvTest
