/* Quorvantis plug-in interface, for the authors of native plug-in modules.
 *
 * A plug-in is a shared object that a script loads with import("name") or that setup.nut lists
 * under `plugins`. It gets the main Squirrel machine, the window's native handle and a table of
 * the Squirrel API functions, and registers its own functions and classes through that table:
 * a plug-in needs the host's squirrel.h (installed next to this header) but links no Squirrel
 * library. The host runs the Quorvantis Squirrel machine in its 16-bit build: SQChar is
 * char16_t and every string crossing the table is UTF-16 (lengths in 16-bit units; write
 * literals as _SC("...") or u"..."), SQInteger is 64-bit and SQFloat 32-bit. This header selects
 * that build (SQUNICODE) itself. All calls happen on the host's one thread.
 */
#ifndef QUORVANTIS_PLUGIN_H
#define QUORVANTIS_PLUGIN_H

#ifndef SQUNICODE
#define SQUNICODE 1
#endif
#ifndef __cplusplus
#include <uchar.h> /* char16_t, which C declares only here */
#endif
#include <squirrel.h>
#include <stdint.h>

/* A squirrel.h read earlier without SQUNICODE would give 8-bit strings the host cannot read. */
#ifdef __cplusplus
static_assert(sizeof(SQChar) == 2, "Quorvantis plug-ins use the 16-bit SQChar: include plugin.h first");
#else
_Static_assert(sizeof(SQChar) == 2, "Quorvantis plug-ins use the 16-bit SQChar: include plugin.h first");
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What onSetup is told about the host. */
typedef struct QvPluginSetup {
    /* The main window's native handle: under X11 the Window id (cast to a pointer), under
     * Wayland the wl_surface. NULL when there is no window, or no native one (headless). */
    void* window;
    /* The main machine: the one that runs the program's scripts. */
    HSQUIRRELVM vm;
} QvPluginSetup;

/* The Squirrel API of the host's machine: 134 function pointers, each the host's own sq_<name>
 * (`typeof_` is sq_typeof, whose plain name is a keyword in GNU C). Entry n lies at byte offset
 * (n - 1) * sizeof(void*); Squirrel 3.1 additions such as sq_pushthread are not in the table. */
typedef struct QvPluginApi {
    /* vm */
    HSQUIRRELVM (*open)(SQInteger initialstacksize); /* 1 */
    HSQUIRRELVM (*newthread)(HSQUIRRELVM friendvm, SQInteger initialstacksize); /* 2 */
    void (*seterrorhandler)(HSQUIRRELVM v); /* 3 */
    void (*close)(HSQUIRRELVM v); /* 4 */
    void (*setforeignptr)(HSQUIRRELVM v, SQUserPointer p); /* 5 */
    SQUserPointer (*getforeignptr)(HSQUIRRELVM v); /* 6 */
    void (*setprintfunc)(HSQUIRRELVM v, SQPRINTFUNCTION printfunc, SQPRINTFUNCTION errfunc); /* 7 */
    SQPRINTFUNCTION (*getprintfunc)(HSQUIRRELVM v); /* 8 */
    SQPRINTFUNCTION (*geterrorfunc)(HSQUIRRELVM v); /* 9 */
    SQRESULT (*suspendvm)(HSQUIRRELVM v); /* 10 */
    SQRESULT (*wakeupvm)(HSQUIRRELVM v, SQBool resumedret, SQBool retval, SQBool raiseerror, SQBool throwerror); /* 11 */
    SQInteger (*getvmstate)(HSQUIRRELVM v); /* 12 */
    SQInteger (*getversion)(void); /* 13 */

    /* compiler */
    SQRESULT (*compile)(HSQUIRRELVM v, SQLEXREADFUNC read, SQUserPointer p, const SQChar* sourcename, SQBool raiseerror); /* 14 */
    SQRESULT (*compilebuffer)(HSQUIRRELVM v, const SQChar* s, SQInteger size, const SQChar* sourcename, SQBool raiseerror); /* 15 */
    void (*enabledebuginfo)(HSQUIRRELVM v, SQBool enable); /* 16 */
    void (*notifyallexceptions)(HSQUIRRELVM v, SQBool enable); /* 17 */
    void (*setcompilererrorhandler)(HSQUIRRELVM v, SQCOMPILERERROR f); /* 18 */

    /* stack operations */
    void (*push)(HSQUIRRELVM v, SQInteger idx); /* 19 */
    void (*pop)(HSQUIRRELVM v, SQInteger nelemstopop); /* 20 */
    void (*poptop)(HSQUIRRELVM v); /* 21 */
    void (*remove)(HSQUIRRELVM v, SQInteger idx); /* 22 */
    SQInteger (*gettop)(HSQUIRRELVM v); /* 23 */
    void (*settop)(HSQUIRRELVM v, SQInteger newtop); /* 24 */
    SQRESULT (*reservestack)(HSQUIRRELVM v, SQInteger nsize); /* 25 */
    SQInteger (*cmp)(HSQUIRRELVM v); /* 26 */
    void (*move)(HSQUIRRELVM dest, HSQUIRRELVM src, SQInteger idx); /* 27 */

    /* object creation handling */
    SQUserPointer (*newuserdata)(HSQUIRRELVM v, SQUnsignedInteger size); /* 28 */
    void (*newtable)(HSQUIRRELVM v); /* 29 */
    void (*newtableex)(HSQUIRRELVM v, SQInteger initialcapacity); /* 30 */
    void (*newarray)(HSQUIRRELVM v, SQInteger size); /* 31 */
    void (*newclosure)(HSQUIRRELVM v, SQFUNCTION func, SQUnsignedInteger nfreevars); /* 32 */
    SQRESULT (*setparamscheck)(HSQUIRRELVM v, SQInteger nparamscheck, const SQChar* typemask); /* 33 */
    SQRESULT (*bindenv)(HSQUIRRELVM v, SQInteger idx); /* 34 */
    void (*pushstring)(HSQUIRRELVM v, const SQChar* s, SQInteger len); /* 35 */
    void (*pushfloat)(HSQUIRRELVM v, SQFloat f); /* 36 */
    void (*pushinteger)(HSQUIRRELVM v, SQInteger n); /* 37 */
    void (*pushbool)(HSQUIRRELVM v, SQBool b); /* 38 */
    void (*pushuserpointer)(HSQUIRRELVM v, SQUserPointer p); /* 39 */
    void (*pushnull)(HSQUIRRELVM v); /* 40 */
    SQObjectType (*gettype)(HSQUIRRELVM v, SQInteger idx); /* 41 */
    SQRESULT (*typeof_)(HSQUIRRELVM v, SQInteger idx); /* 42 */
    SQInteger (*getsize)(HSQUIRRELVM v, SQInteger idx); /* 43 */
    SQHash (*gethash)(HSQUIRRELVM v, SQInteger idx); /* 44 */
    SQRESULT (*getbase)(HSQUIRRELVM v, SQInteger idx); /* 45 */
    SQBool (*instanceof)(HSQUIRRELVM v); /* 46 */
    SQRESULT (*tostring)(HSQUIRRELVM v, SQInteger idx); /* 47 */
    void (*tobool)(HSQUIRRELVM v, SQInteger idx, SQBool* b); /* 48 */
    SQRESULT (*getstring)(HSQUIRRELVM v, SQInteger idx, const SQChar** c); /* 49 */
    SQRESULT (*getinteger)(HSQUIRRELVM v, SQInteger idx, SQInteger* i); /* 50 */
    SQRESULT (*getfloat)(HSQUIRRELVM v, SQInteger idx, SQFloat* f); /* 51 */
    SQRESULT (*getbool)(HSQUIRRELVM v, SQInteger idx, SQBool* b); /* 52 */
    SQRESULT (*getthread)(HSQUIRRELVM v, SQInteger idx, HSQUIRRELVM* thread); /* 53 */
    SQRESULT (*getuserpointer)(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p); /* 54 */
    SQRESULT (*getuserdata)(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer* typetag); /* 55 */
    SQRESULT (*settypetag)(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag); /* 56 */
    SQRESULT (*gettypetag)(HSQUIRRELVM v, SQInteger idx, SQUserPointer* typetag); /* 57 */
    void (*setreleasehook)(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook); /* 58 */
    SQChar* (*getscratchpad)(HSQUIRRELVM v, SQInteger minsize); /* 59 */
    SQRESULT (*getfunctioninfo)(HSQUIRRELVM v, SQInteger level, SQFunctionInfo* fi); /* 60 */
    SQRESULT (*getclosureinfo)(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger* nparams, SQUnsignedInteger* nfreevars); /* 61 */
    SQRESULT (*getclosurename)(HSQUIRRELVM v, SQInteger idx); /* 62 */
    SQRESULT (*setnativeclosurename)(HSQUIRRELVM v, SQInteger idx, const SQChar* name); /* 63 */
    SQRESULT (*setinstanceup)(HSQUIRRELVM v, SQInteger idx, SQUserPointer p); /* 64 */
    SQRESULT (*getinstanceup)(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer typetag); /* 65 */
    SQRESULT (*setclassudsize)(HSQUIRRELVM v, SQInteger idx, SQInteger udsize); /* 66 */
    SQRESULT (*newclass)(HSQUIRRELVM v, SQBool hasbase); /* 67 */
    SQRESULT (*createinstance)(HSQUIRRELVM v, SQInteger idx); /* 68 */
    SQRESULT (*setattributes)(HSQUIRRELVM v, SQInteger idx); /* 69 */
    SQRESULT (*getattributes)(HSQUIRRELVM v, SQInteger idx); /* 70 */
    SQRESULT (*getclass)(HSQUIRRELVM v, SQInteger idx); /* 71 */
    void (*weakref)(HSQUIRRELVM v, SQInteger idx); /* 72 */
    SQRESULT (*getdefaultdelegate)(HSQUIRRELVM v, SQObjectType t); /* 73 */
    SQRESULT (*getmemberhandle)(HSQUIRRELVM v, SQInteger idx, HSQMEMBERHANDLE* handle); /* 74 */
    SQRESULT (*getbyhandle)(HSQUIRRELVM v, SQInteger idx, const HSQMEMBERHANDLE* handle); /* 75 */
    SQRESULT (*setbyhandle)(HSQUIRRELVM v, SQInteger idx, const HSQMEMBERHANDLE* handle); /* 76 */

    /* object manipulation */
    void (*pushroottable)(HSQUIRRELVM v); /* 77 */
    void (*pushregistrytable)(HSQUIRRELVM v); /* 78 */
    void (*pushconsttable)(HSQUIRRELVM v); /* 79 */
    SQRESULT (*setroottable)(HSQUIRRELVM v); /* 80 */
    SQRESULT (*setconsttable)(HSQUIRRELVM v); /* 81 */
    SQRESULT (*newslot)(HSQUIRRELVM v, SQInteger idx, SQBool bstatic); /* 82 */
    SQRESULT (*deleteslot)(HSQUIRRELVM v, SQInteger idx, SQBool pushval); /* 83 */
    SQRESULT (*set)(HSQUIRRELVM v, SQInteger idx); /* 84 */
    SQRESULT (*get)(HSQUIRRELVM v, SQInteger idx); /* 85 */
    SQRESULT (*rawget)(HSQUIRRELVM v, SQInteger idx); /* 86 */
    SQRESULT (*rawset)(HSQUIRRELVM v, SQInteger idx); /* 87 */
    SQRESULT (*rawdeleteslot)(HSQUIRRELVM v, SQInteger idx, SQBool pushval); /* 88 */
    SQRESULT (*newmember)(HSQUIRRELVM v, SQInteger idx, SQBool bstatic); /* 89 */
    SQRESULT (*rawnewmember)(HSQUIRRELVM v, SQInteger idx, SQBool bstatic); /* 90 */
    SQRESULT (*arrayappend)(HSQUIRRELVM v, SQInteger idx); /* 91 */
    SQRESULT (*arraypop)(HSQUIRRELVM v, SQInteger idx, SQBool pushval); /* 92 */
    SQRESULT (*arrayresize)(HSQUIRRELVM v, SQInteger idx, SQInteger newsize); /* 93 */
    SQRESULT (*arrayreverse)(HSQUIRRELVM v, SQInteger idx); /* 94 */
    SQRESULT (*arrayremove)(HSQUIRRELVM v, SQInteger idx, SQInteger itemidx); /* 95 */
    SQRESULT (*arrayinsert)(HSQUIRRELVM v, SQInteger idx, SQInteger destpos); /* 96 */
    SQRESULT (*setdelegate)(HSQUIRRELVM v, SQInteger idx); /* 97 */
    SQRESULT (*getdelegate)(HSQUIRRELVM v, SQInteger idx); /* 98 */
    SQRESULT (*clone)(HSQUIRRELVM v, SQInteger idx); /* 99 */
    SQRESULT (*setfreevariable)(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval); /* 100 */
    SQRESULT (*next)(HSQUIRRELVM v, SQInteger idx); /* 101 */
    SQRESULT (*getweakrefval)(HSQUIRRELVM v, SQInteger idx); /* 102 */
    SQRESULT (*clear)(HSQUIRRELVM v, SQInteger idx); /* 103 */

    /* calls */
    SQRESULT (*call)(HSQUIRRELVM v, SQInteger params, SQBool retval, SQBool raiseerror); /* 104 */
    SQRESULT (*resume)(HSQUIRRELVM v, SQBool retval, SQBool raiseerror); /* 105 */
    const SQChar* (*getlocal)(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx); /* 106 */
    SQRESULT (*getcallee)(HSQUIRRELVM v); /* 107 */
    const SQChar* (*getfreevariable)(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval); /* 108 */
    SQRESULT (*throwerror)(HSQUIRRELVM v, const SQChar* err); /* 109 */
    SQRESULT (*throwobject)(HSQUIRRELVM v); /* 110 */
    void (*reseterror)(HSQUIRRELVM v); /* 111 */
    void (*getlasterror)(HSQUIRRELVM v); /* 112 */

    /* raw object handling */
    SQRESULT (*getstackobj)(HSQUIRRELVM v, SQInteger idx, HSQOBJECT* po); /* 113 */
    void (*pushobject)(HSQUIRRELVM v, HSQOBJECT obj); /* 114 */
    void (*addref)(HSQUIRRELVM v, HSQOBJECT* po); /* 115 */
    SQBool (*release)(HSQUIRRELVM v, HSQOBJECT* po); /* 116 */
    SQUnsignedInteger (*getrefcount)(HSQUIRRELVM v, HSQOBJECT* po); /* 117 */
    void (*resetobject)(HSQOBJECT* po); /* 118 */
    const SQChar* (*objtostring)(const HSQOBJECT* o); /* 119 */
    SQBool (*objtobool)(const HSQOBJECT* o); /* 120 */
    SQInteger (*objtointeger)(const HSQOBJECT* o); /* 121 */
    SQFloat (*objtofloat)(const HSQOBJECT* o); /* 122 */
    SQUserPointer (*objtouserpointer)(const HSQOBJECT* o); /* 123 */
    SQRESULT (*getobjtypetag)(const HSQOBJECT* o, SQUserPointer* typetag); /* 124 */

    /* GC */
    SQInteger (*collectgarbage)(HSQUIRRELVM v); /* 125 */
    SQRESULT (*resurrectunreachable)(HSQUIRRELVM v); /* 126 */

    /* serialization */
    SQRESULT (*writeclosure)(HSQUIRRELVM vm, SQWRITEFUNC writef, SQUserPointer up); /* 127 */
    SQRESULT (*readclosure)(HSQUIRRELVM vm, SQREADFUNC readf, SQUserPointer up); /* 128 */

    /* mem allocation */
    void* (*malloc)(SQUnsignedInteger size); /* 129 */
    void* (*realloc)(void* p, SQUnsignedInteger oldsize, SQUnsignedInteger newsize); /* 130 */
    void (*free)(void* p, SQUnsignedInteger size); /* 131 */

    /* debug */
    SQRESULT (*stackinfos)(HSQUIRRELVM v, SQInteger level, SQStackInfos* si); /* 132 */
    void (*setdebughook)(HSQUIRRELVM v); /* 133 */
    void (*setnativedebughook)(HSQUIRRELVM v, SQDEBUGHOOK hook); /* 134 */
} QvPluginApi;

/* The exports, looked up by these exact names. Only onSetup is required; it is called once,
 * right after the module was loaded, and accepts the set-up with 0 (any other value refuses:
 * the module is released and import fails). Both pointers stay valid until onUnload returns.
 * onLoad follows a successful onSetup (non-zero makes import drop the plug-in). When a plug-in
 * is refused or dropped, the host removes what it added to the root and constant tables.
 * onBeginFrame and onEndFrame run before and after every resumption of start.nut, and
 * onBeginFrame once more right at import; onUnload runs once at the end of the run. The module
 * stays loaded until the machine is closed, so release hooks it installed are still called. */
#define QV_PLUGIN_EXPORT __attribute__((visibility("default")))

typedef int32_t (*QvPluginOnSetup)(const QvPluginSetup* setup, const QvPluginApi* api);
typedef int32_t (*QvPluginOnLoad)(void);
typedef void (*QvPluginHook)(void); /* onUnload, onBeginFrame, onEndFrame */

/* Declared here so that a plug-in's definitions are checked against these signatures. */
QV_PLUGIN_EXPORT int32_t onSetup(const QvPluginSetup* setup, const QvPluginApi* api);
QV_PLUGIN_EXPORT int32_t onLoad(void);
QV_PLUGIN_EXPORT void onUnload(void);
QV_PLUGIN_EXPORT void onBeginFrame(void);
QV_PLUGIN_EXPORT void onEndFrame(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QUORVANTIS_PLUGIN_H */
