// Turns arbitrary bytes into a Squirrel program drawn from the language's grammar: statements,
// expressions, functions, classes, generators, threads, try/catch. The size is bounded and every
// loop and call spends a script-level fuel counter, so each program ends on any machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace QvSquirrelFuzz {

struct GeneratorOptions {
  // Division and modulo by any value, and _cmp on classes: operations where the packaged
  // machine deliberately differs from ours. Off for programs replayed through both machines,
  // which also read no characters of a text holding an address, iterate no blob and call abs
  // within 32 bits (the packaged machine's faults, see tests/squirrel/diff/README.md).
  bool allowKnownDifferences = true;
  int maxStatements = 60;
  int maxDepth = 4;
  int fuel = 20000;
};

std::string generateProgram(const uint8_t* data, size_t size, const GeneratorOptions& options);

}  // namespace QvSquirrelFuzz
