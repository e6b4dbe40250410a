// Graphics.Font: the script class around a plain font. Fonts with the same face name, size
// and style are shared by every script object in the process that asks for them.
#pragma once

#include "graphics/SuFont.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScFont : public SuFont {
public:
    using ScriptBase = SuFont;

    explicit ScFont(std::shared_ptr<QvGraphics::IFont> font) : SuFont(std::move(font)) {}

    // Font(name, size) or Font(name, size, bold, italic); "failed create instance" when the
    // font cannot be made.
    static const Script::ClassSpec& scriptClass();
    // The live font with this face name (compared exactly), size and style, or a new one that
    // later calls then find; empty when none can be made.
    static std::shared_ptr<QvGraphics::IFont> sharedFont(const std::u16string& name, std::uint16_t size, bool bold,
                                                         bool italic);
};

} // namespace Quorvantis
