// The root table and the constant table of a machine as they were at one moment, so that they
// can be put back: a plug-in that is refused must not leave its functions behind.
#pragma once

#include <squirrel.h>

namespace Quorvantis {

class GlobalTablesSnapshot {
public:
    // Remembers every slot of both tables (the values themselves, not copies of them).
    explicit GlobalTablesSnapshot(HSQUIRRELVM v);
    ~GlobalTablesSnapshot();
    GlobalTablesSnapshot(const GlobalTablesSnapshot&) = delete;
    GlobalTablesSnapshot& operator=(const GlobalTablesSnapshot&) = delete;

    // Makes both tables hold exactly the remembered slots again: slots added since are
    // deleted, changed and deleted ones get their old values back.
    void restore();

private:
    struct Saved {
        HSQOBJECT table; // the live table
        HSQOBJECT copy;  // a shallow copy taken at construction
    };
    void save(Saved& saved);
    void restore(const Saved& saved);
    void release(Saved& saved);

    HSQUIRRELVM vm_;
    Saved root_;
    Saved constants_;
};

} // namespace Quorvantis
