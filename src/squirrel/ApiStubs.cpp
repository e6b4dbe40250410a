// Entry points of the C API that the machine does not provide yet: each fails cleanly
// (SQ_ERROR, null or zero) so that hosts and libraries link and see a refusal, never a crash.
#include "SqHooks.h"

extern "C" {
// Every call returns null here, so a host that checks the handle stops at this point. Each other
// entry in this file ignores its handle, so calls made with that null handle return their refusal
// values instead of dereferencing it.
HSQUIRRELVM sq_open(SQInteger initialstacksize) { return nullptr; }
HSQUIRRELVM sq_newthread(HSQUIRRELVM friendvm, SQInteger initialstacksize) { return nullptr; }
// Setters in this file store nothing. The error handler, foreign pointers, release hooks and print
// functions are all dropped, so the matching getters below return null whatever was passed in.
void sq_seterrorhandler(HSQUIRRELVM v) {  }
void sq_close(HSQUIRRELVM v) {  }
void sq_setforeignptr(HSQUIRRELVM v, SQUserPointer p) {  }
SQUserPointer sq_getforeignptr(HSQUIRRELVM v) { return nullptr; }
void sq_setsharedforeignptr(HSQUIRRELVM v, SQUserPointer p) {  }
SQUserPointer sq_getsharedforeignptr(HSQUIRRELVM v) { return nullptr; }
void sq_setvmreleasehook(HSQUIRRELVM v, SQRELEASEHOOK hook) {  }
SQRELEASEHOOK sq_getvmreleasehook(HSQUIRRELVM v) { return nullptr; }
void sq_setsharedreleasehook(HSQUIRRELVM v, SQRELEASEHOOK hook) {  }
SQRELEASEHOOK sq_getsharedreleasehook(HSQUIRRELVM v) { return nullptr; }
void sq_setprintfunc(HSQUIRRELVM v, SQPRINTFUNCTION printfunc, SQPRINTFUNCTION errfunc) {  }
SQPRINTFUNCTION sq_getprintfunc(HSQUIRRELVM v) { return nullptr; }
SQPRINTFUNCTION sq_geterrorfunc(HSQUIRRELVM v) { return nullptr; }
// Suspension and wake-up both report SQ_ERROR. sq_getvmstate returns 0 for any handle, so a host
// polling the state never sees a change.
SQRESULT sq_suspendvm(HSQUIRRELVM v) { return SQ_ERROR; }
SQRESULT sq_wakeupvm(HSQUIRRELVM v, SQBool resumedret, SQBool retval, SQBool raiseerror, SQBool throwerror) { return SQ_ERROR; }
SQInteger sq_getvmstate(HSQUIRRELVM v) { return 0; }
// The version is reported as 0, so a host comparing it against a minimum version sees it as too
// old.
SQInteger sq_getversion(void) { return 0; }
// Both compile entries fail without pushing anything. Neither calls a compiler error handler,
// whatever raiseerror says, and neither records a message for sq_getlasterror.
SQRESULT sq_compile(HSQUIRRELVM v, SQLEXREADFUNC read, SQUserPointer p, const SQChar* sourcename, SQBool raiseerror) { return SQ_ERROR; }
SQRESULT sq_compilebuffer(HSQUIRRELVM v, const SQChar* s, SQInteger size, const SQChar* sourcename, SQBool raiseerror) { return SQ_ERROR; }
void sq_enabledebuginfo(HSQUIRRELVM v, SQBool enable) {  }
void sq_notifyallexceptions(HSQUIRRELVM v, SQBool enable) {  }
void sq_setcompilererrorhandler(HSQUIRRELVM v, SQCOMPILERERROR f) {  }
// Stack operations leave the stack as it was, and sq_gettop reports 0. A host that computes
// indices from the top therefore always sees an empty stack.
void sq_push(HSQUIRRELVM v, SQInteger idx) {  }
void sq_pop(HSQUIRRELVM v, SQInteger nelemstopop) {  }
void sq_poptop(HSQUIRRELVM v) {  }
void sq_remove(HSQUIRRELVM v, SQInteger idx) {  }
SQInteger sq_gettop(HSQUIRRELVM v) { return 0; }
void sq_settop(HSQUIRRELVM v, SQInteger newtop) {  }
SQRESULT sq_reservestack(HSQUIRRELVM v, SQInteger nsize) { return SQ_ERROR; }
// sq_cmp returns 0 for any pair, which callers following the usual convention read as "equal".
SQInteger sq_cmp(HSQUIRRELVM v) { return 0; }
void sq_move(HSQUIRRELVM dest, HSQUIRRELVM src, SQInteger idx) {  }
// No object is created: the userdata pointer is null, and the table, array and closure
// constructors push nothing. Any following call that expects the new object on top sees the empty
// stack.
SQUserPointer sq_newuserdata(HSQUIRRELVM v, SQUnsignedInteger size) { return nullptr; }
void sq_newtable(HSQUIRRELVM v) {  }
void sq_newtableex(HSQUIRRELVM v, SQInteger initialcapacity) {  }
void sq_newarray(HSQUIRRELVM v, SQInteger size) {  }
void sq_newclosure(HSQUIRRELVM v, SQFUNCTION func, SQUnsignedInteger nfreevars) {  }
SQRESULT sq_setparamscheck(HSQUIRRELVM v, SQInteger nparamscheck, const SQChar* typemask) { return SQ_ERROR; }
SQRESULT sq_bindenv(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_setclosureroot(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_getclosureroot(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
void sq_pushstring(HSQUIRRELVM v, const SQChar* s, SQInteger len) {  }
void sq_pushfloat(HSQUIRRELVM v, SQFloat f) {  }
void sq_pushinteger(HSQUIRRELVM v, SQInteger n) {  }
void sq_pushbool(HSQUIRRELVM v, SQBool b) {  }
void sq_pushuserpointer(HSQUIRRELVM v, SQUserPointer p) {  }
void sq_pushnull(HSQUIRRELVM v) {  }
void sq_pushthread(HSQUIRRELVM v, HSQUIRRELVM thread) {  }
// Every index reports OT_NULL, so a host type check sees null rather than the type it asked for,
// and takes its own mismatch path.
SQObjectType sq_gettype(HSQUIRRELVM v, SQInteger idx) { return OT_NULL; }
SQRESULT sq_typeof(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQInteger sq_getsize(HSQUIRRELVM v, SQInteger idx) { return 0; }
SQHash sq_gethash(HSQUIRRELVM v, SQInteger idx) { return 0; }
SQRESULT sq_getbase(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQBool sq_instanceof(HSQUIRRELVM v) { return 0; }
SQRESULT sq_tostring(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
// sq_tobool never writes *b. A caller must give it an initial value, or it reads whatever was
// there before.
void sq_tobool(HSQUIRRELVM v, SQInteger idx, SQBool* b) {  }
// Each getter with an out-parameter returns SQ_ERROR and leaves that parameter untouched. Hosts
// should test the result before using the value.
SQRESULT sq_getstring(HSQUIRRELVM v, SQInteger idx, const SQChar** c) { return SQ_ERROR; }
SQRESULT sq_getinteger(HSQUIRRELVM v, SQInteger idx, SQInteger* i) { return SQ_ERROR; }
SQRESULT sq_getfloat(HSQUIRRELVM v, SQInteger idx, SQFloat* f) { return SQ_ERROR; }
SQRESULT sq_getbool(HSQUIRRELVM v, SQInteger idx, SQBool* b) { return SQ_ERROR; }
SQRESULT sq_getthread(HSQUIRRELVM v, SQInteger idx, HSQUIRRELVM* thread) { return SQ_ERROR; }
SQRESULT sq_getuserpointer(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p) { return SQ_ERROR; }
SQRESULT sq_getuserdata(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer* typetag) { return SQ_ERROR; }
SQRESULT sq_settypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag) { return SQ_ERROR; }
SQRESULT sq_gettypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer* typetag) { return SQ_ERROR; }
void sq_setreleasehook(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook) {  }
SQRELEASEHOOK sq_getreleasehook(HSQUIRRELVM v, SQInteger idx) { return nullptr; }
// The scratch pad is null for every minsize, including 0. A caller that writes into it without
// checking would write through null.
SQChar* sq_getscratchpad(HSQUIRRELVM v, SQInteger minsize) { return nullptr; }
SQRESULT sq_getfunctioninfo(HSQUIRRELVM v, SQInteger level, SQFunctionInfo* fi) { return SQ_ERROR; }
SQRESULT sq_getclosureinfo(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger* nparams, SQUnsignedInteger* nfreevars) { return SQ_ERROR; }
SQRESULT sq_getclosurename(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_setnativeclosurename(HSQUIRRELVM v, SQInteger idx, const SQChar* name) { return SQ_ERROR; }
SQRESULT sq_setinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer p) { return SQ_ERROR; }
SQRESULT sq_getinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer typetag) { return SQ_ERROR; }
SQRESULT sq_setclassudsize(HSQUIRRELVM v, SQInteger idx, SQInteger udsize) { return SQ_ERROR; }
SQRESULT sq_newclass(HSQUIRRELVM v, SQBool hasbase) { return SQ_ERROR; }
SQRESULT sq_createinstance(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_setattributes(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_getattributes(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_getclass(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
// sq_weakref pushes nothing, so the stack depth after it is the same as before.
void sq_weakref(HSQUIRRELVM v, SQInteger idx) {  }
SQRESULT sq_getdefaultdelegate(HSQUIRRELVM v, SQObjectType t) { return SQ_ERROR; }
SQRESULT sq_getmemberhandle(HSQUIRRELVM v, SQInteger idx, HSQMEMBERHANDLE* handle) { return SQ_ERROR; }
SQRESULT sq_getbyhandle(HSQUIRRELVM v, SQInteger idx, const HSQMEMBERHANDLE* handle) { return SQ_ERROR; }
SQRESULT sq_setbyhandle(HSQUIRRELVM v, SQInteger idx, const HSQMEMBERHANDLE* handle) { return SQ_ERROR; }
// None of these pushes a table, and the setters below refuse. Code that pushes the root table and
// then calls sq_newslot or sq_set with a negative index gets SQ_ERROR from the setter.
void sq_pushroottable(HSQUIRRELVM v) {  }
void sq_pushregistrytable(HSQUIRRELVM v) {  }
void sq_pushconsttable(HSQUIRRELVM v) {  }
SQRESULT sq_setroottable(HSQUIRRELVM v) { return SQ_ERROR; }
SQRESULT sq_setconsttable(HSQUIRRELVM v) { return SQ_ERROR; }
SQRESULT sq_newslot(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) { return SQ_ERROR; }
SQRESULT sq_deleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval) { return SQ_ERROR; }
SQRESULT sq_set(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_get(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_rawget(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_rawset(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_rawdeleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval) { return SQ_ERROR; }
SQRESULT sq_newmember(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) { return SQ_ERROR; }
SQRESULT sq_rawnewmember(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) { return SQ_ERROR; }
SQRESULT sq_arrayappend(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_arraypop(HSQUIRRELVM v, SQInteger idx, SQBool pushval) { return SQ_ERROR; }
SQRESULT sq_arrayresize(HSQUIRRELVM v, SQInteger idx, SQInteger newsize) { return SQ_ERROR; }
SQRESULT sq_arrayreverse(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_arrayremove(HSQUIRRELVM v, SQInteger idx, SQInteger itemidx) { return SQ_ERROR; }
SQRESULT sq_arrayinsert(HSQUIRRELVM v, SQInteger idx, SQInteger destpos) { return SQ_ERROR; }
SQRESULT sq_setdelegate(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_getdelegate(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_clone(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_setfreevariable(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval) { return SQ_ERROR; }
SQRESULT sq_next(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_getweakrefval(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
SQRESULT sq_clear(HSQUIRRELVM v, SQInteger idx) { return SQ_ERROR; }
// Calls and resumes fail without recording an error. sq_getlasterror, which also does nothing
// here, leaves a host's error report with no message to show.
SQRESULT sq_call(HSQUIRRELVM v, SQInteger params, SQBool retval, SQBool raiseerror) { return SQ_ERROR; }
SQRESULT sq_resume(HSQUIRRELVM v, SQBool retval, SQBool raiseerror) { return SQ_ERROR; }
const SQChar* sq_getlocal(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx) { return nullptr; }
SQRESULT sq_getcallee(HSQUIRRELVM v) { return SQ_ERROR; }
const SQChar* sq_getfreevariable(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval) { return nullptr; }
// The message passed in is not kept. Only the SQ_ERROR result reaches the caller, so `return
// sq_throwerror(v, msg)` still ends a native function with a failure.
SQRESULT sq_throwerror(HSQUIRRELVM v, const SQChar* err) { return SQ_ERROR; }
SQRESULT sq_throwobject(HSQUIRRELVM v) { return SQ_ERROR; }
void sq_reseterror(HSQUIRRELVM v) {  }
void sq_getlasterror(HSQUIRRELVM v) {  }
SQRESULT sq_getstackobj(HSQUIRRELVM v, SQInteger idx, HSQOBJECT* po) { return SQ_ERROR; }
void sq_pushobject(HSQUIRRELVM v, HSQOBJECT obj) {  }
// Reference counting is inert here. Adding a reference changes nothing, sq_release reports false,
// and every count reads 0.
void sq_addref(HSQUIRRELVM v, HSQOBJECT* po) {  }
SQBool sq_release(HSQUIRRELVM v, HSQOBJECT* po) { return 0; }
SQUnsignedInteger sq_getrefcount(HSQUIRRELVM v, HSQOBJECT* po) { return 0; }
void sq_resetobject(HSQOBJECT* po) {  }
// Conversions ignore the object and give null, false or zero for every type. sq_getobjtypetag
// refuses and leaves *typetag unwritten.
const SQChar* sq_objtostring(const HSQOBJECT* o) { return nullptr; }
SQBool sq_objtobool(const HSQOBJECT* o) { return 0; }
SQInteger sq_objtointeger(const HSQOBJECT* o) { return 0; }
SQFloat sq_objtofloat(const HSQOBJECT* o) { return 0; }
SQUserPointer sq_objtouserpointer(const HSQOBJECT* o) { return nullptr; }
SQRESULT sq_getobjtypetag(const HSQOBJECT* o, SQUserPointer* typetag) { return SQ_ERROR; }
// The collector reports 0 objects collected, and resurrection refuses.
SQInteger sq_collectgarbage(HSQUIRRELVM v) { return 0; }
SQRESULT sq_resurrectunreachable(HSQUIRRELVM v) { return SQ_ERROR; }
SQRESULT sq_writeclosure(HSQUIRRELVM vm, SQWRITEFUNC writef, SQUserPointer up) { return SQ_ERROR; }
SQRESULT sq_readclosure(HSQUIRRELVM vm, SQREADFUNC readf, SQUserPointer up) { return SQ_ERROR; }
// Allocation returns null for every size, including zero. sq_realloc returns null whatever p
// holds, so callers must treat null as a failed allocation.
void* sq_malloc(SQUnsignedInteger size) { return nullptr; }
void* sq_realloc(void* p, SQUnsignedInteger oldsize, SQUnsignedInteger newsize) { return nullptr; }
void sq_free(void* p, SQUnsignedInteger size) {  }
// Stack information is refused and si is left unwritten. Neither debug-hook setter keeps its hook.
SQRESULT sq_stackinfos(HSQUIRRELVM v, SQInteger level, SQStackInfos* si) { return SQ_ERROR; }
void sq_setdebughook(HSQUIRRELVM v) {  }
void sq_setnativedebughook(HSQUIRRELVM v, SQDEBUGHOOK hook) {  }
}

// These two are outside the extern "C" block, so they have C++ linkage. Only C++ callers using the
// same declarations bind to them. Both refuse and leave the stack unchanged.
SQRESULT sqSetDefaultDelegate(HSQUIRRELVM, SQObjectType) { return SQ_ERROR; }
SQRESULT sqPushCallee(HSQUIRRELVM) { return SQ_ERROR; }
