// Runs Squirrel snippets on a fresh machine through the C API and collects what they print
// (through a native `out`) and the error they end with, as 8-bit text whatever the width.
#pragma once

#include "squirrel.h"

#include <string>


namespace SqTest {

inline std::basic_string<SQChar> widen(const std::string& s)
{
    std::basic_string<SQChar> out;
    for (unsigned char c : s)
        out.push_back(static_cast<SQChar>(c));
    return out;
}

inline std::string narrow(const SQChar* s)
{
    std::string out;
    for (; s && *s; ++s)
        out.push_back(static_cast<char>(*s));
    return out;
}

struct Result {
    bool compiled = false;
    bool ok = false;
    std::string output;
    std::string error;
};

class Machine {
public:
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    // Compiles and runs `source` as a script's main function.
    Result run(const std::string& source);
    HSQUIRRELVM vm() const { return v_; }
    std::string output;

private:
    HSQUIRRELVM v_;
};

} // namespace SqTest
