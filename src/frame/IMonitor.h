// The single-instance monitor: a system-wide name that only one live process can hold, and
// through which a later instance asks the holder to bring its window to the front.
#pragma once

#include <memory>
#include <string>

namespace QvFrame {

class IMonitor {
public:
    virtual ~IMonitor() = default;
    // True when this process holds the name (no other live process did when it was made).
    virtual bool isFirst() = 0;
    virtual std::u16string getName() = 0;
    // As a later instance: asks the holder to restore and raise its window; false if no
    // holder took the request.
    virtual bool requestRestore() = 0;
    // As the holder: true if a restore request arrived since the last call. Never waits.
    virtual bool takeRestoreRequest() = 0;
};

// The monitor for "QvFrame_Monitor_" + name, held per user; never empty (isFirst is false on
// failure).
std::shared_ptr<IMonitor> createMonitor(const std::u16string& name);

} // namespace QvFrame
