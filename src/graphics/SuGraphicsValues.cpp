// Readers of the drawing methods' script values. Array elements are read raw (where they lie,
// or one at a time with rawget), so no reader calls back into scripts (no metamethods, no
// delegates).
#include "graphics/SuGraphicsValues.h"

#include "graphics/ScCanvas.h"
#include "graphics/ScImage.h"
#include "graphics/SuEffect2d.h"
#include "graphics/SuFont.h"
#include "script/ScriptValue.h"

#include <sqdirect.h>

namespace Quorvantis {

namespace {

// The value at stack index idx (counted from the top when negative) where it lies, valid
// until the stack changes; null outside the running call's values.
const SQObject* slotAt(HSQUIRRELVM v, SQInteger idx)
{
    const SQObject* values = nullptr;
    const SQInteger count = sq_directframe(v, &values);
    if (idx < 0)
        idx += count + 1;
    return idx >= 1 && idx <= count ? values + (idx - 1) : nullptr;
}

// The elements of the array at idx where they lie and their number; -1 (and null) when the
// value is not an array.
SQInteger arrayAt(HSQUIRRELVM v, SQInteger idx, const SQObject*& values)
{
    values = nullptr;
    const SQObject* o = slotAt(v, idx);
    return o ? sq_directarray(o, &values) : -1;
}

// The number of elements of the array at idx; -1 when the value is not an array.
SQInteger arraySize(HSQUIRRELVM v, SQInteger idx)
{
    const SQObject* values;
    return arrayAt(v, idx, values);
}

SQInteger absolute(HSQUIRRELVM v, SQInteger idx)
{
    return idx < 0 ? sq_gettop(v) + idx + 1 : idx;
}

using ValueDetail::integerOf;
using ValueDetail::integersOf;
using ValueDetail::narrow;

bool floatOf(const HSQOBJECT& o, float& out)
{
    if (o._type == OT_FLOAT) {
        out = static_cast<float>(o._unVal.fFloat);
        return true;
    }
    if (o._type == OT_INTEGER) {
        out = static_cast<float>(o._unVal.nInteger);
        return true;
    }
    return false;
}

// Pushes elements first .. first + count - 1 of the array at idx; the caller pops them. Drawing
// methods read several small arrays per call, so each element costs only a push and a get.
void pushElements(HSQUIRRELVM v, SQInteger idx, SQInteger first, SQInteger count)
{
    idx = absolute(v, idx);
    for (SQInteger i = first; i < first + count; ++i) {
        sq_pushinteger(v, i);
        sq_rawget(v, idx);
    }
}

// The stack object `count` - i places below the top: element i of what pushElements pushed.
HSQOBJECT pushed(HSQUIRRELVM v, SQInteger count, SQInteger i)
{
    HSQOBJECT o;
    sq_getstackobj(v, i - count, &o);
    return o;
}

// The first `count` elements of the array at idx where they lie (valid until the stack
// changes); null when the value is not an array of at least `count` elements. A draw call
// reads several small arrays, so their elements are not pushed one by one.
const SQObject* elementsAt(HSQUIRRELVM v, SQInteger idx, SQInteger count)
{
    const SQObject* values;
    return arrayAt(v, idx, values) >= count ? values : nullptr;
}

// Reads `count` integers from the array at idx into out.
bool integersAt(HSQUIRRELVM v, SQInteger idx, SQInteger count, int64_t* out)
{
    const SQObject* e = elementsAt(v, idx, count);
    return e && integersOf(e, count, out);
}

// Reads every element of the array at idx as an array, through `one` (called with the
// element on top of the stack).
template<class T, class F>
bool readList(HSQUIRRELVM v, SQInteger idx, std::vector<T>& out, F&& one)
{
    const SQInteger n = arraySize(v, idx);
    if (n < 0)
        return false;
    idx = absolute(v, idx);
    out.resize(static_cast<size_t>(n));
    for (SQInteger i = 0; i < n; ++i) {
        pushElements(v, idx, i, 1);
        const bool ok = one(sq_gettop(v), out[static_cast<size_t>(i)]);
        sq_poptop(v);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool readInteger(HSQUIRRELVM v, SQInteger idx, int64_t& out)
{
    const SQObject* o = slotAt(v, idx);
    return o && integerOf(*o, out);
}

bool readVector3(HSQUIRRELVM v, SQInteger idx, QvGraphics::Vector3& out)
{
    if (arraySize(v, idx) != 3)
        return false;
    const SQObject* e = elementsAt(v, idx, 3);
    QvGraphics::Vector3 value{};
    const bool ok = e && floatOf(e[0], value.x) && floatOf(e[1], value.y) && floatOf(e[2], value.z);
    if (ok)
        out = value;
    return ok;
}

void pushVector3(HSQUIRRELVM v, const QvGraphics::Vector3& value)
{
    Script::pushArray(v, {value.x, value.y, value.z});
}

void pushColor(HSQUIRRELVM v, QvGraphics::Color color)
{
    Script::pushArray(v, {QvGraphics::colorA(color), QvGraphics::colorR(color), QvGraphics::colorG(color),
                          QvGraphics::colorB(color)});
}

bool readColor(HSQUIRRELVM v, SQInteger idx, QvGraphics::Color& out)
{
    const SQObject* o = slotAt(v, idx);
    return o && readColorAt(*o, out);
}

bool readPlacement(HSQUIRRELVM v, SQInteger idx, QvGraphics::Placement& out)
{
    const SQObject* o = slotAt(v, idx);
    return o && readPlacementAt(*o, out);
}

bool readRect(HSQUIRRELVM v, SQInteger idx, QvGraphics::Rect& out, bool atLeast)
{
    const SQObject* o = slotAt(v, idx);
    return o && readRectAt(*o, out, atLeast);
}

bool readRotationAt(const SQObject& o, QvGraphics::Rotation& out)
{
    const SQObject* e;
    const SQInteger n = sq_directarray(&o, &e);
    if (n != 1 && n != 3)
        return false;
    float angle = 0;
    int64_t pivot[2] = {0, 0};
    bool ok = floatOf(e[0], angle);
    for (SQInteger i = 1; i < n && ok; ++i)
        ok = integerOf(e[i], pivot[i - 1]);
    out = {angle, narrow(pivot[0]), narrow(pivot[1])};
    return ok;
}

bool readRotation(HSQUIRRELVM v, SQInteger idx, QvGraphics::Rotation& out)
{
    const SQObject* o = slotAt(v, idx);
    return o && readRotationAt(*o, out);
}

bool readCircle(HSQUIRRELVM v, SQInteger idx, int32_t out[3])
{
    int64_t e[3];
    if (arraySize(v, idx) < 3 || !integersAt(v, idx, 3, e))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = narrow(e[i]);
    return true;
}

bool readPoints(HSQUIRRELVM v, SQInteger idx, std::vector<QvGraphics::Point2d>& out)
{
    return readList(v, idx, out, [v](SQInteger at, QvGraphics::Point2d& p) {
        const SQInteger n = arraySize(v, at);
        int64_t e[3] = {0, 0, 0};
        if ((n != 2 && n != 3) || !integersAt(v, at, n, e))
            return false;
        p = {float(e[0]), float(e[1]), 0.0f, n == 3 ? pointColor(e[2]) : 0xFFFFFFFF};
        return true;
    });
}

bool readTexturedPoints(HSQUIRRELVM v, SQInteger idx, std::vector<QvGraphics::TexturedPoint>& out)
{
    return readList(v, idx, out, [v](SQInteger at, QvGraphics::TexturedPoint& p) {
        const SQInteger n = arraySize(v, at);
        if (n != 4 && n != 5)
            return false;
        int64_t x = 0, y = 0, c = 0;
        float u = 0, w = 0;
        pushElements(v, at, 0, n);
        const bool ok = integerOf(pushed(v, n, 0), x) && integerOf(pushed(v, n, 1), y) &&
                        floatOf(pushed(v, n, 2), u) && floatOf(pushed(v, n, 3), w) &&
                        (n == 4 || integerOf(pushed(v, n, 4), c));
        sq_pop(v, n);
        p = {float(x), float(y), 0.0f, n == 5 ? pointColor(c) : 0xFFFFFFFF, u, w};
        return ok;
    });
}

bool readBlendAt(const SQObject& o, int& out)
{
    if (sq_directtype(&o) != OT_INTEGER)
        return false;
    const SQInteger n = sq_directinteger(&o);
    if (n < QvGraphics::NONE || n > QvGraphics::ALPHACOPY)
        return false;
    out = static_cast<int>(n);
    return true;
}

bool readBlend(HSQUIRRELVM v, SQInteger idx, int& out)
{
    const SQObject* o = slotAt(v, idx);
    return o && readBlendAt(*o, out);
}

bool readEffect(HSQUIRRELVM v, SQInteger idx, std::shared_ptr<QvGraphics::IEffect2d>& out)
{
    if (sq_gettype(v, idx) == OT_NULL) {
        out.reset();
        return true;
    }
    const SuEffect2d* effect = Script::instanceAs<SuEffect2d>(v, idx);
    if (!effect)
        return false;
    out = effect->getEffect();
    return true;
}

SuImage* readImage(HSQUIRRELVM v, SQInteger idx)
{
    const SQObject* o = slotAt(v, idx);
    if (!o || sq_directtype(o) != OT_INSTANCE)
        return nullptr;
    // Images and canvases by their tags; videos go through the base lookup.
    if (SuImage* image = ValueDetail::knownInstance<SuImage, ScImage, ScCanvas>(*o))
        return image;
    return Script::instanceAs<SuImage>(v, idx);
}

bool readEffect(Script::CallFrame& frame, SQInteger idx, std::shared_ptr<QvGraphics::IEffect2d>& out)
{
    if (frame.at(idx)._type == OT_NULL) {
        out.reset();
        return true;
    }
    const bool ok = readEffect(frame.vm(), idx, out);
    frame.refresh();
    return ok;
}

namespace {
// An argument's wrapper as Base through the binding layer's base lookup, which may move the
// stack, so the frame is refreshed.
template<class Base>
Base* lookUpWrapper(Script::CallFrame& frame, SQInteger idx)
{
    if (frame.at(idx)._type != OT_INSTANCE)
        return nullptr;
    Base* found = Script::instanceAs<Base>(frame.vm(), idx);
    frame.refresh();
    return found;
}
} // namespace

SuImage* lookUpImage(Script::CallFrame& frame, SQInteger idx)
{
    return lookUpWrapper<SuImage>(frame, idx);
}

SuFont* lookUpFont(Script::CallFrame& frame, SQInteger idx)
{
    return lookUpWrapper<SuFont>(frame, idx);
}

} // namespace Quorvantis
