// The Collection library on arrays and tables: copying, filtering into new collections and in
// place, and the refusal of other types.
#include "script/LibCollection.h"

#include "MathScriptFixture.h"

#include <gtest/gtest.h>

using namespace Quorvantis;
using QvTest::ExpressionCase;

namespace {

class LibCollection : public QvTest::LibraryMachineTest {
protected:
    void SetUp() override
    {
        LibraryMachineTest::SetUp();
        load({createCollectionLibrary()});
        // Tables are shown with their keys in order, so results do not depend on hashing.
        ASSERT_TRUE(Script::runText(m_vm, uR"(
            function keys(t) {
                local s = [];
                foreach (k, v in t) s.append(k + "=" + v);
                s.sort();
                local text = "{";
                foreach (i, e in s) text += (i > 0 ? "," : "") + e;
                return text + "}";
            }
            function even(k, v) { return v % 2 == 0; }
        )"));
    }
};

class LibCollectionValue : public LibCollection, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(LibCollectionValue, Shows)
{
    EXPECT_EQ(value(GetParam().expression), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibCollectionValue,
    ::testing::Values(
        // copy overwrites and resizes an array, and returns the destination itself.
        ExpressionCase{"Collection.copy([9, 9, 9, 9], [1, 2])", "[1,2]"},
        ExpressionCase{"Collection.copy([], [1, 2, 3])", "[1,2,3]"},
        ExpressionCase{"(function() { local d = [0]; return Collection.copy(d, [5]) == d; })()", "true"},
        // A table loses its old slots and receives the source's.
        ExpressionCase{"keys(Collection.copy({a = 1, z = 26}, {b = 2, c = 3}))", "{b=2,c=3}"},
        // Copying a collection into itself keeps it.
        ExpressionCase{"(function() { local t = {a = 1}; return keys(Collection.copy(t, t)); })()", "{a=1}"},
        ExpressionCase{"(function() { local a = [1, 2]; return Collection.copy(a, a); })()", "[1,2]"},
        // Arrays: kept values are appended in order, so indexes shift; the key is the index.
        ExpressionCase{"Collection.removed([1, 2, 3, 4], even)", "[1,3]"},
        ExpressionCase{"Collection.selected([1, 2, 3, 4], even)", "[2,4]"},
        ExpressionCase{"Collection.selected([5, 6, 7], function(k, v) { return k >= 1; })", "[6,7]"},
        ExpressionCase{"keys(Collection.removed({a = 1, b = 2, c = 3}, even))", "{a=1,c=3}"},
        ExpressionCase{"keys(Collection.selected({a = 1, b = 2, c = 3}, function(k, v) { return k == \"c\"; }))",
                       "{c=3}"},
        // A new collection each time: the source is unchanged.
        ExpressionCase{"(function() { local a = [1, 2]; Collection.removed(a, even); return a; })()", "[1,2]"},
        // In place: the same array object, now [1, 3].
        ExpressionCase{"(function() { local a = [1, 2, 3, 4]; local r = Collection.remove(a, even);"
                       " return [r == a, a]; })()",
                       "[true,[1,3]]"},
        ExpressionCase{"(function() { local t = {a = 1, b = 2}; local r = Collection.select(t, even);"
                       " return (r == t) + \" \" + keys(t); })()",
                       "true {b=2}"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

class LibCollectionError : public LibCollection, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(LibCollectionError, Throws)
{
    EXPECT_EQ(thrown(GetParam().expression), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LibCollectionError,
    ::testing::Values(ExpressionCase{"Collection.copy([], {})", "type miss match"},
                      ExpressionCase{"Collection.copy({}, [])", "type miss match"},
                      ExpressionCase{"Collection.copy(\"a\", \"b\")", "type miss match"},
                      ExpressionCase{"Collection.removed(\"abc\", even)", "type miss match"},
                      ExpressionCase{"Collection.selected(5, even)", "type miss match"},
                      ExpressionCase{"Collection.remove(null, even)", "type miss match"},
                      ExpressionCase{"Collection.select(1.5, even)", "type miss match"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
