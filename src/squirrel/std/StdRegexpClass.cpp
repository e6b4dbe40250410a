// The regexp class: a compiled pattern held by the instance, with search, match, capture and
// subexpcount over script strings (which may hold NULs).
#include "StdRegexpClass.h"

#include "StdUtil.h"
#include "sqstdstring.h"

namespace QvSqStd {

namespace {

SQUserPointer regexpTag() { return reinterpret_cast<SQUserPointer>(&regexpTag); }

SQInteger releaseRex(SQUserPointer p, SQInteger)
{
    sqstd_rex_free(static_cast<SQRex*>(p));
    return 1;
}

SQRESULT getRex(HSQUIRRELVM v, SQRex** rex)
{
    SQUserPointer up = nullptr;
    if (SQ_FAILED(sq_getinstanceup(v, 1, &up, regexpTag())) || !up)
        return sq_throwerror(v, _SC("invalid type tag"));
    *rex = static_cast<SQRex*>(up);
    return SQ_OK;
}

void pushMatch(HSQUIRRELVM v, SQInteger begin, SQInteger end)
{
    sq_newtable(v);
    sq_pushstring(v, _SC("begin"), -1);
    sq_pushinteger(v, begin);
    sq_rawset(v, -3);
    sq_pushstring(v, _SC("end"), -1);
    sq_pushinteger(v, end);
    sq_rawset(v, -3);
}

// The search of search/capture in the subject from the start index; false (the method
// returns null) when the start is outside the subject or nothing matches.
bool searchSubject(HSQUIRRELVM v, SQRex* rex, Text* t, const SQChar** b, const SQChar** e)
{
    *t = textArg(v, 2);
    SQInteger start = sq_gettop(v) > 2 ? integerArg(v, 3) : 0;
    return start >= 0 && start <= t->len && sqstd_rex_searchrange(rex, t->s + start, t->s + t->len, b, e);
}

SQInteger rexConstructor(HSQUIRRELVM v)
{
    const SQChar* pattern = nullptr;
    sq_getstring(v, 2, &pattern);
    const SQChar* error = nullptr;
    SQRex* rex = sqstd_rex_compile(pattern, &error);
    if (!rex)
        return sq_throwerror(v, error ? error : _SC("invalid pattern"));
    // Calling the constructor again on a made regexp replaces its pattern.
    SQUserPointer old = nullptr;
    if (sq_getreleasehook(v, 1) != releaseRex || SQ_FAILED(sq_getinstanceup(v, 1, &old, nullptr)))
        old = nullptr;
    if (SQ_FAILED(sq_setinstanceup(v, 1, rex))) {
        sqstd_rex_free(rex);
        return sq_throwerror(v, _SC("invalid pattern"));
    }
    sq_setreleasehook(v, 1, releaseRex);
    sqstd_rex_free(static_cast<SQRex*>(old));
    return 0;
}

SQInteger rexSearch(HSQUIRRELVM v)
{
    SQRex* rex;
    if (SQ_FAILED(getRex(v, &rex)))
        return SQ_ERROR;
    Text t;
    const SQChar *b, *e;
    if (!searchSubject(v, rex, &t, &b, &e))
        return 0;
    pushMatch(v, b - t.s, e - t.s);
    return 1;
}

SQInteger rexCapture(HSQUIRRELVM v)
{
    SQRex* rex;
    if (SQ_FAILED(getRex(v, &rex)))
        return SQ_ERROR;
    Text t;
    const SQChar *b, *e;
    if (!searchSubject(v, rex, &t, &b, &e))
        return 0;
    SQInteger n = sqstd_rex_getsubexpcount(rex);
    sq_newarray(v, 0);
    for (SQInteger i = 0; i < n; ++i) {
        SQRexMatch m;
        sqstd_rex_getsubexp(rex, i, &m);
        if (m.begin && m.len > 0)
            pushMatch(v, m.begin - t.s, m.begin - t.s + m.len);
        else
            pushMatch(v, 0, 0); // an empty or unused capture, as it has always been reported
        sq_arrayappend(v, -2);
    }
    return 1;
}

SQInteger rexMatch(HSQUIRRELVM v)
{
    SQRex* rex;
    if (SQ_FAILED(getRex(v, &rex)))
        return SQ_ERROR;
    Text t = textArg(v, 2);
    // The subject may hold NULs: match over its full length.
    sq_pushbool(v, rexMatchRange(rex, t.s, t.s + t.len));
    return 1;
}

SQInteger rexSubexpcount(HSQUIRRELVM v)
{
    SQRex* rex;
    if (SQ_FAILED(getRex(v, &rex)))
        return SQ_ERROR;
    sq_pushinteger(v, sqstd_rex_getsubexpcount(rex));
    return 1;
}

SQInteger rexTypeof(HSQUIRRELVM v)
{
    sq_pushstring(v, _SC("regexp"), -1);
    return 1;
}

const StdFunction rexMethods[] = {
    {_SC("constructor"), rexConstructor, 2, _SC("xs")},
    {_SC("search"), rexSearch, -2, _SC("xsn")},
    {_SC("match"), rexMatch, 2, _SC("xs")},
    {_SC("capture"), rexCapture, -2, _SC("xsn")},
    {_SC("subexpcount"), rexSubexpcount, 1, _SC("x")},
    {_SC("_typeof"), rexTypeof, 1, _SC("x")},
};


} // namespace

void registerRegexpClass(HSQUIRRELVM v, SQInteger table)
{
    sq_pushstring(v, _SC("regexp"), -1);
    sq_newclass(v, SQFalse);
    sq_settypetag(v, -1, regexpTag());
    registerFunctions(v, -1, rexMethods, sizeof(rexMethods) / sizeof(rexMethods[0]));
    sq_newslot(v, table, SQFalse);
}

} // namespace QvSqStd
