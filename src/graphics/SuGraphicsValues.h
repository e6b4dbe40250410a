// The script value conventions of the drawing methods: colours (arrays, alpha first), point
// colours (one integer, 0xRRGGBBAA), placements, rectangles, rotations, points, textured
// points, blend modes, effects and images. Each reader takes the value at idx and returns
// false for any other shape; the methods then answer false (or null) instead of throwing.
#pragma once

#include <sqdirect.h>
#include <squirrel.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Geometry2d.h"
#include "graphics/IEffect2d.h"
#include "graphics/IShader.h"
#include "script/ScriptError.h"
#include "script/ScriptValue.h"

namespace Quorvantis {

class SuFont;
class SuImage;

// True when argument idx was left out (beyond the call's arguments) or passed as null: the
// caller then uses the default.
inline bool isDefaultArgument(HSQUIRRELVM v, SQInteger idx, SQInteger nargs)
{
    return idx > nargs + 1 || sq_gettype(v, idx) == OT_NULL;
}

// A number as an integer (floats truncated toward zero); false for any other type.
bool readInteger(HSQUIRRELVM v, SQInteger idx, int64_t& out);
// [a] (white at alpha a), [r, g, b] (opaque) or [a, r, g, b]; each element's low 8 bits.
bool readColor(HSQUIRRELVM v, SQInteger idx, QvGraphics::Color& out);
// [x, y] (a position) or [x1, y1, x2, y2] (a rectangle to stretch onto).
bool readPlacement(HSQUIRRELVM v, SQInteger idx, QvGraphics::Placement& out);
// [x1, y1, x2, y2]; with `atLeast`, longer arrays are accepted and their extra elements ignored.
bool readRect(HSQUIRRELVM v, SQInteger idx, QvGraphics::Rect& out, bool atLeast = false);
// [angle] (pivot 0, 0) or [angle, cx, cy]; the angle in radians.
bool readRotation(HSQUIRRELVM v, SQInteger idx, QvGraphics::Rotation& out);
// [x, y, r] or longer.
bool readCircle(HSQUIRRELVM v, SQInteger idx, int32_t out[3]);
// An array of [x, y] (white) or [x, y, 0xRRGGBBAA] points.
bool readPoints(HSQUIRRELVM v, SQInteger idx, std::vector<QvGraphics::Point2d>& out);
// An array of [x, y, u, v] (white) or [x, y, u, v, 0xRRGGBBAA] points.
bool readTexturedPoints(HSQUIRRELVM v, SQInteger idx, std::vector<QvGraphics::TexturedPoint>& out);
// An integer naming one of the blend modes NONE to ALPHACOPY.
bool readBlend(HSQUIRRELVM v, SQInteger idx, int& out);
// An instance of a Graphics.Effect2D class, or null for none.
bool readEffect(HSQUIRRELVM v, SQInteger idx, std::shared_ptr<QvGraphics::IEffect2d>& out);
// The wrapper of a Canvas, Image or Video instance (or of a script class derived from one).
SuImage* readImage(HSQUIRRELVM v, SQInteger idx);

// The same readers for a value where it lies in the running call's frame, for the drawing
// methods called once per sprite: the frame is read once, not once per value.
inline bool isDefaultArgument(const Script::CallFrame& frame, SQInteger idx)
{
    return idx > frame.top() || frame.at(idx)._type == OT_NULL;
}
// The colour, placement and rectangle readers are here in full: a sprite, a rectangle or a
// text reads one or two of them per call, and the call would cost as much as the reading.
namespace ValueDetail {

// A number held in a value as an integer (floats truncated toward zero).
inline bool integerOf(const SQObject& o, int64_t& out)
{
    if (o._type == OT_INTEGER) [[likely]] {
        out = o._unVal.nInteger;
        return true;
    }
    if (o._type == OT_FLOAT) {
        out = Script::truncateFloat(o._unVal.fFloat);
        return true;
    }
    return false;
}

// Reads `count` integers from the elements `e` into out.
inline bool integersOf(const SQObject* e, SQInteger count, int64_t* out)
{
    for (SQInteger i = 0; i < count; ++i)
        if (!integerOf(e[i], out[i]))
            return false;
    return true;
}

inline int32_t narrow(int64_t value)
{
    return static_cast<int32_t>(value);
}

// The wrapper of an instance of class A or B (or of a script class derived from one), as
// their common base, found by one tag compare where it lies; null for anything else, which then
// goes through the binding layer's base lookup (other subclasses, and classes tagged by other
// code). A and B need only be complete where this is used.
template<class Base, class A, class B>
inline Base* knownInstance(const SQObject& o)
{
    SQUserPointer tag = nullptr;
    void* up = sq_directinstance(&o, &tag);
    if (!up)
        return nullptr;
    if (tag == Script::typeOf<A>())
        return static_cast<A*>(up);
    if (tag == Script::typeOf<B>())
        return static_cast<B*>(up);
    return nullptr;
}

} // namespace ValueDetail

namespace ValueDetail {
// The integers of an array of at most four numbers, and their count; -1 for anything else.
inline SQInteger shortIntegerArray(const SQObject& o, int64_t (&out)[4])
{
    const SQObject* values;
    const SQInteger n = sq_directarray(&o, &values);
    return n >= 0 && n <= 4 && integersOf(values, n, out) ? n : -1;
}
} // namespace ValueDetail

inline bool readColorAt(const SQObject& o, QvGraphics::Color& out)
{
    int64_t e[4];
    switch (ValueDetail::shortIntegerArray(o, e)) {
    case 1:
        out = QvGraphics::makeColor(uint8_t(e[0]), 0xFF, 0xFF, 0xFF);
        return true;
    case 3:
        out = QvGraphics::makeColor(0xFF, uint8_t(e[0]), uint8_t(e[1]), uint8_t(e[2]));
        return true;
    case 4:
        out = QvGraphics::makeColor(uint8_t(e[0]), uint8_t(e[1]), uint8_t(e[2]), uint8_t(e[3]));
        return true;
    default:
        return false;
    }
}

inline bool readPlacementAt(const SQObject& o, QvGraphics::Placement& out)
{
    using ValueDetail::narrow;
    int64_t e[4];
    switch (ValueDetail::shortIntegerArray(o, e)) {
    case 2:
        out = {QvGraphics::Placement::POSITION, narrow(e[0]), narrow(e[1]), 0, 0};
        return true;
    case 4:
        out = {QvGraphics::Placement::STRETCH, narrow(e[0]), narrow(e[1]), narrow(e[2]), narrow(e[3])};
        return true;
    default:
        return false;
    }
}

inline bool readRectAt(const SQObject& o, QvGraphics::Rect& out, bool atLeast = false)
{
    using namespace ValueDetail;
    const SQObject* values;
    const SQInteger n = sq_directarray(&o, &values);
    int64_t e[4];
    if (!(n == 4 || (atLeast && n > 4)) || !integersOf(values, 4, e))
        return false;
    out = {narrow(e[0]), narrow(e[1]), narrow(e[2]), narrow(e[3])};
    return true;
}

bool readRotationAt(const SQObject& o, QvGraphics::Rotation& out);
bool readBlendAt(const SQObject& o, int& out);
// These three may look the value up through the machine, which refreshes the frame.
bool readEffect(Script::CallFrame& frame, SQInteger idx, std::shared_ptr<QvGraphics::IEffect2d>& out);
// The wrapper of an Image, Canvas or Video instance, or of a Font or FontG one (or of a script
// class derived from one), through the binding layer's base lookup; callers try
// ValueDetail::knownInstance first, which finds the common classes by their tags.
SuImage* lookUpImage(Script::CallFrame& frame, SQInteger idx);
SuFont* lookUpFont(Script::CallFrame& frame, SQInteger idx);

// [x, y, z]: exactly three numbers.
bool readVector3(HSQUIRRELVM v, SQInteger idx, QvGraphics::Vector3& out);
// [x, y, z] as three floats.
void pushVector3(HSQUIRRELVM v, const QvGraphics::Vector3& value);
// [a, r, g, b] as four integers.
void pushColor(HSQUIRRELVM v, QvGraphics::Color color);

// The body of a raw vector setter taking ([x, y, z]) or (x, y, z): pushes what `set` returns,
// or false for an array that is not three numbers; any other argument list is "wrong number
// of parameters".
template<class F>
SQInteger vectorSetter(HSQUIRRELVM v, F&& set)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    QvGraphics::Vector3 value{};
    bool valid = false;
    if (nargs == 1) {
        valid = readVector3(v, 2, value);
    } else if (nargs == 3) {
        if (!Script::get<float>(v, 2, value.x) || !Script::get<float>(v, 3, value.y) ||
            !Script::get<float>(v, 4, value.z))
            return Script::throwWrongParameters(v);
        valid = true;
    } else {
        return Script::throwWrongParameters(v);
    }
    sq_pushbool(v, valid && set(value) ? SQTrue : SQFalse);
    return 1;
}

// The colour of a point: 0xRRGGBBAA as the runtime's 0xAARRGGBB.
inline QvGraphics::Color pointColor(int64_t rgba)
{
    const auto c = static_cast<uint32_t>(rgba);
    return (c >> 8) | (c << 24);
}

} // namespace Quorvantis
