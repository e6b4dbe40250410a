// The regular expression engine through its C functions: the pattern syntax, what matches,
// the captures, and hostile patterns and subjects that must neither crash nor hang.
#include <sqstdstring.h>

#include "StdHarness.h"

#include <gtest/gtest.h>

#include <string>

using namespace QvSqStdTest;

namespace {

// Owns one compiled pattern: rex is null and error holds the message when compilation fails, and
// the destructor frees rex in either case.
struct Rex {
    explicit Rex(const std::string& pattern) : text(toSq(pattern)) { rex = sqstd_rex_compile(text.c_str(), &error); }
    ~Rex() { sqstd_rex_free(rex); }
    SqString text;
    SQRex* rex = nullptr;
    const SQChar* error = nullptr;
};

// Empty for a pattern that compiles; otherwise the compiler's message, or "(no message)" when it
// failed without one.
std::string errorOf(const std::string& pattern)
{
    Rex r(pattern);
    if (r.rex)
        return "";
    return r.error ? fromSq(SqString(r.error)) : "(no message)";
}

// "begin-end" of the first match, or "none".
std::string searchOf(SQRex* rex, const SqString& subject)
{
    const SQChar *b = nullptr, *e = nullptr;
    // The end pointer is passed explicitly so the whole subject is searched; offsets count SQChar
    // units, bytes in the 8-bit build and code units in the 16-bit one.
    if (!sqstd_rex_searchrange(rex, subject.data(), subject.data() + subject.size(), &b, &e))
        return "none";
    return std::to_string(b - subject.data()) + "-" + std::to_string(e - subject.data());
}

} // namespace

TEST(StdRegex, Syntax)
{
    const struct {
        const char* pattern;
        const char* error; // "" when the pattern compiles
    } cases[] = {
        {"a|b|", ""}, {"|a", ""}, {"a||b", ""}, {"()", ""}, {"(?:)", ""}, {"*a", ""}, {"?", ""}, {"+", ""}, {"{", ""},
        {"a{2,}", ""}, {"a{1,3}", ""}, {"a{0}", ""}, {"a{99999}", ""}, {"[-a]", ""}, {"[^a]", ""}, {"[\\d_]", ""},
        {"[\\]]", ""}, {"]", ""}, {"a]", ""}, {"\\b", ""}, {"\\q", ""}, {")", ""}, {"a|)", ""}, {"a*?", ""}, {"a{1,2}?", ""}, {"x$y", ""}, {"^*", ""}, {".{3}", ""},
        {"(", "letter expected"}, {"()", ""}, {"\\m()", ""}, {"\\m(", "balanced chars expected"}, {"(?", "expected paren"}, {"(?:a", "expected paren"}, {"(?x)", "expected paren"},
        {"a)", "unexpected character"}, {"(a|)b)", "unexpected character"}, {"\\", "letter expected"}, {"a*?*", "unexpected character"}, {"a**", "unexpected character"}, {"a+*", "unexpected character"},
        {"a{2}{3}", "unexpected character"}, {"[a", "letter expected"}, {"[a\\", "letter expected"}, {"[]", "empty class"},
        {"[z-a]", "invalid range"}, {"[a-]", "invalid range"}, {"[a-", "invalid range"}, {"a{", "number expected"}, {"a{,2}", "number expected"},
        {"a{1", ", or } expected"}, {"a{1,2", ", or } expected"},
    };
    // Each pattern is compiled on its own; lone quantifiers such as "*a" or "?" are accepted, but
    // a quantifier right after a quantifier, as in "a**", is not.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.pattern), c.error) << c.pattern;
}

TEST(StdRegex, SearchMatchAndCaptures)
{
    const struct {
        const char* pattern;
        const char* subject;
        bool matches;         // the whole subject
        const char* search;   // first match, "begin-end" or "none"
        const char* captures; // each capture after the whole match, "begin-end" or "-" when unset
    } cases[] = {
        {"a|ab", "ab", true, "0-1", ""},
        {"(a|ab)c", "abc", true, "0-3", "0-2"},
        {"(a|ab)(c|bcd)", "abcd", true, "0-4", "0-1 1-4"},
        {"a*ab", "aaab", true, "0-4", ""},
        {"a?a?aa", "aa", true, "0-2", ""},
        {"(a*)*b", "aab", true, "0-3", "0-2"},
        {"(ab)*", "ababx", false, "0-4", "0-2"}, // a repeated group reports its first iteration
        {"((a)|(b))+", "ab", true, "0-2", "0-1 0-1 1-2"},
        {"((a)b)+", "abab", true, "0-4", "0-2 2-3"},
        {"(a)|(b)", "b", true, "0-1", "- 0-1"},
        {"(?:ab)+(c)", "ababc", true, "0-5", "4-5"},
        {"x*", "", true, "0-0", ""},
        {"\\m()", "f(a, (b), c) (d)", false, "1-12", ""},
        {"\\m()", "(()", false, "1-3", ""},
        {"x\\m<>", "x<a", false, "none", ""},
        {"$", "abc", false, "3-3", ""},
        {")", "a)", false, "1-2", ""},
        {"a.*?b", "axbxb", true, "0-3", ""},
        {"a+?", "aaa", true, "0-1", ""},
        {"a??b", "ab", true, "0-2", ""},
        {"a{1,2}?", "aaa", false, "0-1", ""},
        {"(ab)*?c", "ababc", true, "0-5", "0-2"},
        {"x*", "abc", false, "0-0", ""},
        {"^b", "ab", false, "none", ""},
        {"b$", "ab\n", false, "none", ""},
        {"a$", "ba", false, "1-2", ""},
        {"[a-c]+", "xxabcabd", false, "2-7", ""},
        {"[^\\s]+", "  hi there", false, "2-4", ""},
        {"[\\d_]+", "ab_12c", false, "2-5", ""},
        {"a{2}", "aaaa", false, "0-2", ""},
        {"a{2,3}", "aaaa", false, "0-3", ""},
        {"a{2,}", "aaaaa", true, "0-5", ""},
        {"a{0}b", "ab", false, "1-2", ""},
        {".*", "abc", true, "0-3", ""},
        {"a.c", "a\nc", true, "0-3", ""},
        {"\\t", "a\tb", false, "1-2", ""},
        {"\\d+\\.\\d*", "v 12.5x", false, "2-6", ""},
        {"(\\w+)@(\\w+)\\.com", "mail bob@site.com now", false, "5-17", "5-8 9-13"},
        {"\\bfoo\\b", "a foo_b foo.", false, "8-11", ""},
        {"\\B", "ab", false, "1-1", ""},
        {"\\l+", "ABcdE", false, "2-4", ""},
        {"\\u+", "abCDe", false, "2-4", ""},
        {"\\a+\\A", "ab1", true, "0-3", ""},
        {"\\x+\\X", "0aFq", true, "0-4", ""},
        {"\\p+\\P", "a.,;c", false, "1-5", ""},
        {"\\s\\S\\w\\W\\d\\D", " xa-1b", true, "0-6", ""},
        {"\\c\\C", "\x01z", true, "0-2", ""},
        {"\\.\\*\\\\", "a.*\\", false, "1-4", ""},
        {"日+本", "x日日本", false, "1-4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.subject);
        Rex r(c.pattern);
        // A pattern that fails to compile ends the whole test, since the calls below need a
        // compiled rex.
        ASSERT_NE(r.rex, nullptr);
        SqString subject = toSq(c.subject);
        // match is true only when the pattern covers the entire subject, while searchOf reports
        // the first match anywhere, so "(ab)*" on "ababx" fails to match yet finds 0-4.
        EXPECT_EQ(sqstd_rex_match(r.rex, subject.c_str()) != SQFalse, c.matches);
        // In UTF-8, "x日日本" is 10 bytes with the second 日 at bytes 4-6; a match from the first 日
        // fails because its repeated last byte is followed by the next 日, not 本, so the byte match
        // is 4-10.
        std::string found = searchOf(r.rex, subject);
        // The 8-bit build works on bytes: there "+" repeats the last byte of 日 only.
        if (std::string(c.pattern) == "日+本" && sizeof(SQChar) == 1)
            EXPECT_EQ(found, "4-10");
        else
            EXPECT_EQ(found, c.search);
        // Without a match there are no capture positions to compare, so the case ends here.
        if (found == "none")
            continue;
        std::string captures;
        // Subexpression 0 is the whole match, so captures start at 1; the count includes it,
        // giving 2 for "(b+)".
        for (SQInteger i = 1; i < sqstd_rex_getsubexpcount(r.rex); ++i) {
            SQRexMatch m;
            ASSERT_TRUE(sqstd_rex_getsubexp(r.rex, i, &m));
            captures += captures.empty() ? "" : " ";
            // An unset group has a null begin and prints as "-", as the first group of "(a)|(b)"
            // does on "b".
            captures += m.begin ? std::to_string(m.begin - subject.data()) + "-" + std::to_string(m.begin - subject.data() + m.len) : "-";
        }
        EXPECT_EQ(captures, c.captures);
    }
}

TEST(StdRegex, SearchEntryPoints)
{
    Rex r("(b+)");
    ASSERT_NE(r.rex, nullptr);
    SqString s = toSq("abbc");
    const SQChar *b = nullptr, *e = nullptr;
    ASSERT_TRUE(sqstd_rex_search(r.rex, s.c_str(), &b, &e));
    // In "abbc" the run of b's goes from offset 1 up to 3.
    EXPECT_EQ(b - s.c_str(), 1);
    EXPECT_EQ(e - s.c_str(), 3);
    EXPECT_EQ(sqstd_rex_getsubexpcount(r.rex), 2);
    SQRexMatch m;
    // Index 0 repeats the search bounds as a begin pointer and a length.
    ASSERT_TRUE(sqstd_rex_getsubexp(r.rex, 0, &m));
    EXPECT_EQ(m.begin, b);
    EXPECT_EQ(m.len, 2);
    // With a count of 2 the valid indices are 0 and 1, so 2 and -1 are both rejected.
    EXPECT_FALSE(sqstd_rex_getsubexp(r.rex, 2, &m));
    EXPECT_FALSE(sqstd_rex_getsubexp(r.rex, -1, &m));
    // A range stops where it is told to, and ^ is its beginning.
    EXPECT_FALSE(sqstd_rex_searchrange(r.rex, s.c_str(), s.c_str() + 1, &b, &e));
    Rex anchored("^b");
    // Starting the range at offset 1 lets ^ match the first "b", which a search from offset 0
    // would not.
    EXPECT_TRUE(sqstd_rex_searchrange(anchored.rex, s.c_str() + 1, s.c_str() + 4, &b, &e));
    sqstd_rex_free(nullptr);
}

TEST(StdRegex, HostileInputEndsCleanly)
{
    // Nesting deep enough to overflow a recursive parser is refused.
    std::string deep(100000, '(');
    // The pattern is 200001 characters: 100000 opening parens, one letter, 100000 closing ones.
    deep += "a" + std::string(100000, ')');
    EXPECT_NE(errorOf(deep), "");

    // Catastrophic backtracking gives up at the step limit instead of running for ages.
    Rex nested("(a+)+b");
    // 5000 a's followed by c can never end in b, so without the limit every split of the a's among
    // the nested repeats would be tried.
    SqString as = toSq(std::string(5000, 'a') + "c");
    EXPECT_EQ(searchOf(nested.rex, as), "none");
    EXPECT_FALSE(sqstd_rex_match(nested.rex, as.c_str()));

    // Long subjects: single-character repetition does not recurse per character...
    Rex any(".*z");
    SqString big = toSq(std::string(1000000, 'x') + "z");
    // The subject is 1000000 x's plus the z, so the full match ends at 1000001.
    EXPECT_EQ(searchOf(any.rex, big), "0-1000001");
    // ...and a repeated group stops at the depth bound with a shorter match, not a crash.
    Rex group("(ab)*");
    std::string abs;
    for (int i = 0; i < 200000; ++i)
        abs += "ab";
    SqString abText = toSq(abs);
    // The subject is 400000 characters; only a start of 0 and an end past 1000 are required, since
    // the depth bound may cut the match short.
    std::string found = searchOf(group.rex, abText);
    EXPECT_EQ(found.substr(0, 2), "0-");
    EXPECT_GT(std::stol(found.substr(2)), 1000);
}
