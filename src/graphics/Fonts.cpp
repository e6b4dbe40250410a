// Font factories and font-file registration.
#include "graphics/Fonts.h"

#include "graphics/Font.h"
#include "graphics/GradationFont.h"
#include "graphics/Graphics.h"
#include "graphics/IFileLoader.h"
#include "graphics/IFontFace.h"

namespace QvGraphics {

namespace {
// Larger than any real font file; a bigger one is refused rather than read into memory.
constexpr std::uint32_t kMaxFontFileBytes = 256u << 20;
}

std::shared_ptr<IFont> createFont(const std::u16string& name, std::uint16_t size, bool bold, bool italic) {
    // With an empty engine, Font::create returns empty.
    return Font::create(getEngine(), name, size, bold, italic);
}

std::shared_ptr<IFont> createGradationFont(const std::u16string& name, std::uint16_t size, bool bold, bool italic,
                                           std::uint8_t startAlpha, std::uint8_t endAlpha, float ratio) {
    return GradationFont::create(getEngine(), name, size, bold, italic, startAlpha, endAlpha, ratio);
}

bool registerFont(const std::u16string& path) {
    auto loader = getFileLoader();
    if (!loader) return false;
    auto data = loader->load(path);
    if (!data) return false;
    const std::uint32_t size = data->getSize();
    // Empty files are refused, and the limit caps the buffer allocated below at 256 MiB.
    if (size == 0 || size > kMaxFontFileBytes) return false;
    std::vector<std::uint8_t> bytes(size);
    // A short read counts as failure.
    if (data->read(bytes.data(), 0, size) != size) return false;
    // Succeeds only when at least one face was registered from the bytes.
    return registerFontData(std::move(bytes)) > 0;
}

} // namespace QvGraphics
