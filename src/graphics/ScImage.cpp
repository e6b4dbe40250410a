// Graphics.Image: loading at construction, and the shared image methods.
#include "graphics/ScImage.h"

#include "graphics/Graphics.h"
#include "script/Binding.h"

namespace Quorvantis {

namespace {

// Stack slot 1 is the instance being built, slot 2 the path and slot 3 the optional cached flag.
SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const Script::TypeInfo* type = Script::typeOf<ScImage>();
    // Refused before any file is touched.
    if (!Script::canConstruct(v, 1, type))
        return Script::throwFailedCreateInstance(v);
    std::u16string path;
    Script::getString(v, 2, path);
    SQBool cached = SQFalse;
    // Read only when nargs is at least 2; otherwise, or if the read fails, loading stays uncached.
    if (nargs >= 2)
        sq_getbool(v, 3, &cached);
    auto image = cached ? QvGraphics::cachedLoadImage(path) : QvGraphics::loadImage(path);
    if (!image)
        return Script::throwError(v, u"画像ファイル '" + path + u"' の読み込みに失敗しました。");
    // Attaches the new wrapper to the instance in slot 1; nothing is pushed, so 0 is returned.
    Script::adoptInstance(v, 1, type, new ScImage(std::move(image)));
    return 0;
}

// Both constructor rows call the same function and differ only in pattern and arity.
constexpr Script::Member constructorRow(const char* pattern, SQInteger arity)
{
    return {Script::Member::Kind::Constructor, "constructor", &construct, nullptr, pattern, arity,
            Script::typeOf<ScImage>()};
}

// Width, height and pixel data come from SuImage.
const Script::Member kMembers[] = {
    constructorRow("s", 1),
    constructorRow("sb", 2),
    Script::method<&SuImage::getWidth>("getWidth"),
    Script::method<&SuImage::getHeight>("getHeight"),
    Script::method<&SuImage::getImageData>("getImageData"),
    Script::method<&SuImage::setImageData>("setImageData"),
};

const Script::ClassSpec kClass = Script::classSpec<ScImage>("Image", kMembers);

} // namespace

const Script::ClassSpec& ScImage::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
