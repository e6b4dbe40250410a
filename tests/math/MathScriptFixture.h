// A main machine with some of the libraries loaded, and helpers that bring script results back
// as UTF-8 text: `show` renders arrays as [a,b] and everything else by tostring.
#pragma once

#include "io/Unicode.h"
#include "script/Library.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace QvTest {

class LibraryMachineTest : public MachineTest {
protected:
    void load(std::initializer_list<std::shared_ptr<Quorvantis::Library>> libraries)
    {
        m_libraries = std::make_unique<Quorvantis::LibraryList>(m_vm);
        for (const auto& library : libraries)
            ASSERT_TRUE(m_libraries->load(library));
        ASSERT_TRUE(Quorvantis::Script::runText(m_vm, uR"(
            function show(v) {
                if (type(v) != "array")
                    return v == null ? "null" : v.tostring();
                local s = "[";
                foreach (i, e in v)
                    s += (i > 0 ? "," : "") + show(e);
                return s + "]";
            }
        )"));
    }

    void TearDown() override
    {
        if (m_libraries)
            m_libraries->unload();
        m_libraries.reset();
        MachineTest::TearDown();
    }

    // The value of an expression, shown; "<failed>" if it threw.
    std::string value(const std::string& expression)
    {
        const auto result = eval(QvIO::utf8ToUtf16("return show(" + expression + ");"));
        return result ? QvIO::utf16ToUtf8(*result) : "<failed>";
    }
    // What a statement threw; empty when it threw nothing.
    std::string thrown(const std::string& statement)
    {
        return QvIO::utf16ToUtf8(thrownBy(QvIO::utf8ToUtf16(statement)));
    }

    std::unique_ptr<Quorvantis::LibraryList> m_libraries;
};

// One expression and the text it must show.
struct ExpressionCase {
    const char* expression;
    const char* expected;
};

inline void PrintTo(const ExpressionCase& c, std::ostream* os)
{
    *os << c.expression;
}

} // namespace QvTest
