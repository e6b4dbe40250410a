// The common base of the script wrappers of Font and FontG: one handle to the font, so that
// either is accepted where a script passes a font, and the methods they share.
#pragma once

#include <memory>
#include <string>

#include "graphics/IFont.h"

namespace Quorvantis {

class SuFont {
public:
    explicit SuFont(std::shared_ptr<QvGraphics::IFont> font) : font_(std::move(font)) {}
    virtual ~SuFont() = default;

    std::u16string getName() const { return font_->getName(); }
    int getSize() const { return font_->getSize(); }
    bool isBold() const { return font_->isBold(); }
    bool isItalic() const { return font_->isItalic(); }
    int getWidth(const std::u16string& text) const { return font_->measureWidth(text); }
    int getHeight(const std::u16string& text) const { return font_->measureHeight(text); }

    // Never empty for instances made by the constructors.
    const std::shared_ptr<QvGraphics::IFont>& getFont() const { return font_; }

private:
    std::shared_ptr<QvGraphics::IFont> font_;
};

} // namespace Quorvantis
