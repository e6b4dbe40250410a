// Graphics.FontG: its six argument forms, tried in order, and the shared font methods.
#include "graphics/ScFontG.h"

#include "graphics/Fonts.h"

namespace Quorvantis {

using namespace QvGraphics;

namespace {

// Defaults passed by the shorter forms, so that all six forms reach make and go through the same
// range checks.
constexpr int64_t kStartAlpha = 255;
constexpr int64_t kEndAlpha = 0;
constexpr float kRatio = 0.0f;

// The seven-argument form; every other form ends here, and a null result means no instance is
// made.
std::unique_ptr<ScFontG> make(const std::u16string& name, int64_t size, bool bold, bool italic, int64_t start,
                              int64_t end, float ratio)
{
    // Alphas are colour components: 0 to 255, anything else is refused.
    if (size <= 0 || size > 0xFFFF || start < 0 || start > 255 || end < 0 || end > 255)
        return nullptr;
    // The narrowing casts cannot wrap after the check above: size 65535 passes as is and 65536 was
    // already refused; an alpha of 255 fits in eight bits.
    auto font = createGradationFont(name, std::uint16_t(size), bold, italic, std::uint8_t(start), std::uint8_t(end),
                                    ratio);
    // An empty result from the font factory, such as for a face that cannot be made, also gives
    // null.
    return font ? std::make_unique<ScFontG>(std::move(font)) : nullptr;
}

std::unique_ptr<ScFontG> plain(const std::u16string& name, int64_t size)
{
    return make(name, size, false, false, kStartAlpha, kEndAlpha, kRatio);
}

std::unique_ptr<ScFontG> styled(const std::u16string& name, int64_t size, bool bold, bool italic)
{
    return make(name, size, bold, italic, kStartAlpha, kEndAlpha, kRatio);
}

std::unique_ptr<ScFontG> faded(const std::u16string& name, int64_t size, int64_t start, int64_t end)
{
    return make(name, size, false, false, start, end, kRatio);
}

// Like faded, but with the caller's ratio in place of the default.
std::unique_ptr<ScFontG> split(const std::u16string& name, int64_t size, int64_t start, int64_t end, float ratio)
{
    return make(name, size, false, false, start, end, ratio);
}

std::unique_ptr<ScFontG> styledFaded(const std::u16string& name, int64_t size, bool bold, bool italic, int64_t start,
                                     int64_t end)
{
    return make(name, size, bold, italic, start, end, kRatio);
}

// Tried in this order: the first form whose types match is used.
const auto kMembers = fontClassRows(std::array{
    Script::constructor<&plain>("si"),
    Script::constructor<&styled>("sibb"),
    Script::constructor<&faded>("siii"),
    Script::constructor<&split>("siiif"),
    Script::constructor<&styledFaded>("sibbii"),
    Script::constructor<&make>("sibbiif"),
});

// Registered as FontG: the six constructor rows come first, then the six methods shared with Font.
const Script::ClassSpec kClass = Script::classSpec<ScFontG>("FontG", kMembers);

} // namespace

// The same object on every call, built once at static initialisation.
const Script::ClassSpec& ScFontG::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
