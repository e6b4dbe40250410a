// The Collection library: an empty table `Collection` that its built-in script fills with
// copy, remove, select, removed and selected for arrays and tables. It has no frame hooks.
#pragma once

#include "script/Library.h"

#include <memory>

namespace Quorvantis {

class CollectionLibrary : public Library {
public:
    // Makes the table, then runs the built-in script; false if the script fails.
    bool onLoad(HSQUIRRELVM v) override;
};

std::shared_ptr<Library> createCollectionLibrary();

} // namespace Quorvantis
