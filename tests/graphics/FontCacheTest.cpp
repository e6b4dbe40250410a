// The glyph atlas: shelf packing with its row and page rules, refusals, and the pixels that
// reach the page (on the null engine and on OpenGL).
#include "GlFixture.h"

#include <tuple>

#include "graphics/FontCache.h"
#include "graphics/NullEngine.h"

using namespace QvGraphics;
using namespace QvGraphicsTest;

namespace {

// Every byte is 0xFF except each fourth byte (offsets 3, 7, …), which holds the alpha. Tests then
// tell which image a page pixel came from by reading byte [3].
std::vector<std::uint8_t> image(std::uint16_t w, std::uint16_t h, std::uint8_t alpha = 0x80) {
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4, 0xFF);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = alpha;
    return pixels;
}

// Expected top-left corner and page of the last glyph added in a case.
struct Placed {
    std::uint16_t x, y;
    std::size_t page; // 1-based number of the page the entry lies on
};

} // namespace

TEST(FontCache, PagesAreAtMost1024Square) {
    auto cache = FontCache::create(std::make_shared<NullEngine>());
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->getPageWidth(), 1024);
    EXPECT_EQ(cache->getPageHeight(), 1024);
    EXPECT_EQ(FontCache::create(nullptr), nullptr);
}

// Worked through with 1024-pixel pages. 1000+23 = 1023 fits beside, but 1000+24 reaches 1024 and
// starts a row at y = 20. In "so does the current row", 10×10 opens a row at y = 1000. The next
// 10×30 would make that row reach 1030, so it moves to page 2. A glyph alone on an empty page may
// take the full 1024.
TEST(FontCache, ShelfPackingRowAndPageRules) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> sizes;
        Placed last;
    };
    const Case cases[] = {
        {"fits beside", {{1000, 20}, {23, 10}}, {1000, 0, 1}},
        {"x + w equal to the page width starts a row", {{1000, 20}, {24, 10}}, {0, 20, 1}},
        {"the row is as tall as its tallest glyph", {{10, 5}, {10, 30}, {1010, 8}}, {0, 30, 1}},
        {"a glyph the full width of the page sits alone in its row", {{1024, 12}}, {0, 0, 1}},
        {"row y + h equal to the page height starts a page", {{1023, 512}, {1023, 512}}, {0, 0, 2}},
        {"one pixel less fits below", {{1023, 512}, {1023, 511}}, {0, 512, 1}},
        {"a new row too low for the glyph starts a page", {{1020, 1000}, {10, 30}}, {0, 0, 2}},
        {"so does the current row when it is too low", {{1020, 1000}, {10, 10}, {10, 30}}, {0, 0, 2}},
        {"a glyph the full height of an empty page", {{10, 1024}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cache = FontCache::create(std::make_shared<NullEngine>());
        std::vector<std::shared_ptr<ITexture>> pages;
        int entry = -1;
        for (auto [w, h] : c.sizes) {
            const auto pixels = image(w, h);
            // Returns the new entry's index, or -1 on refusal. The last index is the one checked.
            entry = cache->add(pixels.data(), w, h);
            ASSERT_GE(entry, 0);
        }
        FontCache::Entry e;
        ASSERT_TRUE(cache->getEntry(entry, e));
        EXPECT_EQ(e.x1, c.last.x);
        EXPECT_EQ(e.y1, c.last.y);
        EXPECT_EQ(e.x2, c.last.x + c.sizes.back().first);
        EXPECT_EQ(e.y2, c.last.y + c.sizes.back().second);
        EXPECT_EQ(e.width, c.sizes.back().first);
        EXPECT_EQ(e.height, c.sizes.back().second);
        EXPECT_EQ(cache->getPageCount(), c.last.page);
        FontCache::Entry first;
        ASSERT_TRUE(cache->getEntry(0, first));
        // The first and last glyphs share a page exactly when everything fits on one page, or when
        // there was only one glyph.
        EXPECT_EQ(first.page == e.page, c.last.page == 1 || c.sizes.size() == 1);
    }
}

// Refused adds create no entry. Indices -1 and 0 stay invalid until the first successful add,
// which gets index 0 and leaves 1 invalid.
TEST(FontCache, RefusesWhatCannotBeStored) {
    auto cache = FontCache::create(std::make_shared<NullEngine>());
    const auto big = image(8193, 1); // wider than the null engine's largest texture
    EXPECT_EQ(cache->add(nullptr, 4, 4), -1);
    EXPECT_EQ(cache->add(big.data(), 8193, 1), -1);
    EXPECT_EQ(cache->add(big.data(), 1, 8193), -1);
    EXPECT_FALSE(cache->isValid(0));
    EXPECT_FALSE(cache->isValid(-1));
    FontCache::Entry e;
    EXPECT_FALSE(cache->getEntry(0, e));
    const auto ok = image(4, 4);
    EXPECT_EQ(cache->add(ok.data(), 4, 4), 0);
    EXPECT_TRUE(cache->isValid(0));
    EXPECT_FALSE(cache->isValid(1));
}

// Images wider or taller than 1024 each get a page sized exactly to them. Indices stay sequential,
// and the next small glyph continues the first page's shelf at x = 10. That gives three pages in
// total.
TEST(FontCache, ImageLargerThanAPageGetsAPageOfItsOwn) {
    auto cache = FontCache::create(std::make_shared<NullEngine>());
    const auto small = image(10, 10, 0x11);
    const auto wide = image(1025, 20, 0x22);
    const auto tall = image(30, 1300, 0x33);
    ASSERT_EQ(cache->add(small.data(), 10, 10), 0);
    ASSERT_EQ(cache->add(wide.data(), 1025, 20), 1);
    ASSERT_EQ(cache->add(tall.data(), 30, 1300), 2);
    ASSERT_EQ(cache->add(small.data(), 10, 10), 3);
    FontCache::Entry first, w, t, last;
    ASSERT_TRUE(cache->getEntry(0, first) && cache->getEntry(1, w) && cache->getEntry(2, t) && cache->getEntry(3, last));
    for (const auto& [entry, width, height, alpha] : {std::tuple{w, 1025, 20, 0x22}, std::tuple{t, 30, 1300, 0x33}}) {
        EXPECT_EQ(entry.page->getWidth(), width);
        EXPECT_EQ(entry.page->getHeight(), height);
        EXPECT_EQ(entry.x1, 0);
        EXPECT_EQ(entry.y1, 0);
        EXPECT_EQ(entry.x2, width);
        EXPECT_EQ(entry.y2, height);
        auto buffer = entry.page->lock();
        // The bottom-right pixel's alpha shows that the whole image was copied, up to its last row
        // and column.
        EXPECT_EQ(buffer->pixelAt(width - 1, height - 1)[3], alpha);
        entry.page->unlock();
    }
    EXPECT_NE(w.page, t.page);
    EXPECT_EQ(last.page, first.page) << "the shelves go on where they were";
    EXPECT_EQ(last.x1, 10);
    EXPECT_EQ(cache->getPageCount(), 3u);
}

TEST(FontCache, CopiesRowsWithTheirPitch) {
    auto cache = FontCache::create(std::make_shared<NullEngine>());
    const auto first = image(3, 2, 0x11);
    ASSERT_EQ(cache->add(first.data(), 3, 2), 0);
    // Two pixels per row out of rows three pixels apart; the third pixel must not be copied.
    std::vector<std::uint8_t> rows(3 * 2 * 4, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) rows[(y * 3 + x) * 4 + 3] = std::uint8_t(0x40 + y * 2 + x);
    ASSERT_EQ(cache->add(rows.data(), 2, 2, 12), 1);
    FontCache::Entry e;
    ASSERT_TRUE(cache->getEntry(1, e));
    auto buffer = e.page->lock();
    EXPECT_EQ(buffer->pixelAt(0, 0)[3], 0x11);
    EXPECT_EQ(buffer->pixelAt(3, 0)[3], 0x40);
    EXPECT_EQ(buffer->pixelAt(4, 0)[3], 0x41);
    EXPECT_EQ(buffer->pixelAt(3, 1)[3], 0x42);
    EXPECT_EQ(buffer->pixelAt(4, 1)[3], 0x43);
    // The second glyph sits beside the first, spanning x 3..4. Column 5 therefore stays 0, showing
    // that the third source pixel was skipped and that unused page pixels start at zero.
    EXPECT_EQ(buffer->pixelAt(5, 0)[3], 0x00);
    e.page->unlock();
}

using GlFontCache = GlFixture;

TEST_F(GlFontCache, GlyphsReachTheDeviceTexture) {
    auto cache = FontCache::create(engine);
    ASSERT_TRUE(cache);
    const auto a = image(5, 3, 0x20), b = image(4, 6, 0xC0);
    ASSERT_EQ(cache->add(a.data(), 5, 3), 0);
    ASSERT_EQ(cache->add(b.data(), 4, 6), 1);
    FontCache::Entry e;
    ASSERT_TRUE(cache->getEntry(1, e));
    auto buffer = e.page->lock();
    ASSERT_TRUE(buffer);
    // a spans x 0..4 and y 0..2, and b spans x 5..8 and y 0..5. (4,2) is a's last pixel, and (9,0)
    // and (4,3) lie outside both glyphs.
    EXPECT_EQ(buffer->pixelAt(4, 2)[3], 0x20);
    EXPECT_EQ(buffer->pixelAt(5, 5)[3], 0xC0);
    EXPECT_EQ(buffer->pixelAt(8, 5)[3], 0xC0);
    EXPECT_EQ(buffer->pixelAt(9, 0)[3], 0x00);
    EXPECT_EQ(buffer->pixelAt(4, 3)[3], 0x00);
    e.page->unlock();
    // Writing while someone holds the page locked lands in the locked copy, not lost at unlock.
    e.page->lock();
    const auto c = image(2, 2, 0x77);
    // Index 2 lands right of b at x = 9, inside the row that b made six pixels tall.
    ASSERT_EQ(cache->add(c.data(), 2, 2), 2);
    e.page->unlock();
    buffer = e.page->lock();
    EXPECT_EQ(buffer->pixelAt(9, 1)[3], 0x77);
    e.page->unlock();
}
