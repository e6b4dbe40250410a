// qvsq: a plain Squirrel interpreter. Runs FILE.nut with the standard libraries and the error
// handlers registered; `-c` only compiles. One source built against each machine and width: the
// 16-bit build takes UTF-8 from the command line and prints UTF-8, whatever the machine's width.
#include <squirrel.h>
#include <sqstdaux.h>
#include <sqstdblob.h>
#include <sqstdio.h>
#include <sqstdmath.h>
#include <sqstdstring.h>
#include <sqstdsystem.h>
#ifdef SQUNICODE
#include <sqformat.h> // only our machine has a 16-bit build
#endif

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

#ifdef SQUNICODE
using SqString = std::basic_string<SQChar>;

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD so output is always valid UTF-8.
std::string toUtf8(const SQChar* s, size_t n = std::string::npos) {
  std::string out;
  for (size_t i = 0; i < n && s[i]; ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
SqString fromUtf8(const char* s) {
  SqString out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    char32_t c = *p;
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out += SQChar(0xFFFD);
      ++p;
      continue;
    }
    c &= extra == 0 ? 0x7F : (0x3F >> extra);
    int i = 1;
    for (; i <= extra && (p[i] & 0xC0) == 0x80; ++i) c = (c << 6) | (p[i] & 0x3F);
    if (i <= extra) {
      out += SQChar(0xFFFD);
      p += i;
      continue;
    }
    p += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += SQChar(0xD800 + (c >> 10));
      out += SQChar(0xDC00 + (c & 0x3FF));
    } else {
      out += SQChar(c);
    }
  }
  return out;
}

void emit(FILE* to, const SQChar* fmt, va_list args) {
  const SqString wide = sq_vformat(fmt, args);
  std::string text = toUtf8(wide.data(), wide.size());
  std::fwrite(text.data(), 1, text.size(), to);
}
#else
void emit(FILE* to, const SQChar* fmt, va_list args) { std::vfprintf(to, fmt, args); }
#endif

void printOut(HSQUIRRELVM, const SQChar* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  emit(stdout, fmt, args);
  va_end(args);
}

void printErr(HSQUIRRELVM, const SQChar* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  emit(stderr, fmt, args);
  va_end(args);
}

int usage() {
  std::fprintf(stderr, "usage: qvsq [-c] FILE.nut [ARG ...]\n  -c  compile only\n");
  return 255;
}

}  // namespace

#ifdef SQUNICODE
#define SHELL_STRING(x) fromUtf8(x).c_str()
#else
#define SHELL_STRING(x) (x)
#endif

int main(int argc, char** argv) {
  int first = 1;
  bool compileOnly = false;
  if (first < argc && std::strcmp(argv[first], "-c") == 0) {
    compileOnly = true;
    ++first;
  }
  if (first >= argc) return usage();

  HSQUIRRELVM v = sq_open(1024);
  sq_setprintfunc(v, printOut, printErr);
  sq_pushroottable(v);
  sqstd_register_bloblib(v);
  sqstd_register_iolib(v);
  sqstd_register_systemlib(v);
  sqstd_register_mathlib(v);
  sqstd_register_stringlib(v);
  sqstd_seterrorhandlers(v);

  // Exit status as the language's own shell gives it: 0, the integer the script returns, or
  // 255 (-1) when the file does not compile or the script raises an error.
  int status = 255;
  if (SQ_SUCCEEDED(sqstd_loadfile(v, SHELL_STRING(argv[first]), SQTrue))) {
    if (compileOnly) {
      status = 0;
    } else {
      sq_pushroottable(v);
      for (int i = first + 1; i < argc; ++i) sq_pushstring(v, SHELL_STRING(argv[i]), -1);
      if (SQ_SUCCEEDED(sq_call(v, argc - first, SQTrue, SQTrue))) {
        SQInteger result = 0;
        status = sq_gettype(v, -1) == OT_INTEGER && SQ_SUCCEEDED(sq_getinteger(v, -1, &result))
                     ? int(result & 0xFF)
                     : 0;
      }
    }
  } else {
    // A file that cannot be read is reported by the loader; say it here for a missing one too.
    if (std::FILE* f = std::fopen(argv[first], "rb")) std::fclose(f);
    else std::fprintf(stderr, "qvsq: cannot open '%s'\n", argv[first]);
  }
  std::fflush(stdout);
  sq_close(v);
  return status;
}
