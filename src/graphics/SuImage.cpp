// Pixel access of the image classes: regions copied between textures and script tables of
// one integer per byte (blue, green, red, alpha; rows top to bottom, no padding).
#include "graphics/SuImage.h"

#include "graphics/ImagePixels.h"
#include "graphics/SuGraphicsValues.h"
#include "script/ScriptError.h"

#include <vector>

namespace Quorvantis {

namespace {

// Script arrays hold 16 bytes per entry; a larger region would take gigabytes of script
// memory, so it is refused like a region outside the image.
constexpr size_t kMaxEntries = size_t(16) << 20;

// Coordinates and sizes are 16-bit; a value outside 0 to 65535 is refused rather than
// wrapped onto another pixel.
bool readArgument16(HSQUIRRELVM v, SQInteger idx, uint16_t& out)
{
    int64_t n = 0;
    if (!readInteger(v, idx, n) || n < 0 || n > 0xFFFF)
        return false;
    out = static_cast<uint16_t>(n);
    return true;
}

// Pushes table[key] (a raw get); false when the table has no such slot.
bool pushSlot(HSQUIRRELVM v, SQInteger table, const SQChar* key)
{
    sq_pushstring(v, key, -1);
    if (SQ_FAILED(sq_rawget(v, table)))
        return false;
    return true;
}

void newSlot(HSQUIRRELVM v, const SQChar* key, SQInteger value)
{
    sq_pushstring(v, key, -1);
    sq_pushinteger(v, value);
    sq_newslot(v, -3, SQFalse);
}

} // namespace

SQInteger SuImage::getImageData(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    uint16_t x = 0, y = 0, w = image_->getWidth(), h = image_->getHeight();
    if (nargs != 0 && nargs != 4)
        return Script::throwWrongParameters(v);
    if (nargs == 4 && !(readArgument16(v, 2, x) && readArgument16(v, 3, y) && readArgument16(v, 4, w) &&
                        readArgument16(v, 5, h))) {
        sq_pushnull(v);
        return 1;
    }
    QvGraphics::PixelBlock block;
    if (size_t(std::min<uint32_t>(w, image_->getWidth())) * std::min<uint32_t>(h, image_->getHeight()) * 4 >
            kMaxEntries ||
        !QvGraphics::readPixels(*image_, x, y, w, h, block)) {
        sq_pushnull(v);
        return 1;
    }
    sq_newtable(v);
    newSlot(v, _SC("length"), SQInteger(block.bytes.size()));
    newSlot(v, _SC("width"), block.width);
    newSlot(v, _SC("height"), block.height);
    sq_pushstring(v, _SC("data"), -1);
    Script::pushArray(v, block.bytes);
    sq_newslot(v, -3, SQFalse);
    return 1;
}

SQInteger SuImage::setImageData(HSQUIRRELVM v)
{
    const SQInteger nargs = sq_gettop(v) - 1;
    if (nargs != 1 && nargs != 3)
        return Script::throwWrongParameters(v);
    const auto refuse = [v] {
        sq_pushbool(v, SQFalse);
        return SQInteger(1);
    };
    uint16_t x = 0, y = 0;
    if (nargs == 3 && !(readArgument16(v, 3, x) && readArgument16(v, 4, y)))
        return refuse();
    if (sq_gettype(v, 2) != OT_TABLE)
        return refuse();
    uint16_t w = 0, h = 0;
    const SQInteger top = sq_gettop(v);
    if (!pushSlot(v, 2, _SC("width")) || !readArgument16(v, -1, w) || !pushSlot(v, 2, _SC("height")) ||
        !readArgument16(v, -1, h) || !pushSlot(v, 2, _SC("data")) || sq_gettype(v, -1) != OT_ARRAY) {
        sq_settop(v, top);
        return refuse();
    }
    const SQInteger data = sq_gettop(v);
    const size_t count = std::min<size_t>(size_t(sq_getsize(v, data)), size_t(w) * h * 4);
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) {
        sq_pushinteger(v, SQInteger(i));
        sq_rawget(v, data);
        int64_t n = 0;
        const bool ok = readInteger(v, -1, n);
        sq_poptop(v);
        if (!ok) {
            sq_settop(v, top);
            return refuse();
        }
        bytes[i] = static_cast<uint8_t>(n);
    }
    sq_settop(v, top);
    sq_pushbool(v, QvGraphics::writePixels(*image_, bytes.data(), bytes.size(), w, h, x, y));
    return 1;
}

} // namespace Quorvantis
