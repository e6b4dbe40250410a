/* Benchmark host for Lua 5.4, the second reference beside the packaged Squirrel: runs one Lua
 * program with the standard libraries and a native `native4(a, b, c, d)`, and prints the same
 * RESULT line as the Squirrel host, timing the load and the main chunk's call (or, with -c, the
 * load alone), so both languages are measured the same way. */
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

/* The native the call benchmark measures: four integers in, their sum out. The argument checks
 * match the Squirrel host's ".iiii" parameter check. */
static int native4(lua_State* L) {
  lua_Integer a = luaL_checkinteger(L, 1);
  lua_Integer b = luaL_checkinteger(L, 2);
  lua_Integer c = luaL_checkinteger(L, 3);
  lua_Integer d = luaL_checkinteger(L, 4);
  lua_pushinteger(L, a + b + c + d);
  return 1;
}

static double msSince(clockid_t clock, const struct timespec* start) {
  struct timespec now;
  clock_gettime(clock, &now);
  return (double)(now.tv_sec - start->tv_sec) * 1e3 + (double)(now.tv_nsec - start->tv_nsec) / 1e6;
}

static long peakKb(void) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

/* Whole file into a malloc'd buffer; NULL when it cannot be read. */
static char* readFile(const char* path, size_t* size) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  size_t cap = 1 << 16, len = 0;
  char* buf = malloc(cap);
  while (buf) {
    len += fread(buf + len, 1, cap - len, f);
    if (len < cap) break;
    char* grown = realloc(buf, cap * 2);
    if (!grown) {
      free(buf);
      buf = NULL;
      break;
    }
    buf = grown;
    cap *= 2;
  }
  int failed = ferror(f);
  fclose(f);
  if (failed) {
    free(buf);
    return NULL;
  }
  *size = len;
  return buf;
}

/* Error handler: the message with a traceback, as the Squirrel host's error handlers print. */
static int traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  luaL_traceback(L, L, msg ? msg : "(error object is not a string)", 1);
  return 1;
}

int main(int argc, char** argv) {
  int compileOnly = argc > 1 && strcmp(argv[1], "-c") == 0;
  int first = compileOnly ? 2 : 1;
  if (first >= argc) {
    fprintf(stderr, "usage: %s [-c] FILE.lua [ARG ...]\n", argv[0]);
    return 255;
  }
  size_t size = 0;
  char* source = readFile(argv[first], &size);
  if (!source) {
    fprintf(stderr, "cannot read %s\n", argv[first]);
    return 255;
  }

  lua_State* L = luaL_newstate();
  if (!L) {
    fprintf(stderr, "cannot create a Lua state\n");
    free(source);
    return 255;
  }
  luaL_openlibs(L);
  lua_register(L, "native4", native4);
  lua_pushcfunction(L, traceback);

  long baseKb = peakKb();
  struct timespec wallStart, cpuStart;
  clock_gettime(CLOCK_MONOTONIC, &wallStart);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
  int status = 255;
  char chunkName[1024];
  snprintf(chunkName, sizeof chunkName, "@%s", argv[first]);
  if (luaL_loadbuffer(L, source, size, chunkName) == LUA_OK) {
    status = 0;
    if (!compileOnly) {
      for (int i = first + 1; i < argc; ++i) lua_pushstring(L, argv[i]);
      if (lua_pcall(L, argc - first - 1, 0, 1) != LUA_OK) status = 255;
    }
  }
  double cpu = msSince(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
  double ms = msSince(CLOCK_MONOTONIC, &wallStart);
  if (status != 0) {
    const char* msg = lua_tostring(L, -1);
    fprintf(stderr, "%s\n", msg ? msg : "(error object is not a string)");
  }
  fflush(stdout);
  printf("RESULT ms=%.3f cpu_ms=%.3f peak_kb=%ld base_kb=%ld\n", ms, cpu, peakKb(), baseKb);
  lua_close(L);
  free(source);
  return status;
}
