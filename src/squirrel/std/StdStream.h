// The stream methods shared by blob and file (read/write numbers and blobs, seek, tell...),
// declared once as the registry class "std_stream" that both classes derive from.
#pragma once

#include "StdUtil.h"
#include "sqstdio.h"

namespace QvSqStd {

inline SQUserPointer streamTag() { return reinterpret_cast<SQUserPointer>(static_cast<uintptr_t>(SQSTD_STREAM_TYPE_TAG)); }
inline SQUserPointer fileTag() { return reinterpret_cast<SQUserPointer>(static_cast<uintptr_t>(SQSTD_STREAM_TYPE_TAG | 1)); }
inline SQUserPointer blobTag() { return reinterpret_cast<SQUserPointer>(static_cast<uintptr_t>(SQSTD_STREAM_TYPE_TAG | 2)); }

// Creates (once per virtual machine) the stream base class, then the class `name` derived
// from it with `methods`, stores that class in the registry under `regName`, and adds it and
// `globals` to the table on top of the stack.
SQRESULT declareStream(HSQUIRRELVM v, const SQChar* name, SQUserPointer typetag, const SQChar* regName,
                       const StdFunction* methods, size_t methodCount, const StdFunction* globals, size_t globalCount);

// Pushes the class stored in the registry under `regName`.
SQRESULT pushRegistryClass(HSQUIRRELVM v, const SQChar* regName);

} // namespace QvSqStd
