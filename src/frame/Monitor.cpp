// The single-instance monitor: binding the abstract socket decides who is first; a later
// instance connects and sends one fixed request, which the holder reads without waiting.
// Abstract sockets are machine-wide and carry no permissions, so the name holds the user id
// (one instance per user, as a per-login object would be), a holder of our name that belongs
// to another user is ignored, and only requests from processes of the same user are honoured.
#include "frame/Monitor.h"

#include "io/Unicode.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace QvFrame::Core {
namespace {

constexpr char kRequest[] = "restore\n";
constexpr size_t kRequestSize = sizeof(kRequest) - 1;
// Connections that have not yet sent their request; more are dropped oldest first.
constexpr size_t kMaxPending = 8;
// sun_path less the leading zero byte of the abstract namespace.
constexpr size_t kMaxName = sizeof(sockaddr_un{}.sun_path) - 1;

socklen_t makeAddress(const std::string& name, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool sameUser(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == getuid();
}

// Whether the socket bound at the address belongs to another user (someone squatting on our
// name). A holder that cannot be reached counts as ours, as before.
bool heldByAnotherUser(const sockaddr_un& address, socklen_t size) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ucred cred{};
    socklen_t credSize = sizeof cred;
    const bool foreign = connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0 &&
                         getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &credSize) == 0 && cred.uid != getuid();
    close(fd);
    return foreign;
}

} // namespace

std::string Monitor::socketName(const std::u16string& name) {
    std::string full = "QvFrame_Monitor_" + std::to_string(getuid()) + "_" + QvIO::utf16ToUtf8(name);
    if (full.size() <= kMaxName) return full;
    // Different long names must not meet on a common prefix: FNV-1a of the whole name.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : full) hash = (hash ^ c) * 1099511628211ull;
    char suffix[18];
    std::snprintf(suffix, sizeof suffix, "#%016llx", static_cast<unsigned long long>(hash));
    return full.substr(0, kMaxName - 17) + suffix;
}

Monitor::Monitor(std::u16string name) : name_(std::move(name)) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un address;
    const socklen_t size = makeAddress(socketName(name_), address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 8) != 0) {
        const bool inUse = errno == EADDRINUSE;
        close(fd);
        // Another user's socket under our name must not keep our program from starting; it
        // is not ours to hold, so this instance runs without restore requests.
        first_ = inUse && heldByAnotherUser(address, size);
        return;
    }
    listener_ = fd;
    first_ = true;
}

Monitor::~Monitor() {
    for (const Pending& p : pending_) close(p.fd);
    if (listener_ >= 0) close(listener_);
}

bool Monitor::isFirst() { return first_; }

std::u16string Monitor::getName() { return name_; }

bool Monitor::requestRestore() {
    if (first_) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address;
    const socklen_t size = makeAddress(socketName(name_), address);
    // A Unix-domain connect completes at once or fails (EAGAIN when the holder's backlog is
    // full), and a fresh connection always has room for the few request bytes.
    bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                send(fd, kRequest, kRequestSize, MSG_NOSIGNAL) == static_cast<ssize_t>(kRequestSize);
    close(fd);
    return sent;
}

bool Monitor::takeRestoreRequest() {
    if (listener_ < 0) return false;
    for (;;) {
        int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (!sameUser(fd)) {
            close(fd);
            continue;
        }
        if (pending_.size() >= kMaxPending) {
            close(pending_.front().fd);
            pending_.erase(pending_.begin());
        }
        pending_.push_back({fd, {}});
    }

    bool requested = false;
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        char buffer[kRequestSize];
        const ssize_t n = recv(p.fd, buffer, kRequestSize - p.received.size(), MSG_DONTWAIT);
        bool done = true;
        if (n > 0) {
            p.received.append(buffer, static_cast<size_t>(n));
            // Anything but a prefix of the request is foreign and dropped.
            if (std::memcmp(p.received.data(), kRequest, p.received.size()) == 0) {
                if (p.received.size() == kRequestSize) requested = true;
                else done = false;
            }
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            done = false;  // the bytes are on their way; look again at the next pump
        }
        if (done) {
            close(p.fd);
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return requested;
}

} // namespace QvFrame::Core

namespace QvFrame {

std::shared_ptr<IMonitor> createMonitor(const std::u16string& name) {
    return std::make_shared<Core::Monitor>(name);
}

} // namespace QvFrame
