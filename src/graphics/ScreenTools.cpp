// The screen outside the script's frames: screenshots for the host's headless tools, and the
// error screen of a program run with `debug` on.
#include "graphics/ScreenTools.h"

#include "graphics/Fonts.h"
#include "graphics/Graphics.h"
#include "graphics/ImagePixels.h"

namespace QvGraphics {

bool saveScreen(const std::u16string& path) {
    std::shared_ptr<Canvas> screen = getScreenCanvas();
    if (!screen) return false;
    return saveImage(path, *screen, screen->getWidth(), screen->getHeight(), ICanvas::wholeImage(screen.get()));
}

bool showReportScreen(std::u16string_view text) {
    std::shared_ptr<Canvas> screen = getScreenCanvas();
    if (!screen || !beginFrame()) return false;
    // Made once: the report is shown again on every expose of the window.
    static std::shared_ptr<IFont> font = createFont(u"monospace", 14, false, false);
    if (!font) return false;
    constexpr std::int32_t kMargin = 8;
    const std::int32_t lineHeight = font->getLineHeight(U'M') + 2;
    screen->clear(0xFF301010);
    screen->begin();
    // A bar that says what this is, then the report line by line.
    screen->drawText(font.get(), u"Script error: the program has ended (any key or the close box ends this screen)",
                     Placement{Placement::POSITION, kMargin, kMargin}, 0xFFFFD070, 0xFFFFD070);
    std::int32_t y = kMargin + 2 * lineHeight;
    while (!text.empty() && y + lineHeight <= screen->getHeight()) {
        const size_t end = std::min(text.find(u'\n'), text.size());
        const std::u16string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() && y == kMargin + 2 * lineHeight) continue; // the report opens with blank lines
        screen->drawText(font.get(), line, Placement{Placement::POSITION, kMargin, y}, 0xFFFFFFFF, 0xFFFFFFFF);
        y += lineHeight;
    }
    screen->end();
    return presentScreen();
}

} // namespace QvGraphics
