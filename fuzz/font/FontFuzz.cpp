// Feeds arbitrary bytes to font registration, then opens what was accepted by its family name
// and measures and draws characters from several scripts, bold and italic included. Every run
// starts from an empty registry, so one input's faces never answer for the next.
#include "graphics/IFontFace.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace QvGraphics;
    forgetRegisteredFonts();
    if (size > (8u << 20) || registerFontData(std::vector<std::uint8_t>(data, data + size)) == 0) return 0;
    // The families of the seed files: a registered face that carries the name wins over the
    // installed ones.
    for (const char16_t* name : {u"DejaVu Sans", u"Noto Sans", u"美咲ゴシック", u"Source Sans Pro"}) {
        for (int style : {0, 3}) {
            auto face = openFontFace(name, 9 + 7 * style, style & 1, style & 2);
            if (!face) continue;
            std::vector<std::uint8_t> coverage;
            for (char32_t c : {U'A', U'g', U'あ', U'漢', U'\U0001F600', U'\uFFFD', U'\t'}) {
                std::uint32_t w = 0, h = 0;
                if (!face->measure(c, w, h) || w > 1024 || h > 1024) continue;
                coverage.resize(std::size_t(w) * h);
                face->render(c, coverage.data(), w, h);
            }
        }
    }
    return 0;
}
