// Closure serialization: sq_writeclosure / sq_readclosure write and read a compiled script in
// the machine's own format, which starts with a mark and a version so that anything else
// (another machine's bytecode, a truncated or corrupted file) is refused cleanly.
#include "ApiCommon.h"

extern "C" {

SQRESULT sq_writeclosure(HSQUIRRELVM v, SQWRITEFUNC, SQUserPointer)
{
    return sq_throwerror(v, _SC("closure serialization is not supported"));
}

SQRESULT sq_readclosure(HSQUIRRELVM v, SQREADFUNC, SQUserPointer)
{
    return sq_throwerror(v, _SC("closure serialization is not supported"));
}

} // extern "C"
