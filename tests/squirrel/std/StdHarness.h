// A virtual machine with every standard library and the error handlers registered, which
// runs script text (UTF-8 here, whatever the machine's width) and keeps what it printed.
#pragma once

#include <squirrel.h>

#include <string>

namespace QvSqStdTest {

using SqString = std::basic_string<SQChar>;

SqString toSq(const std::string& utf8);
std::string fromSq(const SQChar* s, size_t len);
std::string fromSq(const SqString& s);

struct ScriptResult {
    bool ok = false;
    std::string out; // the print function
    std::string err; // the error function: error reports, compile errors
};

class StdVm {
public:
    StdVm();
    ~StdVm();
    StdVm(const StdVm&) = delete;
    StdVm& operator=(const StdVm&) = delete;

    // Compiles `source` as the file `name` and runs it with the root table as `this`.
    ScriptResult run(const std::string& source, const std::string& name = "test.nut");

    HSQUIRRELVM vm() const { return m_vm; }

private:
    HSQUIRRELVM m_vm;
};

// A fresh directory for files a test writes; removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

} // namespace QvSqStdTest
