// Math.Bezier: the allocator reads the points itself, so that a malformed point is "wrong
// number of parameters" while too few points is "failed create instance".
#include "script/ScBezier.h"

#include <vector>

namespace Quorvantis {

namespace {

// Element `index` of the array at idx as a float; false if absent or not a number.
bool readCoordinate(HSQUIRRELVM v, SQInteger idx, SQInteger index, float& out)
{
    sq_pushinteger(v, index);
    if (SQ_FAILED(sq_rawget(v, idx)))
        return false;
    const SQObjectType type = sq_gettype(v, -1);
    const bool ok = (type == OT_INTEGER || type == OT_FLOAT) && Script::get<float>(v, -1, out);
    sq_poptop(v);
    return ok;
}

// Each point is an array whose elements 0 and 1 are numbers; false at the first that is not.
bool readPoints(HSQUIRRELVM v, SQInteger idx, std::vector<Bezier::Point>& points)
{
    const SQInteger count = sq_getsize(v, idx);
    points.reserve(static_cast<size_t>(count));
    for (SQInteger i = 0; i < count; ++i) {
        sq_pushinteger(v, i);
        if (SQ_FAILED(sq_rawget(v, idx)))
            return false;
        const SQInteger element = sq_gettop(v);
        Bezier::Point point;
        const bool ok = sq_gettype(v, element) == OT_ARRAY && readCoordinate(v, element, 0, point.x) &&
                        readCoordinate(v, element, 1, point.y);
        sq_poptop(v);
        if (!ok)
            return false;
        points.push_back(point);
    }
    return true;
}

// Reached only after the pattern "a" matched.
SQInteger construct(HSQUIRRELVM v, SQInteger)
{
    if (!Script::canConstruct(v, 1, Script::typeOf<ScBezier>()))
        return Script::throwFailedCreateInstance(v);
    std::vector<Bezier::Point> points;
    if (!readPoints(v, 2, points))
        return Script::throwWrongParameters(v);
    std::optional<Bezier> bezier = Bezier::create(std::move(points));
    if (!bezier)
        return Script::throwFailedCreateInstance(v);
    Script::adoptInstance(v, 1, Script::typeOf<ScBezier>(), new ScBezier(std::move(*bezier)));
    return 0;
}

const Script::Member kMembers[] = {
    {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, "a", -1,
     Script::typeOf<ScBezier>()},
    Script::method<&ScBezier::get>("get"),
};

const Script::ClassSpec kClass = Script::classSpec<ScBezier>("Bezier", kMembers);

} // namespace

SQInteger ScBezier::get(HSQUIRRELVM v)
{
    if (sq_gettop(v) < 2)
        return Script::throwWrongParameters(v);
    float t = 0;
    if (!Script::get<float>(v, 2, t))
        return Script::throwWrongArgument(v, 1);
    const Bezier::Point point = m_bezier.get(t);
    Script::pushArray(v, {point.x, point.y});
    return 1;
}

const Script::ClassSpec& ScBezier::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
