// A main machine with the System and Util libraries loaded, as a program sees them, and a
// helper that runs a function body and brings its result (or what it threw) back as text.
#pragma once

#include "io/Unicode.h"
#include "script/LibSystem.h"
#include "script/LibUtil.h"
#include "script/Library.h"
#include "script/Output.h"
#include "script/ScriptString.h"
#include "script/Vm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace QvTest {

// A main machine and nothing else, for the native parts of the Util library.
class BareMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        Quorvantis::Script::setErrorReportDirectory(::testing::TempDir());
        m_vm = Quorvantis::Script::openMainMachine();
        ASSERT_NE(m_vm, nullptr);
    }
    void TearDown() override { Quorvantis::Script::closeMachine(m_vm); }

    HSQUIRRELVM m_vm = nullptr;
};

class UtilMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        Quorvantis::Script::setErrorReportDirectory(::testing::TempDir());
        m_vm = Quorvantis::Script::openMainMachine();
        ASSERT_NE(m_vm, nullptr);
        ASSERT_TRUE(Quorvantis::Script::runBootstrap(m_vm, {}));
        m_libraries = std::make_unique<Quorvantis::LibraryList>(m_vm);
        ASSERT_TRUE(m_libraries->load(Quorvantis::createSystemLibrary()));
        ASSERT_TRUE(m_libraries->load(Quorvantis::createUtilLibrary()));
        // show__ renders nested values with table keys sorted, so results compare as text.
        ASSERT_TRUE(Quorvantis::Script::runText(m_vm, uR"nut(
            function show__(v) {
                switch (type(v)) {
                case "array":
                    local s = "[";
                    foreach (i, e in v) s += (i ? "," : "") + show__(e);
                    return s + "]";
                case "table":
                    local keys = [];
                    foreach (k, e in v) keys.append(k);
                    keys.sort(function(a, b) {
                        local x = a.tostring(), y = b.tostring();
                        return x < y ? -1 : x > y ? 1 : 0;
                    });
                    local s = "{";
                    foreach (i, k in keys) s += (i ? "," : "") + show__(k) + ":" + show__(v[k]);
                    return s + "}";
                case "string": return "\"" + v + "\"";
                case "float": return v + "f";
                case "null": return "null";
                case "instance": return ("show" in v) ? v.show() : "instance";
                }
                return v.tostring();
            }
        )nut"));
    }

    void TearDown() override
    {
        m_libraries->unload();
        m_libraries.reset();
        Quorvantis::Script::closeMachine(m_vm);
    }

    // Runs `body` as a function body; its result in text form, or "error: " and what it threw.
    std::string run(const std::string& body)
    {
        const std::string text =
            "try { local r = (function() {\n" + body +
            "\n})(); ::result__ <- r == null ? \"null\" : r.tostring(); }"
            " catch (e) { ::result__ <- \"error: \" + e; }";
        std::u16string error;
        if (!Quorvantis::Script::runText(m_vm, QvIO::utf8ToUtf16(text), &error))
            return "failed: " + QvIO::utf16ToUtf8(error);
        sq_pushroottable(m_vm);
        sq_pushstring(m_vm, _SC("result__"), -1);
        std::u16string value;
        if (SQ_SUCCEEDED(sq_get(m_vm, -2)))
            Quorvantis::Script::getString(m_vm, -1, value);
        sq_settop(m_vm, 0);
        return QvIO::utf16ToUtf8(value);
    }

    HSQUIRRELVM m_vm = nullptr;
    std::unique_ptr<Quorvantis::LibraryList> m_libraries;
};

// A script function body and the text its result must have.
struct ScriptCase {
    const char* body;
    const char* expected;
};

inline void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.body;
}

} // namespace QvTest
