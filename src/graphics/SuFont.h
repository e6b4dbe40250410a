// The common base of the script wrappers of Font and FontG: one handle to the font, so that
// either is accepted where a script passes a font, and the methods they share.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "graphics/IFont.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class SuFont {
public:
    explicit SuFont(std::shared_ptr<QvGraphics::IFont> font) : font_(std::move(font)) {}
    virtual ~SuFont() = default;

    std::u16string getName() const { return font_->getName(); }
    int getSize() const { return font_->getSize(); }
    bool isBold() const { return font_->isBold(); }
    bool isItalic() const { return font_->isItalic(); }
    int64_t getWidth(const std::u16string& text) const { return font_->measureWidth(text); }
    int64_t getHeight(const std::u16string& text) const { return font_->measureHeight(text); }

    // Never empty for instances made by the constructors.
    const std::shared_ptr<QvGraphics::IFont>& getFont() const { return font_; }

private:
    std::shared_ptr<QvGraphics::IFont> font_;
};

// The rows of a font class: its constructor rows, then the methods Font and FontG share.
template<std::size_t N>
std::array<Script::Member, N + 6> fontClassRows(const std::array<Script::Member, N>& constructors)
{
    std::array<Script::Member, N + 6> rows{};
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = constructors[i];
    const Script::Member methods[] = {
        Script::method<&SuFont::getName>("getName"),   Script::method<&SuFont::getSize>("getSize"),
        Script::method<&SuFont::isBold>("isBold"),     Script::method<&SuFont::isItalic>("isItalic"),
        Script::method<&SuFont::getWidth>("getWidth"), Script::method<&SuFont::getHeight>("getHeight"),
    };
    for (std::size_t i = 0; i < 6; ++i)
        rows[N + i] = methods[i];
    return rows;
}

} // namespace Quorvantis
