// A main machine with the IO library loaded, working in a fresh temporary directory that is
// also the current directory and the file manager's executable directory. Scripts are run as
// function bodies; `show(...)` joins its arguments with commas and `caught(f)` gives what f
// threw ("" when nothing).
#pragma once

#include "io/FileManagerSetup.h"
#include "io/LibIO.h"
#include "io/Unicode.h"
#include "script/Output.h"
#include "script/ScriptTestSupport.h"
#include "script/Vm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace QvTest {

class IOScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = makeTempDir("iolib");
        m_dir = m_root / "program";
        std::filesystem::create_directories(m_dir);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        Quorvantis::Script::setErrorReportDirectory(m_root);
        prepareProgram();
        ASSERT_TRUE(QvIO::setupFileManager(QvIO::utf8ToUtf16(executablePath()), QvIO::utf8ToUtf16(m_dir.string())));
        m_vm = Quorvantis::Script::openMainMachine();
        ASSERT_NE(m_vm, nullptr);
        ASSERT_TRUE(Quorvantis::IOLibrary().onLoad(m_vm));
        ASSERT_TRUE(eval(u"::show <- function(...) { local s = \"\"; foreach (i, x in vargv) s += (i ? \",\" : \"\") + (x == null ? \"null\" : x); return s; }"
                         u"::caught <- function(f) { try { f(); } catch (e) { return e; } return \"\"; }"
                         u"return true;"));
    }
    void TearDown() override
    {
        if (m_vm)
            Quorvantis::Script::closeMachine(m_vm);
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }

    // Files the file manager should see at set-up (archives beside the program, say).
    virtual void prepareProgram() {}
    // The file whose appended archive the file manager serves; none by default.
    virtual std::string executablePath() { return {}; }

    std::optional<std::u16string> eval(const std::u16string& body) { return QvTest::eval(m_vm, body); }
    // The script's result as UTF-8, or "<failed>" when it did not run.
    std::string run(const std::u16string& body)
    {
        const std::optional<std::u16string> result = eval(body);
        return result ? QvIO::utf16ToUtf8(*result) : "<failed>";
    }

    void write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path file = m_dir / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const { return readBytes(m_dir / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_dir / name); }

    HSQUIRRELVM m_vm = nullptr;
    std::filesystem::path m_root;
    std::filesystem::path m_dir;
    std::filesystem::path m_previous;
};

// One script case: a function body and the text form of what it returns.
struct ScriptCase {
    const char* name;
    const char16_t* body;
    const char* expected;
};

inline std::string caseName(const ::testing::TestParamInfo<ScriptCase>& info)
{
    return info.param.name;
}

} // namespace QvTest
