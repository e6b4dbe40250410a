// Graphics.Font: construction through the process-wide list of live fonts, and the methods.
#include "graphics/ScFont.h"

#include <vector>

#include "graphics/Fonts.h"

namespace Quorvantis {

using namespace QvGraphics;

namespace {

// Weak, so a font lives only as long as some script object holds it; expired entries are
// dropped while searching.
std::vector<std::weak_ptr<IFont>>& liveFonts()
{
    static std::vector<std::weak_ptr<IFont>> fonts;
    return fonts;
}

} // namespace

std::shared_ptr<IFont> ScFont::sharedFont(const std::u16string& name, std::uint16_t size, bool bold, bool italic)
{
    auto& fonts = liveFonts();
    for (auto it = fonts.begin(); it != fonts.end();) {
        auto font = it->lock();
        if (!font) {
            it = fonts.erase(it);
            continue;
        }
        if (font->getName() == name && font->getSize() == size && font->isBold() == bold &&
            font->isItalic() == italic)
            return font;
        ++it;
    }
    auto font = createFont(name, size, bold, italic);
    if (font)
        fonts.push_back(font);
    return font;
}

namespace {

std::unique_ptr<ScFont> create(const std::u16string& name, int64_t size, bool bold, bool italic)
{
    if (size <= 0 || size > 0xFFFF)
        return nullptr;
    auto font = ScFont::sharedFont(name, std::uint16_t(size), bold, italic);
    return font ? std::make_unique<ScFont>(std::move(font)) : nullptr;
}

std::unique_ptr<ScFont> createPlain(const std::u16string& name, int64_t size)
{
    return create(name, size, false, false);
}

const auto kMembers = fontClassRows(std::array{
    Script::constructor<&createPlain>("si"),
    Script::constructor<&create>("sibb"),
});

const Script::ClassSpec kClass = Script::classSpec<ScFont>("Font", kMembers);

} // namespace

const Script::ClassSpec& ScFont::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
