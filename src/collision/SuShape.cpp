// What the shape wrappers share on the script side: recognising a shape argument by its type
// tag, and the constructor argument forms (plain numbers or arrays of them, converted like
// every integer argument of the binding layer).
#include "collision/SuShape.h"

#include "collision/ScCircle.h"
#include "collision/ScLine.h"
#include "collision/ScPoint.h"
#include "collision/ScRectangle.h"
#include "script/Binding.h"

namespace Quorvantis {

namespace {

// The array element `index` of the array at idx, as an integer.
bool readElement(HSQUIRRELVM v, SQInteger array, SQInteger index, int32_t& out)
{
    sq_pushinteger(v, index);
    if (SQ_FAILED(sq_rawget(v, array)))
        return false;
    const bool ok = Script::Value<int32_t>::get(v, -1, out);
    sq_pop(v, 1);
    return ok;
}

} // namespace

SuShape* shapeArgument(HSQUIRRELVM v, SQInteger idx)
{
    if (sq_gettype(v, idx) != OT_INSTANCE)
        return nullptr;
    SQUserPointer tag = nullptr;
    SQUserPointer up = nullptr;
    sq_gettypetag(v, idx, &tag);
    // The tag is the class's own, so the user pointer is that wrapper (null while the
    // instance's constructor has not run).
    if (tag == Script::typeOf<ScPoint>() || tag == Script::typeOf<ScLine>() ||
        tag == Script::typeOf<ScCircle>() || tag == Script::typeOf<ScRectangle>()) {
        if (SQ_FAILED(sq_getinstanceup(v, idx, &up, nullptr)) || !up)
            return nullptr;
        if (tag == Script::typeOf<ScPoint>())
            return static_cast<ScPoint*>(up);
        if (tag == Script::typeOf<ScLine>())
            return static_cast<ScLine*>(up);
        if (tag == Script::typeOf<ScCircle>())
            return static_cast<ScCircle*>(up);
        return static_cast<ScRectangle*>(up);
    }
    // Script classes derived from a shape class carry no tag of their own.
    return Script::instanceAs<SuShape>(v, idx);
}

bool readShapeArguments(HSQUIRRELVM v, SQInteger nargs,
                        std::initializer_list<std::initializer_list<int>> forms, int32_t* out)
{
    for (const auto& form : forms) {
        if (static_cast<SQInteger>(form.size()) != nargs)
            continue;
        SQInteger idx = 2;
        for (const int count : form) {
            if (count == 1) {
                if (!Script::Value<int32_t>::get(v, idx, *out++))
                    return false;
            } else {
                if (sq_gettype(v, idx) != OT_ARRAY || sq_getsize(v, idx) < count)
                    return false;
                for (int i = 0; i < count; ++i)
                    if (!readElement(v, idx, i, *out++))
                        return false;
            }
            ++idx;
        }
        return true;
    }
    return false;
}

} // namespace Quorvantis
