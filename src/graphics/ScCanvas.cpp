// Graphics.Canvas: construction, clearing and the drawing methods. Each method reads its
// arguments with the value readers (optional arguments may be left out or passed as null),
// calls one canvas or composite-drawing operation and returns its result.
#include "graphics/ScCanvas.h"

#include "graphics/CompositeDrawing.h"
#include "graphics/Graphics.h"
#include "graphics/ScCamera.h"
#include "graphics/ScFont.h"
#include "graphics/ScFontG.h"
#include "graphics/ScImage.h"
#include "graphics/ScTransform2D.h"
#include "graphics/ScWorld.h"
#include "graphics/SuFont.h"
#include "graphics/SuGraphicsValues.h"
#include "script/ScriptString.h"

#include <sqdirect.h>

#include <string_view>
#include <vector>

namespace Quorvantis {

using namespace QvGraphics;

namespace {

// The colour used whenever a drawing method's colour argument is left out.
constexpr Color kWhite = 0xFFFFFFFF;
// The default second colour of drawText.
constexpr Color kOpaqueBlack = 0xFF000000;
// No effect and no turn, held here so the per-sprite calls pass references instead of making
// (and destroying) a temporary each time.
const ICanvas::Effect kNoEffect;
// The rotation given to the three-argument drawImage fast path.
constexpr Rotation kUnturned{};

// Colour, blend and effect: the trailing optional arguments every drawing method shares.
struct Style {
    // Each field keeps its default when its argument is absent or null.
    Color color = kWhite;
    int blend = NORMAL;
    ICanvas::Effect effect;
};

// Reads the colour at idx, the blend at idx + 1 and, with `effect`, the effect at idx + 2.
bool readStyle(HSQUIRRELVM v, SQInteger nargs, SQInteger idx, Style& out, bool effect)
{
    // Each of the three arguments may be defaulted on its own. One that is present but malformed
    // fails the whole read, and the short-circuit stops there. Fields read before the failure stay
    // written in out. For example, (colour, null) keeps NORMAL as the blend.
    return (isDefaultArgument(v, idx, nargs) || readColor(v, idx, out.color)) &&
           (isDefaultArgument(v, idx + 1, nargs) || readBlend(v, idx + 1, out.blend)) &&
           (!effect || isDefaultArgument(v, idx + 2, nargs) || readEffect(v, idx + 2, out.effect));
}

// The same from the running call's frame (drawImage and drawRectangle, called per sprite);
// the colour and blend alone need no Style.
inline bool readColorBlend(const Script::CallFrame& frame, SQInteger idx, Color& color, int& blend)
{
    // Reads directly from the frame's argument objects without going through stack lookups.
    return (isDefaultArgument(frame, idx) || readColorAt(frame.at(idx), color)) &&
           (isDefaultArgument(frame, idx + 1) || readBlendAt(frame.at(idx + 1), blend));
}

bool readStyle(Script::CallFrame& frame, SQInteger idx, Style& out, bool effect)
{
    // The colour sits at idx, the blend at idx + 1 and, when asked for, the effect at idx + 2.
    return readColorBlend(frame, idx, out.color, out.blend) &&
           (!effect || isDefaultArgument(frame, idx + 2) || readEffect(frame, idx + 2, out.effect));
}

// The image and its whole-image source rectangle.
const IImage* readImageArgument(HSQUIRRELVM v, SQInteger idx)
{
    // Null when the argument is not an image instance, which every caller treats as failure.
    const SuImage* wrapper = readImage(v, idx);
    return wrapper ? wrapper->getImage().get() : nullptr;
}

bool readSource(HSQUIRRELVM v, SQInteger nargs, SQInteger idx, const IImage& image, Rect& out)
{
    // An absent or null source means the whole image, as ICanvas::wholeImage defines it.
    if (isDefaultArgument(v, idx, nargs)) {
        out = ICanvas::wholeImage(&image);
        return true;
    }
    return readRect(v, idx, out);
}

// A defaulted rotation leaves out untouched.
bool readOptionalRotation(HSQUIRRELVM v, SQInteger nargs, SQInteger idx, Rotation& out)
{
    return isDefaultArgument(v, idx, nargs) || readRotation(v, idx, out);
}

// Always returns 1: the boolean is the script call's only result.
SQInteger result(HSQUIRRELVM v, bool value)
{
    sq_directpushbool(v, value ? SQTrue : SQFalse);
    return 1;
}

// The image and font arguments of the per-sprite and per-text calls: an image, a canvas, a font
// by one tag compare here, anything else through the binding layer's lookup.
inline const SuImage* imageAt(Script::CallFrame& frame, SQInteger idx)
{
    // The known-instance check covers plain images and canvases by tag. Any other type falls back
    // to the general lookup.
    if (const SuImage* known = ValueDetail::knownInstance<SuImage, ScImage, ScCanvas>(frame.at(idx)))
        return known;
    return lookUpImage(frame, idx);
}

inline const SuFont* fontAt(Script::CallFrame& frame, SQInteger idx)
{
    // Font and glyph-font instances take the fast path; anything else goes to lookUpFont.
    if (const SuFont* known = ValueDetail::knownInstance<SuFont, ScFont, ScFontG>(frame.at(idx)))
        return known;
    return lookUpFont(frame, idx);
}

// The script receives null when nothing was drawn. Otherwise it gets an array ordered left, top,
// right, bottom. box is not read on the null path, so callers may pass it unfilled.
SQInteger boxResult(HSQUIRRELVM v, bool drawn, const BoundingBox& box)
{
    if (!drawn) {
        sq_pushnull(v);
        return 1;
    }
    Script::pushArray(v, {box.left, box.top, box.right, box.bottom});
    return 1;
}

// Null unless the argument is a Transform2D script instance.
const Transform2D* readTransform(HSQUIRRELVM v, SQInteger idx)
{
    const ScTransform2D* transform = Script::instanceAs<ScTransform2D>(v, idx);
    return transform ? &transform->get() : nullptr;
}

// Point lists are read into these on every call (the main thread is the only caller).
std::vector<Point2d>& points()
{
    // One vector backs every call, so its storage is kept between calls. Its contents are only
    // meaningful until the next drawing call.
    static std::vector<Point2d> list;
    return list;
}
std::vector<TexturedPoint>& texturedPoints()
{
    static std::vector<TexturedPoint> list;
    return list;
}

uint32_t countOf(const auto& list)
{
    // Narrows the size to the 32-bit count that the canvas calls take.
    return static_cast<uint32_t>(list.size());
}

// Canvas() and Canvas(width, height); sizes outside 1 to 65535 cannot be made.
std::unique_ptr<ScCanvas> createScreenSized()
{
    // Gives no instance when there is no graphics context or when the canvas cannot be created.
    auto* context = getContext();
    if (!context)
        return nullptr;
    auto canvas = createCanvas(context->getScreenWidth(), context->getScreenHeight());
    return canvas ? std::make_unique<ScCanvas>(std::move(canvas)) : nullptr;
}

std::unique_ptr<ScCanvas> createSized(int64_t width, int64_t height)
{
    // The range check keeps the narrowing to uint16_t exact. For example, 65535 is accepted, while
    // 0 and 65536 are refused.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return nullptr;
    auto canvas = createCanvas(uint16_t(width), uint16_t(height));
    return canvas ? std::make_unique<ScCanvas>(std::move(canvas)) : nullptr;
}

} // namespace

// The default clear colour is all zero. A colour that is present but malformed answers false and
// leaves the canvas uncleared.
SQInteger ScCanvas::clear(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    Color color = 0x00000000;
    // A null or absent argument keeps the default.
    if (!isDefaultArgument(v, 2, nargs) && !readColor(v, 2, color))
        return result(v, false);
    return result(v, canvas_->clear(color));
}

// frame.top() counts the instance in slot 1 as well. Fewer than 3 means the image or the placement
// is missing, which throws rather than answering false.
SQInteger ScCanvas::drawImage(HSQUIRRELVM v, Script::CallFrame& frame)
{
    const SQInteger top = frame.top();
    if (top < 3)
        return Script::throwWrongParameters(v);
    const SuImage* wrapper = imageAt(frame, 2);
    const IImage* image = wrapper ? wrapper->getImage().get() : nullptr;
    Placement placement;
    // A non-image or a malformed placement answers false without drawing.
    if (!image || !readPlacementAt(frame.at(3), placement))
        return result(v, false);
    // A sprite usually passes only the image and where it goes: the whole image, unrotated, in
    // white, and the canvas knows the whole image's rectangle without asking the image.
    if (top == 3)
        return result(v, canvas_->drawImage(image, placement, kUnturned, kNoEffect, NORMAL, kWhite));
    // An absent or null source chooses the whole-image overload below.
    const bool whole = isDefaultArgument(frame, 4);
    Rect source;
    Rotation rotation;
    Style style;
    // The optional arguments run source (4), rotation (5), colour (6), blend (7) and effect (8). A
    // rotation left out stays unturned.
    if ((!whole && !readRectAt(frame.at(4), source)) ||
        (!isDefaultArgument(frame, 5) && !readRotationAt(frame.at(5), rotation)) || !readStyle(frame, 6, style, true))
        return result(v, false);
    if (whole)
        return result(v, canvas_->drawImage(image, placement, rotation, style.effect, style.blend, style.color));
    return result(v, canvas_->drawImage(image, placement, source, rotation, style.effect, style.blend, style.color));
}

// Draws the image as a fan over its textured points. The arguments run image (2), points (3),
// source (4), colour (5), blend (6) and effect (7).
SQInteger ScCanvas::drawImageEx(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    if (nargs < 2)
        return Script::throwWrongParameters(v);
    const IImage* image = readImageArgument(v, 2);
    auto& list = texturedPoints();
    Rect source;
    Style style;
    // A fan needs at least 3 points, so a list of 2 answers false without reaching the canvas.
    if (!image || !readTexturedPoints(v, 3, list) || list.size() < 3 || !readSource(v, nargs, 4, *image, source) ||
        !readStyle(v, nargs, 5, style, true))
        return result(v, false);
    return result(v, canvas_->drawImageFan(image, list.data(), countOf(list), source, style.effect, style.blend,
                                           style.color));
}

// The arguments run image (2), destination rectangle (3), source (4), rotation (5), colour (6),
// blend (7) and effect (8). Only the image and destination are required.
SQInteger ScCanvas::drawPanel(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    if (nargs < 2)
        return Script::throwWrongParameters(v);
    const IImage* image = readImageArgument(v, 2);
    Rect dest, source;
    Rotation rotation;
    Style style;
    if (!image || !readRect(v, 3, dest) || !readSource(v, nargs, 4, *image, source) ||
        !readOptionalRotation(v, nargs, 5, rotation) || !readStyle(v, nargs, 6, style, true))
        return result(v, false);
    return result(v, QvGraphics::drawPanel(*canvas_, image, dest, source, rotation, style.effect, style.blend,
                                           style.color));
}

// (font, text, pos[, colour[, blend[, subColour]]]); the second colour defaults to opaque black.
SQInteger ScCanvas::drawText(HSQUIRRELVM v, Script::CallFrame& frame)
{
    // A frame top below 4 means the font, the text or the placement is missing.
    if (frame.top() < 4)
        return Script::throwWrongParameters(v);
    const SuFont* font = fontAt(frame, 2);
    // The text is read where it lies: the argument holds it for the whole call.
    const SQChar* chars = nullptr;
    // A negative length marks an argument that is not a string, and the code takes it as failure.
    const SQInteger length = sq_directstring(&frame.at(3), &chars);
    Placement placement;
    Color color = kWhite;
    int blend = NORMAL;
    Color subColor = kOpaqueBlack;
    // Colour and blend sit at 5 and 6 and the second colour at 7. Each may be left out on its own.
    if (!font || length < 0 || !readPlacementAt(frame.at(4), placement) ||
        !readColorBlend(frame, 5, color, blend) ||
        !(isDefaultArgument(frame, 7) || readColorAt(frame.at(7), subColor)))
        return result(v, false);
    // The view borrows the argument's characters for the length of the draw, without copying them.
    return result(v, canvas_->drawText(font->getFont().get(), std::u16string_view(chars, size_t(length)), placement,
                                       kNoEffect, blend, color, subColor));
}

// The arguments run points (2), colour (3) and blend (4); there is no effect argument. Fewer than
// 2 points answers false. shape chooses between drawing a shape and drawing lines.
SQInteger ScCanvas::drawPoints(HSQUIRRELVM v, bool shape)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    if (nargs < 1)
        return Script::throwWrongParameters(v);
    auto& list = points();
    Style style;
    if (!readPoints(v, 2, list) || list.size() < 2 || !readStyle(v, nargs, 3, style, false))
        return result(v, false);
    const uint32_t count = countOf(list);
    return result(v, shape ? canvas_->drawShape(list.data(), count, nullptr, style.blend, style.color)
                           : canvas_->drawLines(list.data(), count, nullptr, style.blend, style.color));
}

// The arguments run a circle (2), a paint integer (3), colour (4) and blend (5).
SQInteger ScCanvas::drawCircle(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    if (nargs < 2)
        return Script::throwWrongParameters(v);
    int32_t circle[3];
    int64_t paint = 0;
    Style style;
    // The paint is type-checked as OT_INTEGER before it is read, so a float paint is refused.
    if (!readCircle(v, 2, circle) || sq_gettype(v, 3) != OT_INTEGER || !readInteger(v, 3, paint) ||
        !readStyle(v, nargs, 4, style, false))
        return result(v, false);
    return result(v, QvGraphics::drawCircle(*canvas_, circle[0], circle[1], circle[2], int(paint), nullptr,
                                            style.blend, style.color));
}

// The arguments run rectangle (2), paint (3), colour (4) and blend (5); there is no effect
// argument.
SQInteger ScCanvas::drawRectangle(HSQUIRRELVM v, Script::CallFrame& frame)
{
    if (frame.top() < 3)
        return Script::throwWrongParameters(v);
    Rect rect;
    Color color = kWhite;
    int blend = NORMAL;
    const SQObject& paint = frame.at(3);
    // The paint's integer is taken straight from the object once its type has been checked.
    if (!readRectAt(frame.at(2), rect, true) || paint._type != OT_INTEGER ||
        !readColorBlend(frame, 4, color, blend))
        return result(v, false);
    return result(v, QvGraphics::drawRectangle(*canvas_, rect.left, rect.top, rect.right, rect.bottom,
                                               int(paint._unVal.nInteger), kNoEffect, blend, color));
}

// Exactly two arguments are accepted: anything else throws, and wrong types answer false.
SQInteger ScCanvas::drawWorld(HSQUIRRELVM v)
{
    if (sq_gettop(v) - 1 != 2)
        return Script::throwWrongParameters(v);
    const ScWorld* world = Script::instanceAs<ScWorld>(v, 2);
    const ScCamera* camera = Script::instanceAs<ScCamera>(v, 3);
    if (!world || !camera)
        return result(v, false);
    return result(v, canvas_->drawWorld(world->getWorld().get(), camera->camera()));
}

// nargs must be at least 7, so every argument from slot 2 through slot 8 has to be on the stack.
// They run image, destination, transform, source, colour, blend and effect, and the optional ones
// may be null. Failures answer null rather than false.
SQInteger ScCanvas::drawImageOrPanelT(HSQUIRRELVM v, bool panel)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    if (nargs < 7)
        return Script::throwWrongParameters(v);
    const IImage* image = readImageArgument(v, 2);
    const Transform2D* transform = readTransform(v, 4);
    Rect dest, source;
    Style style;
    BoundingBox box;
    if (!image || !readRect(v, 3, dest) || !transform || !readStyle(v, nargs, 6, style, true))
        return boxResult(v, false, box);
    // An image's default source is one texel less than the whole image on each far edge.
    if (isDefaultArgument(v, 5, nargs))
        source = panel ? ICanvas::wholeImage(image) : Rect{0, 0, image->getWidth() - 1, image->getHeight() - 1};
    else if (!readRect(v, 5, source))
        return boxResult(v, false, box);
    const bool drawn = panel ? QvGraphics::drawPanelT(*canvas_, image, dest, *transform, source, style.effect,
                                                      style.blend, style.color, box)
                             : QvGraphics::drawImageT(*canvas_, image, dest, *transform, source, style.effect,
                                                      style.blend, style.color, box);
    return boxResult(v, drawn, box);
}

// Needs points (2), transform (3), colour (4) and blend (5) on the stack. A shape needs 3 points
// and lines need 2.
SQInteger ScCanvas::drawPointsT(HSQUIRRELVM v, bool shape)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    if (nargs < 4)
        return Script::throwWrongParameters(v);
    auto& list = points();
    const Transform2D* transform = readTransform(v, 3);
    Style style;
    BoundingBox box;
    if (!readPoints(v, 2, list) || list.size() < (shape ? 3u : 2u) || !transform ||
        !readStyle(v, nargs, 4, style, false))
        return boxResult(v, false, box);
    const uint32_t count = countOf(list);
    const bool drawn = shape ? QvGraphics::drawShapeT(*canvas_, list.data(), count, *transform, nullptr, style.blend,
                                                      style.color, box)
                             : QvGraphics::drawLinesT(*canvas_, list.data(), count, *transform, nullptr, style.blend,
                                                      style.color, box);
    return boxResult(v, drawn, box);
}

namespace {

// In the order of the script class's interface; later pieces add their rows at their place.
const Script::Member kMembers[] = {
    Script::constructor<&createScreenSized>(""),
    Script::constructor<&createSized>("ii"),
    Script::method<&SuImage::getWidth>("getWidth"),
    Script::method<&SuImage::getHeight>("getHeight"),
    Script::method<&ScCanvas::clear>("clear"),
    Script::method<&ScCanvas::isReady>("isReady"),
    Script::method<&ScCanvas::begin>("begin"),
    Script::method<&ScCanvas::end>("end"),
    Script::method<&ScCanvas::backup>("backup"),
    Script::method<&ScCanvas::clearBackup>("clearBackup"),
    Script::method<&ScCanvas::drawImage>("drawImage"),
    Script::method<&ScCanvas::drawImageEx>("drawImageEx"),
    Script::method<&ScCanvas::drawPanel>("drawPanel"),
    Script::method<&ScCanvas::drawText>("drawText"),
    Script::method<&ScCanvas::drawLines>("drawLines"),
    Script::method<&ScCanvas::drawShape>("drawShape"),
    Script::method<&ScCanvas::drawCircle>("drawCircle"),
    Script::method<&ScCanvas::drawRectangle>("drawRectangle"),
    Script::method<&ScCanvas::drawWorld>("drawWorld"),
    Script::method<&SuImage::getImageData>("getImageData"),
    Script::method<&SuImage::setImageData>("setImageData"),
    Script::method<&ScCanvas::drawImageT>("drawImageT"),
    Script::method<&ScCanvas::drawPanelT>("drawPanelT"),
    Script::method<&ScCanvas::drawLinesT>("drawLinesT"),
    Script::method<&ScCanvas::drawShapeT>("drawShapeT"),
};

// The class is registered under the script name "Canvas" with the rows above.
const Script::ClassSpec kClass = Script::classSpec<ScCanvas>("Canvas", kMembers);

} // namespace

// Every call returns the same static spec.
const Script::ClassSpec& ScCanvas::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
