// The single-instance monitor on Linux: an abstract Unix-domain socket named
// "QvFrame_Monitor_" + user id + "_" + name. Only one socket can be bound to a name, and the
// kernel drops it with its process, even a killed one. The holder accepts restore requests.
#pragma once

#include "frame/IMonitor.h"

#include <string>
#include <vector>

namespace QvFrame::Core {

class Monitor final : public IMonitor {
public:
    explicit Monitor(std::u16string name);
    ~Monitor() override;
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    bool isFirst() override;
    std::u16string getName() override;
    bool requestRestore() override;
    bool takeRestoreRequest() override;

    // The socket name for this user, without the leading zero byte of the abstract namespace;
    // names too long for a socket address are shortened and given a hash of the whole name.
    static std::string socketName(const std::u16string& name);

private:
    struct Pending { int fd; std::string received; };

    std::u16string name_;
    int listener_ = -1;
    bool first_ = false;
    std::vector<Pending> pending_;
};

} // namespace QvFrame::Core
