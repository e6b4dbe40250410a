// Benchmark host for the Squirrel machines: runs one program with the standard libraries and a
// native `native4(a, b, c, d)`, and prints how long the main call (or, with -c, the compile)
// took, in wall and CPU milliseconds, and the process's peak memory. One source, built against our machine and the packaged one.
#include <squirrel.h>
#include <sqstdaux.h>
#include <sqstdblob.h>
#include <sqstdio.h>
#include <sqstdmath.h>
#include <sqstdstring.h>
#include <sqstdsystem.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void printOut(HSQUIRRELVM, const SQChar* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stdout, fmt, args);
  va_end(args);
}

void printErr(HSQUIRRELVM, const SQChar* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::vfprintf(stderr, fmt, args);
  va_end(args);
}

// The native the call benchmark measures: four integers in, their sum out.
SQInteger native4(HSQUIRRELVM v) {
  SQInteger a = 0, b = 0, c = 0, d = 0;
  sq_getinteger(v, 2, &a);
  sq_getinteger(v, 3, &b);
  sq_getinteger(v, 4, &c);
  sq_getinteger(v, 5, &d);
  sq_pushinteger(v, a + b + c + d);
  return 1;
}

// CPU time of this process: on a shared machine wall time also counts the waits for a core.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long peakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  bool compileOnly = argc > 1 && std::strcmp(argv[1], "-c") == 0;
  int first = compileOnly ? 2 : 1;
  if (first >= argc) {
    std::fprintf(stderr, "usage: %s [-c] FILE.nut [ARG ...]\n", argv[0]);
    return 255;
  }
  std::ifstream in(argv[first], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string source = text.str();
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[first]);
    return 255;
  }

  HSQUIRRELVM v = sq_open(1024);
  sq_setprintfunc(v, printOut, printErr);
  sq_pushroottable(v);
  sqstd_register_bloblib(v);
  sqstd_register_iolib(v);
  sqstd_register_systemlib(v);
  sqstd_register_mathlib(v);
  sqstd_register_stringlib(v);
  sqstd_seterrorhandlers(v);
  sq_pushstring(v, "native4", -1);
  sq_newclosure(v, native4, 0);
  sq_setparamscheck(v, 5, ".iiii");
  sq_newslot(v, -3, SQFalse);

  using Clock = std::chrono::steady_clock;
  long baseKb = peakKb();
  auto start = Clock::now();
  double cpuStart = cpuMs();
  int status = 255;
  if (SQ_SUCCEEDED(sq_compilebuffer(v, source.c_str(), SQInteger(source.size()), argv[first], SQTrue))) {
    status = 0;
    if (!compileOnly) {
      sq_pushroottable(v);
      for (int i = first + 1; i < argc; ++i) sq_pushstring(v, argv[i], -1);
      if (SQ_FAILED(sq_call(v, argc - first, SQFalse, SQTrue))) status = 255;
    }
  }
  double cpu = cpuMs() - cpuStart;
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("RESULT ms=%.3f cpu_ms=%.3f peak_kb=%ld base_kb=%ld\n", ms, cpu, peakKb(), baseKb);
  sq_close(v);
  return status;
}
