// The math and system libraries: results, types and the errors of wrong arguments.
#include "StdCases.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace QvSqStdTest;

TEST(StdMath, Functions)
{
    StdVm vm;
    // Floats print with six significant digits, so atan2(1, 1) reads 0.785398. abs returns an
    // integer, truncating -5.5 to 5, while fabs gives a float; abs of the smallest 64-bit integer
    // stays negative because 9223372036854775808 does not fit. Expected texts starting with E: are
    // the error the script must raise.
    const ValueCase cases[] = {
        {"abs(-5)", "5"},
        {"abs(-5.5)", "5"},
        {"typeof abs(-5.5)", "integer"},
        {"abs(-9223372036854775807 - 1)", "-9223372036854775808"},
        {"fabs(-5)", "5"},
        {"typeof fabs(-5)", "float"},
        {"sqrt(4)", "2"},
        {"floor(2.5)", "2"},
        {"floor(-2.5)", "-3"},
        {"ceil(2.1)", "3"},
        {"typeof ceil(2)", "float"},
        {"pow(2, 10)", "1024"},
        {"atan2(1, 1)", "0.785398"},
        {"sin(0) + cos(0)", "1"},
        {"tan(0)", "0"},
        {"asin(1)", "1.5708"},
        {"acos(1)", "0"},
        {"atan(1)", "0.785398"},
        {"exp(1)", "2.71828"},
        {"log(exp(2))", "2"},
        {"log10(1000)", "3"},
        {"log(0)", "-inf"},
        {"PI", "3.14159"},
        {"RAND_MAX", "2147483647"},
        {"typeof rand()", "integer"},
        {"local r = rand(); return r >= 0 && r <= RAND_MAX;", "true"},
        {"srand(5); local a = rand(); srand(5); return a == rand();", "true"},
        {"abs(\"x\")", "E:parameter 1 has an invalid type 'string' ; expected: 'integer|float'"},
        {"pow(2)", "E:wrong number of parameters"},
    };
    expectValues(vm, cases);
}

TEST(StdSystem, ClockDateAndEnvironment)
{
    // Setting one variable and unsetting the other before the VM starts gives getenv a known value
    // and a surely absent name, whatever the parent environment holds.
    setenv("QV_STD_TEST_VAR", "a value", 1);
    unsetenv("QV_STD_TEST_UNSET");
    StdVm vm;
    // date(0, 'u') is the UTC epoch: months and yday count from 0, and wday 4 is Thursday.
    // 951782400 is 11016 days, 59 past the start of 2000, so the leap day gives month 1, day 29,
    // yday 59. system returns the raw wait status, 3 << 8 = 768.
    const ValueCase cases[] = {
        {"local d = date(0, 'u'); return d.year + \" \" + d.month + \" \" + d.day + \" \" + d.hour + \" \" + d.min + \" \" + d.sec + \" \" + d.wday + \" \" + d.yday;",
         "1970 0 1 0 0 0 4 0"},
        {"local d = date(951782400, 'u'); return d.year + \" \" + d.month + \" \" + d.day + \" \" + d.yday;", "2000 1 29 59"},
        {"typeof date()", "table"},
        {"date(1e30, 'u')", "E:crt api failure"},
        {"date().year >= 2024", "true"},
        {"date(\"a\")", "E:parameter 1 has an invalid type 'string' ; expected: 'integer|float'"},
        {"typeof clock()", "float"},
        {"typeof time()", "integer"},
        {"time() > 1700000000", "true"},
        {"getenv(\"QV_STD_TEST_VAR\")", "a value"},
        {"getenv(\"QV_STD_TEST_UNSET\")", "null"},
        {"system(\"exit 3\")", "768"},
        {"remove(\"/nonexistent-qv/file\")", "E:remove() failed"},
        {"rename(\"/nonexistent-qv/a\", \"/nonexistent-qv/b\")", "E:rename() failed"},
    };
    expectValues(vm, cases);
}

TEST(StdSystem, RemoveAndRenameFiles)
{
    TempDir dir;
    // The ofstream is a temporary, so the byte is written and the file closed before the script
    // runs.
    std::ofstream(dir.file("a.txt")) << "x";
    StdVm vm;
    std::string a = dir.file("a.txt"), b = dir.file("b.txt");
    // print is reached only when neither rename nor remove raised, so "done" shows that both steps
    // ran.
    ScriptResult r = vm.run("rename(\"" + a + "\", \"" + b + "\"); remove(\"" + b + "\"); print(\"done\");");
    EXPECT_EQ(r.out, "done") << r.err;
    EXPECT_FALSE(std::ifstream(a).good());
    EXPECT_FALSE(std::ifstream(b).good());
}
