// The reuse list behind Graphics.Font: one native font per face name, size and style while any
// script object holds it.
#include <gtest/gtest.h>

#include "graphics/Graphics.h"
#include "graphics/NullEngine.h"
#include "graphics/ScFont.h"

using namespace QvGraphics;
using Quorvantis::ScFont;

TEST(ScFont, SameNameSizeAndStyleShareOneFont) {
    ASSERT_TRUE(startGraphics(std::make_shared<NullEngine>(), nullptr, nullptr, nullptr, nullptr));
    {
        auto first = ScFont::sharedFont(u"ＭＳ ゴシック", 16, false, false);
        ASSERT_TRUE(first);
        EXPECT_EQ(ScFont::sharedFont(u"ＭＳ ゴシック", 16, false, false), first);
        // Anything different is another font: the name compares exactly, as written.
        for (auto other : {ScFont::sharedFont(u"MS Gothic", 16, false, false),
                           ScFont::sharedFont(u"ＭＳ ゴシック", 17, false, false),
                           ScFont::sharedFont(u"ＭＳ ゴシック", 16, true, false),
                           ScFont::sharedFont(u"ＭＳ ゴシック", 16, false, true)}) {
            ASSERT_TRUE(other);
            EXPECT_NE(other, first);
        }
        std::weak_ptr<IFont> watch = first;
        first.reset();
        EXPECT_TRUE(watch.expired()) << "the list holds fonts weakly";
        EXPECT_TRUE(ScFont::sharedFont(u"ＭＳ ゴシック", 16, false, false)) << "a new one after the last holder went";
    }
    stopGraphics();
    EXPECT_FALSE(ScFont::sharedFont(u"ＭＳ ゴシック", 16, false, false)) << "no context, no font";
}
