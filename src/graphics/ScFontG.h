// Graphics.FontG: the script class around a gradation font. Every object makes its own font.
#pragma once

#include "graphics/SuFont.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScFontG : public SuFont {
public:
    using ScriptBase = SuFont;

    explicit ScFontG(std::shared_ptr<QvGraphics::IFont> font) : SuFont(std::move(font)) {}

    // FontG(name, size[, bold, italic][, startAlpha, endAlpha[, ratio]]): start alpha 255, end
    // alpha 0 and ratio 0 by default; "failed create instance" for a ratio outside 0 to 1 or a
    // font that cannot be made.
    static const Script::ClassSpec& scriptClass();
};

} // namespace Quorvantis
