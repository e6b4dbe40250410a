// Runs script snippets on a fresh virtual machine with the base library and returns what they
// print, so tests read as tables of (snippet, expected output). Works for both character widths.
#pragma once

#include <string>

namespace QvSqBaseTest {

struct ScriptCase {
    const char* name;
    const char* script;   // UTF-8; `p(a, b, ...)` prints its arguments separated by spaces
    const char* expected; // everything printed, then "ERR: <message>" for an uncaught error
};

// False while the machine cannot open a virtual machine at all.
bool machineAvailable();

// Runs one snippet in a new virtual machine and returns its output as UTF-8.
std::string runScript(const std::string& script);

// Checks every case of a table, naming the failing one.
void expectCases(const ScriptCase* cases, size_t count);

template <size_t N>
void expectCases(const ScriptCase (&cases)[N])
{
    expectCases(cases, N);
}

// The extra entry points of the core this build has (see the FunctionDelegate and
// ThreadDelegate sources): closure descriptions, generator states, the running closure.
bool hasClosureInfos();
bool hasGeneratorStatus();
bool hasCallee();

} // namespace QvSqBaseTest
