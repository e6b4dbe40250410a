// The API table handed to every plug-in: the host's own Squirrel functions in the order that
// plug-ins are built against. Every entry is checked at compile time for its position and
// its type, so a Squirrel build with a different signature fails to build instead of handing
// plug-ins a function they would call wrongly.
#include "host/PluginApi.h"

#include <cstddef>
#include <type_traits>

namespace Quorvantis {

namespace {

// The table's closure counts are unsigned; later Squirrel releases made sq_getclosureinfo's
// signed. Where the host's differs, the entry points at this conversion instead.
template <typename HostFunction>
struct ClosureInfo;

// Matches any host sq_getclosureinfo whose two count pointers share one type Count; the primary
// template has no body, so a host signature of any other shape does not compile.
template <typename Count>
struct ClosureInfo<SQRESULT (*)(HSQUIRRELVM, SQInteger, Count*, Count*)> {
    // Has exactly the table's signature (unsigned out-pointers), so its address can fill the entry
    // in place of the host function.
    static SQRESULT convert(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger* nparams, SQUnsignedInteger* nfreevars)
    {
        // The host function writes into locals of its own type, which are then converted; a signed
        // count of 3 comes back as 3. Starting at 0 means a caller gets 0 for any count the host
        // call leaves unwritten.
        Count params = 0;
        Count freeVariables = 0;
        const SQRESULT result = sq_getclosureinfo(v, idx, &params, &freeVariables);
        // The host call always receives valid pointers; a caller's null pointer only means that
        // count is not copied back.
        if (nparams)
            *nparams = static_cast<SQUnsignedInteger>(params);
        if (nfreevars)
            *nfreevars = static_cast<SQUnsignedInteger>(freeVariables);
        // The host's result is passed through unchanged.
        return result;
    }
};

// Chooses the getclosureinfo entry at compile time: the host function itself when its type is
// already the table field's type, otherwise the converting wrapper.
constexpr auto closureInfoEntry()
{
    using Host = decltype(&sq_getclosureinfo);
    // The two branches return pointers of different types, so only the taken one may shape the
    // deduced return type, and the wrapper is instantiated only when the types differ.
    if constexpr (std::is_same_v<Host, decltype(QvPluginApi::getclosureinfo)>)
        return &sq_getclosureinfo;
    else
        return &ClosureInfo<Host>::convert;
}

// Position in the table (from 1), field name, the function the entry points at.
#define QV_PLUGIN_API_ENTRIES(X) \
    X(1, open, &sq_open) \
    X(2, newthread, &sq_newthread) \
    X(3, seterrorhandler, &sq_seterrorhandler) \
    X(4, close, &sq_close) \
    X(5, setforeignptr, &sq_setforeignptr) \
    X(6, getforeignptr, &sq_getforeignptr) \
    X(7, setprintfunc, &sq_setprintfunc) \
    X(8, getprintfunc, &sq_getprintfunc) \
    X(9, geterrorfunc, &sq_geterrorfunc) \
    X(10, suspendvm, &sq_suspendvm) \
    X(11, wakeupvm, &sq_wakeupvm) \
    X(12, getvmstate, &sq_getvmstate) \
    X(13, getversion, &sq_getversion) \
    X(14, compile, &sq_compile) \
    X(15, compilebuffer, &sq_compilebuffer) \
    X(16, enabledebuginfo, &sq_enabledebuginfo) \
    X(17, notifyallexceptions, &sq_notifyallexceptions) \
    X(18, setcompilererrorhandler, &sq_setcompilererrorhandler) \
    X(19, push, &sq_push) \
    X(20, pop, &sq_pop) \
    X(21, poptop, &sq_poptop) \
    X(22, remove, &sq_remove) \
    X(23, gettop, &sq_gettop) \
    X(24, settop, &sq_settop) \
    X(25, reservestack, &sq_reservestack) \
    X(26, cmp, &sq_cmp) \
    X(27, move, &sq_move) \
    X(28, newuserdata, &sq_newuserdata) \
    X(29, newtable, &sq_newtable) \
    X(30, newtableex, &sq_newtableex) \
    X(31, newarray, &sq_newarray) \
    X(32, newclosure, &sq_newclosure) \
    X(33, setparamscheck, &sq_setparamscheck) \
    X(34, bindenv, &sq_bindenv) \
    X(35, pushstring, &sq_pushstring) \
    X(36, pushfloat, &sq_pushfloat) \
    X(37, pushinteger, &sq_pushinteger) \
    X(38, pushbool, &sq_pushbool) \
    X(39, pushuserpointer, &sq_pushuserpointer) \
    X(40, pushnull, &sq_pushnull) \
    X(41, gettype, &sq_gettype) \
    X(42, typeof_, &sq_typeof) \
    X(43, getsize, &sq_getsize) \
    X(44, gethash, &sq_gethash) \
    X(45, getbase, &sq_getbase) \
    X(46, instanceof, &sq_instanceof) \
    X(47, tostring, &sq_tostring) \
    X(48, tobool, &sq_tobool) \
    X(49, getstring, &sq_getstring) \
    X(50, getinteger, &sq_getinteger) \
    X(51, getfloat, &sq_getfloat) \
    X(52, getbool, &sq_getbool) \
    X(53, getthread, &sq_getthread) \
    X(54, getuserpointer, &sq_getuserpointer) \
    X(55, getuserdata, &sq_getuserdata) \
    X(56, settypetag, &sq_settypetag) \
    X(57, gettypetag, &sq_gettypetag) \
    X(58, setreleasehook, &sq_setreleasehook) \
    X(59, getscratchpad, &sq_getscratchpad) \
    X(60, getfunctioninfo, &sq_getfunctioninfo) \
    X(61, getclosureinfo, closureInfoEntry()) \
    X(62, getclosurename, &sq_getclosurename) \
    X(63, setnativeclosurename, &sq_setnativeclosurename) \
    X(64, setinstanceup, &sq_setinstanceup) \
    X(65, getinstanceup, &sq_getinstanceup) \
    X(66, setclassudsize, &sq_setclassudsize) \
    X(67, newclass, &sq_newclass) \
    X(68, createinstance, &sq_createinstance) \
    X(69, setattributes, &sq_setattributes) \
    X(70, getattributes, &sq_getattributes) \
    X(71, getclass, &sq_getclass) \
    X(72, weakref, &sq_weakref) \
    X(73, getdefaultdelegate, &sq_getdefaultdelegate) \
    X(74, getmemberhandle, &sq_getmemberhandle) \
    X(75, getbyhandle, &sq_getbyhandle) \
    X(76, setbyhandle, &sq_setbyhandle) \
    X(77, pushroottable, &sq_pushroottable) \
    X(78, pushregistrytable, &sq_pushregistrytable) \
    X(79, pushconsttable, &sq_pushconsttable) \
    X(80, setroottable, &sq_setroottable) \
    X(81, setconsttable, &sq_setconsttable) \
    X(82, newslot, &sq_newslot) \
    X(83, deleteslot, &sq_deleteslot) \
    X(84, set, &sq_set) \
    X(85, get, &sq_get) \
    X(86, rawget, &sq_rawget) \
    X(87, rawset, &sq_rawset) \
    X(88, rawdeleteslot, &sq_rawdeleteslot) \
    X(89, newmember, &sq_newmember) \
    X(90, rawnewmember, &sq_rawnewmember) \
    X(91, arrayappend, &sq_arrayappend) \
    X(92, arraypop, &sq_arraypop) \
    X(93, arrayresize, &sq_arrayresize) \
    X(94, arrayreverse, &sq_arrayreverse) \
    X(95, arrayremove, &sq_arrayremove) \
    X(96, arrayinsert, &sq_arrayinsert) \
    X(97, setdelegate, &sq_setdelegate) \
    X(98, getdelegate, &sq_getdelegate) \
    X(99, clone, &sq_clone) \
    X(100, setfreevariable, &sq_setfreevariable) \
    X(101, next, &sq_next) \
    X(102, getweakrefval, &sq_getweakrefval) \
    X(103, clear, &sq_clear) \
    X(104, call, &sq_call) \
    X(105, resume, &sq_resume) \
    X(106, getlocal, &sq_getlocal) \
    X(107, getcallee, &sq_getcallee) \
    X(108, getfreevariable, &sq_getfreevariable) \
    X(109, throwerror, &sq_throwerror) \
    X(110, throwobject, &sq_throwobject) \
    X(111, reseterror, &sq_reseterror) \
    X(112, getlasterror, &sq_getlasterror) \
    X(113, getstackobj, &sq_getstackobj) \
    X(114, pushobject, &sq_pushobject) \
    X(115, addref, &sq_addref) \
    X(116, release, &sq_release) \
    X(117, getrefcount, &sq_getrefcount) \
    X(118, resetobject, &sq_resetobject) \
    X(119, objtostring, &sq_objtostring) \
    X(120, objtobool, &sq_objtobool) \
    X(121, objtointeger, &sq_objtointeger) \
    X(122, objtofloat, &sq_objtofloat) \
    X(123, objtouserpointer, &sq_objtouserpointer) \
    X(124, getobjtypetag, &sq_getobjtypetag) \
    X(125, collectgarbage, &sq_collectgarbage) \
    X(126, resurrectunreachable, &sq_resurrectunreachable) \
    X(127, writeclosure, &sq_writeclosure) \
    X(128, readclosure, &sq_readclosure) \
    X(129, malloc, &sq_malloc) \
    X(130, realloc, &sq_realloc) \
    X(131, free, &sq_free) \
    X(132, stackinfos, &sq_stackinfos) \
    X(133, setdebughook, &sq_setdebughook) \
    X(134, setnativedebughook, &sq_setnativedebughook)

// Two checks per entry: the field sits (position − 1) pointer widths into the table
// (getclosureinfo at 61 must start 60 × 8 = 480 bytes in where pointers are 8 bytes), and the
// field's type equals the type of the expression that fills it, which for getclosureinfo is
// whichever pointer closureInfoEntry returns.
#define QV_CHECK_ENTRY(position, field, entry) \
    static_assert(offsetof(QvPluginApi, field) == ((position) - 1) * sizeof(void*), \
                  "plug-in API entry " #field " is out of place"); \
    static_assert(std::is_same_v<decltype(QvPluginApi::field), decltype(entry)>, \
                  "plug-in API entry " #field " would point at a function of another type");
// Expands to two static_asserts for each of the 134 entries, 268 checks in all.
QV_PLUGIN_API_ENTRIES(QV_CHECK_ENTRY)
#undef QV_CHECK_ENTRY

static_assert(sizeof(QvPluginApi) == 134 * sizeof(void*), "the plug-in API table has 134 entries");

// A plain assignment, with no cast: the checks above have already proved each field and its entry
// to be of one type.
#define QV_FILL_ENTRY(position, field, entry) api.field = entry;

// The positions 1 to 134 are distinct, and the table holds exactly 134 pointers, so every slot of
// the table is assigned by exactly one entry.
QvPluginApi makeTable()
{
    // Value-initialised, so the table starts with every pointer null before the entries are
    // written.
    QvPluginApi api{};
    // Assigns the fields in position order, one statement per entry.
    QV_PLUGIN_API_ENTRIES(QV_FILL_ENTRY)
    return api;
}

#undef QV_FILL_ENTRY

} // namespace

// The function-local static is built once, on the first call, with initialisation that the
// language makes thread-safe; each caller gets a reference to that one table, which stays valid
// until the program ends.
const QvPluginApi& pluginApi()
{
    static const QvPluginApi table = makeTable();
    return table;
}

} // namespace Quorvantis
