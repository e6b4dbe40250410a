// libFuzzer target: each input becomes a generated program that runs on our machine (8-bit)
// under the sanitizers. Script errors are expected; crashes, leaks and hangs are findings.
// Programs spend a fuel counter, so a hang past libFuzzer's -timeout is a machine fault.
#include "ProgramGenerator.h"

#include <squirrel.h>
#include <sqstdblob.h>
#include <sqstdmath.h>
#include <sqstdstring.h>

#include <cstdarg>
#include <cstdlib>
#include <string>

namespace {

void quiet(HSQUIRRELVM, const SQChar*, ...) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QvSquirrelFuzz::GeneratorOptions options;
  std::string program = QvSquirrelFuzz::generateProgram(data, size, options);
  if (std::getenv("QVSQ_FUZZ_PRINT")) std::fprintf(stderr, "%s\n----\n", program.c_str());

  HSQUIRRELVM v = sq_open(1024);
  sq_setprintfunc(v, quiet, quiet);
  sq_pushroottable(v);
  // No io or system library: generated programs must not touch files or run commands.
  sqstd_register_bloblib(v);
  sqstd_register_mathlib(v);
  sqstd_register_stringlib(v);
  sq_pop(v, 1);
  if (SQ_SUCCEEDED(sq_compilebuffer(v, program.c_str(), SQInteger(program.size()), "fuzz", SQFalse))) {
    sq_pushroottable(v);
    sq_call(v, 1, SQFalse, SQFalse);
    sq_pop(v, 1);
  }
  sq_collectgarbage(v);
  sq_close(v);
  return 0;
}
