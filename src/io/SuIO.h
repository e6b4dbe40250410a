// Script-side support shared by the IO classes: the file messages of the constructors, the
// streams they open through the file manager, and calls of the classes kept in the IO table
// (so that a method that makes another IO object raises that constructor's own errors).
#pragma once

#include "io/IInputStream.h"
#include "io/Encoding.h"
#include "io/IOutputStream.h"

#include <squirrel.h>

#include <memory>
#include <string>

namespace Quorvantis::IOSupport {

// The arguments the file classes are made with: (path [, options [, encoding]]), read after
// the constructor's pattern has matched. The encoding defaults to Shift_JIS.
struct OpenArguments {
    std::u16string path;
    int64_t options = 0;
    int64_t encoding = QvIO::Encoding::SJIS;
};
OpenArguments openArguments(HSQUIRRELVM v, SQInteger nargs);

// "ファイル '<path>' の読み込みに失敗しました。" / "ファイル '<path>' の生成に失敗しました。"
// with the path as the script gave it.
std::u16string readFailedMessage(const std::u16string& path);
std::u16string createFailedMessage(const std::u16string& path);

// Streams of the file manager for the normalised path; empty when there is no manager or the
// file cannot be opened with these options.
std::shared_ptr<QvIO::IInputStream> openInput(const std::u16string& path, int64_t options);
std::shared_ptr<QvIO::IOutputStream> openOutput(const std::u16string& path, int64_t options);

// Pushes IO[className] and the root table as `this`; false (and a script error raised) when
// the IO table has no such slot. Push the arguments, then call callPrepared.
bool prepareCall(HSQUIRRELVM v, const char* className);
// Calls what prepareCall pushed with nargs arguments above it and leaves only the result.
// Returns 1, or SQ_ERROR with the callee's error pending for the calling script.
SQInteger callPrepared(HSQUIRRELVM v, SQInteger nargs);

} // namespace Quorvantis::IOSupport
