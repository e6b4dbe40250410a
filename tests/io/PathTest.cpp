/*
 * Checks the static Path helpers on sample strings. normalise turns "/" into "\\" and trims a
 * trailing separator. The other splitting helpers work on the string as given, so a "/" is no
 * separator to them.
 */
#include "io/Path.h"

#include "io/TempDir.h"

#include <gtest/gtest.h>

using namespace QvIO;

TEST(Path, RulesOnSampleInputs) {
    struct Case {
        std::u16string in, normalised, parent, fileName, stem, extension;
    };
    // The extension is whatever follows the last dot, even across a separator: "a.d\\file" gives
    // the extension "d\\file" and the stem "file".
    const Case cases[] = {
        {u"a/b/", u"a\\b", u"", u"a/b/", u"a/b/", u""},  // "/" only counts once normalised
        {u"a\\b\\c.txt", u"a\\b\\c.txt", u"a\\b", u"c.txt", u"c", u"txt"},
        {u"a\\b\\c.tar.gz", u"a\\b\\c.tar.gz", u"a\\b", u"c.tar.gz", u"c.tar", u"gz"},
        {u"a.d\\file", u"a.d\\file", u"a.d", u"file", u"file", u"d\\file"},
        {u"a\\b", u"a\\b", u"a", u"b", u"b", u""},
        {u"plain", u"plain", u"", u"plain", u"plain", u""},
        {u"x\\\\", u"x\\", u"x", u"", u"", u""},
        {u"", u"", u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        // The input is traced in UTF-8 so that a failing case can be told apart in the output.
        SCOPED_TRACE(utf16ToUtf8(c.in));
        EXPECT_EQ(Path::normalise(c.in), c.normalised);
        EXPECT_EQ(Path::parent(c.in), c.parent);
        EXPECT_EQ(Path::fileName(c.in), c.fileName);
        EXPECT_EQ(Path::nameWithoutExtension(c.in), c.stem);
        EXPECT_EQ(Path::extension(c.in), c.extension);
    }
}

TEST(Path, CombineRefusesDrivesAndNormalises) {
    EXPECT_EQ(Path::combine(u"dir", u"sub/file.txt"), u"dir\\sub\\file.txt");
    EXPECT_EQ(Path::combine(u"dir", u"sub\\"), u"dir\\sub");
    // A second part holding a drive colon yields an empty string rather than a joined path.
    EXPECT_EQ(Path::combine(u"dir", u"C:\\x"), u"");
}

TEST(Path, FullPathResolvesAgainstCurrentDirectory) {
    QvTest::TempDir dir;
    QvTest::ScopedCwd cwd(dir.at());
    EXPECT_EQ(Path::fullPath(u"data.txt"), dir.runtime("data.txt"));
    EXPECT_EQ(Path::fullPath(u"a/./b/../c.txt"), dir.runtime("a/c.txt"));
    // A leading "/" counts as the root and ".." is resolved: "/x/y/../z" becomes "\\x\\z".
    EXPECT_EQ(Path::fullPath(u"/x/y/../z"), u"\\x\\z");
    // A ".." above the root stays at the root.
    EXPECT_EQ(Path::fullPath(u"\\..\\.."), u"\\");
    // Unlike normalise, fullPath keeps the trailing separator.
    EXPECT_EQ(Path::fullPath(u"sub\\"), dir.runtime("sub") + u"\\");
    EXPECT_EQ(Path::fullPath(u""), u"");
}

TEST(Path, PathEqualsIgnoresCaseOnly) {
    EXPECT_TRUE(Path::pathEquals(u"Image\\Title.PNG", u"image\\title.png"));
    // Case folding reaches beyond ASCII: the accented lower-case letters match their upper-case
    // forms.
    EXPECT_TRUE(Path::pathEquals(u"\u00e9t\u00e9", u"\u00c9T\u00c9"));
    // Only case is ignored; "/" and "\\" still differ.
    EXPECT_FALSE(Path::pathEquals(u"a\\b", u"a/b"));
    EXPECT_FALSE(Path::pathEquals(u"ab", u"abc"));
}
