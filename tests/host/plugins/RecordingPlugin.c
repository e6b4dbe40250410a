/* A plug-in for the host's tests that appends every call it gets to "plugins.log" in the
 * current directory (the program folder). It is named after its file: libalpha.so or alpha.so
 * logs as "alpha" and registers the script function alpha(text), the constant alpha_const and
 * alpha_data, a userdata whose release hook logs, so one build serves under several file names. Compile-time switches:
 *   QV_TEST_NO_SETUP      export no onSetup
 *   QV_TEST_SETUP_RESULT  what onSetup answers (default 0)
 *   QV_TEST_LOAD_RESULT   export onLoad answering this
 *   QV_TEST_HOOKS         export onUnload, onBeginFrame and onEndFrame */
#define _GNU_SOURCE /* dladdr */
#include "quorvantis/plugin.h"

#include <dlfcn.h>
#include <libgen.h>
#include <stdio.h>
#include <string.h>

#ifndef QV_TEST_SETUP_RESULT
#define QV_TEST_SETUP_RESULT 0
#endif

static char name[64];
static char folder[256];

static void record(const char* event, const char* detail)
{
    FILE* log = fopen("plugins.log", "a");
    if (!log)
        return;
    fprintf(log, "%s %s%s%s\n", name, event, detail ? " " : "", detail ? detail : "");
    fclose(log);
}

/* The name is the file name without "lib" and extensions; the folder is the directory's own name. */
static void nameFromFile(void)
{
    Dl_info info;
    char path[512];
    if (!dladdr((void*)&nameFromFile, &info) || !info.dli_fname)
        return;
    snprintf(path, sizeof path, "%s", info.dli_fname);
    const char* file = strrchr(info.dli_fname, '/');
    file = file ? file + 1 : info.dli_fname;
    if (strncmp(file, "lib", 3) == 0)
        file += 3;
    size_t length = strcspn(file, ".");
    if (length >= sizeof name)
        length = sizeof name - 1;
    memcpy(name, file, length);
    name[length] = '\0';
    snprintf(folder, sizeof folder, "%s", basename(dirname(path)));
}

#ifdef QV_TEST_NO_SETUP
/* From the library that exports an onSetup of its own (SetupHelper.c). */
int setupHelperLinked(void);
#endif

__attribute__((constructor)) static void mapped(void)
{
#ifdef QV_TEST_NO_SETUP
    setupHelperLinked();
#endif
    nameFromFile();
    record("mapped", NULL);
}

__attribute__((destructor)) static void unmapped(void)
{
    record("unmapped", NULL);
}

#ifndef QV_TEST_NO_SETUP
static const QvPluginApi* sq;

/* The machine's strings are 16-bit; the names and texts of the tests are ASCII. */
static void pushAscii(HSQUIRRELVM v, const char* text)
{
    SQChar units[256];
    size_t length = 0;
    for (; text[length] && length < sizeof units / sizeof units[0]; ++length)
        units[length] = (SQChar)(unsigned char)text[length];
    sq->pushstring(v, units, (SQInteger)length);
}

/* name(text): records "says text"; returns the name of the folder the module was loaded from. */
static SQInteger say(HSQUIRRELVM v)
{
    const SQChar* text = _SC("");
    char ascii[256];
    size_t length = 0;
    sq->getstring(v, 2, &text);
    for (; text[length] && length + 1 < sizeof ascii; ++length)
        ascii[length] = text[length] < 0x80 ? (char)text[length] : '?';
    ascii[length] = '\0';
    record("says", ascii);
    pushAscii(v, folder);
    return 1;
}

/* Called by the machine when alpha_data goes, which must happen while the module is loaded. */
static SQInteger dataReleased(SQUserPointer data, SQInteger size)
{
    (void)data;
    (void)size;
    record("data released", NULL);
    return 1;
}

QV_PLUGIN_EXPORT int32_t onSetup(const QvPluginSetup* setup, const QvPluginApi* api)
{
    char slot[96];
    HSQUIRRELVM v = setup->vm;
    sq = api;
    record("setup", NULL);
    sq->pushroottable(v);
    pushAscii(v, name);
    sq->newclosure(v, say, 0);
    sq->setparamscheck(v, 2, _SC(".s"));
    sq->newslot(v, -3, SQFalse);
    snprintf(slot, sizeof slot, "%s_data", name);
    pushAscii(v, slot);
    sq->newuserdata(v, 1);
    sq->setreleasehook(v, -1, dataReleased);
    sq->newslot(v, -3, SQFalse);
    sq->pop(v, 1);
    snprintf(slot, sizeof slot, "%s_const", name);
    sq->pushconsttable(v);
    pushAscii(v, slot);
    sq->pushinteger(v, 1);
    sq->newslot(v, -3, SQFalse);
    /* The constant table is left on the stack on purpose: the host drops what a plug-in leaves. */
    return QV_TEST_SETUP_RESULT;
}
#endif

#ifdef QV_TEST_LOAD_RESULT
QV_PLUGIN_EXPORT int32_t onLoad(void)
{
    record("load", NULL);
    return QV_TEST_LOAD_RESULT;
}
#endif

#ifdef QV_TEST_HOOKS
QV_PLUGIN_EXPORT void onUnload(void)
{
    record("unload", NULL);
}

QV_PLUGIN_EXPORT void onBeginFrame(void)
{
    record("begin", NULL);
}

QV_PLUGIN_EXPORT void onEndFrame(void)
{
    record("end", NULL);
}
#endif
