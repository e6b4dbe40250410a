/* A plug-in for the host's tests that reaches the API table by position only, at its start
 * (getversion, entry 13), its middle (newclosure, entry 32) and its end (setnativedebughook,
 * entry 134), so that a table out of order or of the wrong length shows at once. It registers
 *   layoutVersion()      sq_getversion()
 *   layoutTrace(on)      installs or removes a native debug hook that counts line events
 *   layoutLines()        the number of line events counted */
#include "quorvantis/plugin.h"

#include <stddef.h>

_Static_assert(sizeof(QvPluginApi) == 134 * sizeof(void*), "the table has 134 entries");
_Static_assert(offsetof(QvPluginApi, setnativedebughook) == 133 * sizeof(void*), "last entry");

typedef SQInteger (*GetVersion)(void);
typedef void (*NewClosure)(HSQUIRRELVM, SQFUNCTION, SQUnsignedInteger);
typedef void (*SetNativeDebugHook)(HSQUIRRELVM, SQDEBUGHOOK);

static void* const* entries; /* the table as an array of pointers */
static const QvPluginApi* sq;
static HSQUIRRELVM machine;
static SQInteger lines;

/* Entry n of the table, counted from 1 as in its list. */
#define ENTRY(type, n) ((type)entries[(n) - 1])

static SQInteger layoutVersion(HSQUIRRELVM v)
{
    sq->pushinteger(v, ENTRY(GetVersion, 13)());
    return 1;
}

static void countLines(HSQUIRRELVM v, SQInteger type, const SQChar* source, SQInteger line, const SQChar* function)
{
    (void)v;
    (void)source;
    (void)line;
    (void)function;
    if (type == 'l')
        ++lines;
}

static SQInteger layoutTrace(HSQUIRRELVM v)
{
    SQBool on = SQFalse;
    sq->getbool(v, 2, &on);
    ENTRY(SetNativeDebugHook, 134)(v, on ? countLines : NULL);
    return 0;
}

static SQInteger layoutLines(HSQUIRRELVM v)
{
    sq->pushinteger(v, lines);
    return 1;
}

static void define(HSQUIRRELVM v, const SQChar* name, SQFUNCTION function)
{
    sq->pushstring(v, name, -1);
    ENTRY(NewClosure, 32)(v, function, 0);
    sq->newslot(v, -3, SQFalse);
}

QV_PLUGIN_EXPORT int32_t onSetup(const QvPluginSetup* setup, const QvPluginApi* api)
{
    HSQUIRRELVM v = setup->vm;
    machine = v;
    entries = (void* const*)api;
    sq = api;
    sq->pushroottable(v);
    define(v, _SC("layoutVersion"), layoutVersion);
    define(v, _SC("layoutTrace"), layoutTrace);
    define(v, _SC("layoutLines"), layoutLines);
    sq->pop(v, 1);
    return 0;
}

/* A hook left behind would call into the module after it is gone. */
QV_PLUGIN_EXPORT void onUnload(void)
{
    ENTRY(SetNativeDebugHook, 134)(machine, NULL);
}
