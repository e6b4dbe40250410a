// The Graphics library: engine start-up with the graphics file and image loaders, the frame
// hooks, the screen functions and Graphics.saveImage, and the registration of the table in
// its fixed order.
#include "graphics/LibGraphics.h"

#include "frame/Display.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsFileLoader.h"
#include "graphics/ImageLoader.h"
#include "graphics/ImagePixels.h"
#include "graphics/ModelLoader.h"
#include "graphics/ScActor.h"
#include "graphics/ScAlphamask.h"
#include "graphics/ScCamera.h"
#include "graphics/ScCanvas.h"
#include "graphics/ScColorEffects.h"
#include "graphics/ScFog.h"
#include "graphics/ScImage.h"
#include "graphics/ScTransform2D.h"
#include "graphics/ScWorld.h"
#include "graphics/SuGraphicsValues.h"
#include "script/BuiltinScripts.h"
#include "script/TableBuilder.h"

#include <algorithm>

namespace Quorvantis {

using namespace QvGraphics;

namespace {

constexpr Color kOpaqueBlack = 0xFF000000;

SQInteger pushBool(HSQUIRRELVM v, bool value)
{
    sq_pushbool(v, value ? SQTrue : SQFalse);
    return 1;
}

// () or (colour): no colour and any value that is not an array clear to opaque black; an
// array that is not a colour clears nothing.
SQInteger clearScreen(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    auto screen = getScreenCanvas();
    Color color = kOpaqueBlack;
    if (nargs >= 1 && sq_gettype(v, 2) == OT_ARRAY && !readColor(v, 2, color))
        return pushBool(v, false);
    return pushBool(v, screen && screen->clear(color));
}

// A new Canvas instance around the screen canvas (scripts use the cached getScreenCanvas).
SQInteger getScreenCanvas_(HSQUIRRELVM v)
{
    if (sq_gettop(v) != 1)
        return Script::throwWrongParameters(v);
    auto screen = getScreenCanvas();
    if (!screen || !Script::pushInstance(v, Script::typeOf<ScCanvas>(), new ScCanvas(std::move(screen))))
        return Script::throwFailedCreateInstance(v);
    return 1;
}

int getScreenWidth()
{
    auto* context = getContext();
    return context ? context->getScreenWidth() : 0;
}

int getScreenHeight()
{
    auto* context = getContext();
    return context ? context->getScreenHeight() : 0;
}

int getScreenMode()
{
    auto* context = getContext();
    return context ? context->getScreenMode() : 0;
}

bool setScreenMode(int64_t mode)
{
    auto* context = getContext();
    if (!context || (mode != WINDOW && mode != FULL))
        return false;
    return context->setScreenMode(int(mode));
}

bool changeScreenMode()
{
    const int mode = getScreenMode();
    if (mode == WINDOW)
        return setScreenMode(FULL);
    if (mode == FULL)
        return setScreenMode(WINDOW);
    return false;
}

int getDisplayWidth()
{
    return QvFrame::getPrimaryDisplaySize().width;
}

int getDisplayHeight()
{
    return QvFrame::getPrimaryDisplaySize().height;
}

bool readSize(HSQUIRRELVM v, SQInteger idx, uint16_t& out)
{
    int64_t n = 0;
    if (!readInteger(v, idx, n) || n <= 0 || n > 0xFFFF)
        return false;
    out = uint16_t(n);
    return true;
}

// (path, image), (path, image, width, height) or (path, image, width, height, [x1, y1, x2, y2]).
SQInteger saveImage(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    if (nargs != 2 && nargs != 4 && nargs != 5)
        return Script::throwWrongParameters(v);
    std::u16string path;
    const SuImage* wrapper = readImage(v, 3);
    if (!Script::getString(v, 2, path) || !wrapper)
        return pushBool(v, false);
    const IImage& image = *wrapper->getImage();
    uint16_t width = image.getWidth(), height = image.getHeight();
    Rect source = ICanvas::wholeImage(&image);
    if (nargs >= 4 && !(readSize(v, 4, width) && readSize(v, 5, height)))
        return pushBool(v, false);
    if (nargs == 5 && !readRect(v, 6, source))
        return pushBool(v, false);
    return pushBool(v, QvGraphics::saveImage(path, image, width, height, source));
}

// The functions of the Graphics table in registration order.
const Script::Member kFunctions[] = {
    Script::function<&clearScreen>("clearScreen"),
    Script::function<&getScreenCanvas_>("getScreenCanvas_"),
    Script::function<&getScreenWidth>("getScreenWidth"),
    Script::function<&getScreenHeight>("getScreenHeight"),
    Script::function<&changeScreenMode>("changeScreenMode"),
    Script::function<&setScreenMode>("setScreenMode"),
    Script::function<&getScreenMode>("getScreenMode"),
    Script::function<&getDisplayWidth>("getDisplayWidth"),
    Script::function<&getDisplayHeight>("getDisplayHeight"),
    Script::function<&saveImage>("saveImage"),
    // registerFont: added with fonts.
};

} // namespace

bool GraphicsLibrary::startUp()
{
    auto engine = createEngine(window_, width_, height_);
    if (!engine)
        return false;
    // Images larger than the device can hold as a texture are refused before decoding.
    auto caps = engine->getCaps();
    const uint32_t maxSide = caps ? std::min(caps->getMaxTextureWidth(), caps->getMaxTextureHeight()) : 0;
    if (!startGraphics(std::move(engine), std::make_shared<GraphicsFileLoader>(),
                       std::make_shared<ImageLoader>(maxSide), nullptr, std::make_shared<ModelLoader>()))
        return false;
    screen_ = getScreenCanvas();
    screen_->clear(0x00000000);
    return true;
}

bool GraphicsLibrary::registerTable(HSQUIRRELVM v)
{
    Script::TableBuilder table(v);
    Script::TableBuilder effect2d(v);
    Script::TableBuilder effect3d(v);
    // One line per entry, in registration order; later classes take their line at their place.
    const bool registered = table.addFunctions(kFunctions) &&
                            table.addClass(ScImage::scriptClass()) &&
                            // Video, Font, FontG
                            table.addClass(ScCamera::scriptClass()) &&
                            table.addClass(ScActor::scriptClass()) &&
                            table.addClass(ScWorld::scriptClass()) &&
                            table.addClass(ScTransform2D::scriptClass()) &&
                            table.addClass(ScCanvas::scriptClass()) &&
                            effect2d.addClass(ScNega::scriptClass()) &&
                            effect2d.addClass(ScGray::scriptClass()) &&
                            effect2d.addClass(ScSepia::scriptClass()) &&
                            effect2d.addClass(ScFill::scriptClass()) &&
                            effect2d.addClass(ScAlphamask::scriptClass()) &&
                            effect3d.addClass(ScFog::scriptClass());
    if (!registered)
        return false;
    table.addTable("Effect2D", effect2d);
    table.addTable("Effect3D", effect3d);
    table.addConstants("Blend", kBlendConstants);
    table.addConstants("Screen", kScreenConstants);
    table.addConstants("Paint", kPaintConstants);
    table.storeInRoot("Graphics");
    return true;
}

bool GraphicsLibrary::onLoad(HSQUIRRELVM v)
{
    if (!startUp())
        return false;
    if (registerTable(v) && runBuiltinScript(v, BuiltinScript::Graphics))
        return true;
    // A library that fails to load is dropped without onUnload.
    onUnload(v);
    return false;
}

void GraphicsLibrary::onUnload(HSQUIRRELVM v)
{
    screen_.reset();
    stopGraphics();
}

void GraphicsLibrary::onBeginFrame(HSQUIRRELVM v)
{
    beginFrame();
}

void GraphicsLibrary::onEndFrame(HSQUIRRELVM v)
{
    presentScreen();
}

std::shared_ptr<Library> createGraphicsLibrary(void* nativeWindow, int width, int height)
{
    return std::make_shared<GraphicsLibrary>(nativeWindow, uint16_t(std::clamp(width, 0, 0xFFFF)),
                                             uint16_t(std::clamp(height, 0, 0xFFFF)));
}

} // namespace Quorvantis
