// The IO library: the table `IO` with the file, text and byte classes, the disk functions
// mkdir, remove, move and copy, the constant tables Encoding and OpenOption, and the
// built-in IO script's convenience functions. It has no frame hooks.
#pragma once

#include "script/Library.h"
#include "script/Binding.h"

#include <memory>
#include <span>

namespace Quorvantis {

class IOLibrary : public Library {
public:
    // Registers the classes, functions and constants, then runs the built-in IO script;
    // false if a class fails to register or the script does not run.
    bool onLoad(HSQUIRRELVM v) override;
};

std::shared_ptr<Library> createIOLibrary();

// The constant tables as registered (tests compare against these).
std::span<const Script::Constant> ioEncodingConstants();
std::span<const Script::Constant> ioOpenOptionConstants();

} // namespace Quorvantis
