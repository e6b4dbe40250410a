// Table-driven checks for the standard library tests: each case is a script expression
// (or function body) and what printing its value gives, "E:<message>" for an error.
#pragma once

#include "StdHarness.h"

#include <gtest/gtest.h>

namespace QvSqStdTest {

struct ValueCase {
    const char* code;     // an expression, or a function body when it ends with ";"
    const char* expected; // printed value, or "E:" and the error message
};

// Runs each case on `vm` and expects its printed value.
inline void expectValues(StdVm& vm, const ValueCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        std::string code = cases[i].code;
        std::string body = code.back() == ';' ? code : "return " + code + ";";
        std::string script = "try { local value = (function() { " + body + " })(); print(value == null ? \"null\" : value); }" +
                             " catch (e) { print(\"E:\" + e); }";
        SCOPED_TRACE(code);
        ScriptResult r = vm.run(script);
        EXPECT_TRUE(r.ok) << r.err;
        EXPECT_EQ(r.out, cases[i].expected);
    }
}

template <size_t N> void expectValues(StdVm& vm, const ValueCase (&cases)[N])
{
    expectValues(vm, cases, N);
}

} // namespace QvSqStdTest
