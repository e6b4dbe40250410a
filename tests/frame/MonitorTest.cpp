/*
 * Tests the single-instance monitor from createMonitor: the first holder of a name is first, a
 * later instance's requestRestore reaches it, and takeRestoreRequest consumes each request once.
 * Names map through Core::Monitor::socketName to abstract Unix sockets, which the tests also reach
 * directly. Holder runs QV_MONITOR_HOLDER as a separate holding process and reads its output
 * lines. OtherUser forks a child that takes a name as another user.
 */
#include "frame/Monitor.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace QvFrame;

extern char** environ;

namespace {

// Unique per test process, so that parallel test runs never meet on a name.
std::u16string uniqueName(const char16_t* stem) {
    std::string pid = std::to_string(getpid());
    // The pid's digits are ASCII, so widening each byte keeps the text: pid 42 turns u"same" into
    // u"same_42".
    return std::u16string(stem) + u"_" + std::u16string(pid.begin(), pid.end());
}

// The holder process with its standard output on a pipe.
class Holder {
public:
    explicit Holder(const std::u16string& name) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The holder's output goes to the pipe's write end, and the child closes the read end.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string arg(name.begin(), name.end());
        char* argv[] = {const_cast<char*>(QV_MONITOR_HOLDER), const_cast<char*>(arg.c_str()), nullptr};
        if (posix_spawn(&pid_, QV_MONITOR_HOLDER, &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Dropping the parent's write end lets readLine see end of file once the holder exits,
        // instead of waiting.
        close(fds[1]);
        out_ = fds[0];
    }
    ~Holder() {
        kill();
        if (out_ >= 0) close(out_);
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        // Reaping the child means its name is released by the time this returns; setting pid_ to
        // -1 makes a second kill a no-op.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // The next line, or "" after 10 s without one.
    std::string readLine() {
        std::string line;
        char c;
        while (true) {
            pollfd p{out_, POLLIN, 0};
            // One byte per read, so nothing past the newline is consumed; a timeout, an error or
            // end of file gives "".
            if (poll(&p, 1, 10000) != 1 || read(out_, &c, 1) != 1) return "";
            if (c == '\n') return line;
            line += c;
        }
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

} // namespace

TEST(Monitor, OnlyTheFirstHolderOfANameIsFirst) {
    const std::u16string name = uniqueName(u"same");
    auto a = createMonitor(name);
    auto b = createMonitor(name);
    auto other = createMonitor(uniqueName(u"other"));
    EXPECT_TRUE(a->isFirst());
    EXPECT_FALSE(b->isFirst());
    EXPECT_TRUE(other->isFirst());
    EXPECT_EQ(b->getName(), name);

    // Releasing both monitors frees the name, so a fresh monitor for it is first again.
    a.reset();
    b.reset();
    EXPECT_TRUE(createMonitor(name)->isFirst());
}

TEST(Monitor, LongNamesFitTheAddressAndStayDistinct) {
    // 300 units exceed sun_path, so socketName must shorten names yet keep apart ones that differ
    // only at the end.
    const std::u16string prefix(300, u'x');
    const std::string one = Core::Monitor::socketName(prefix + u"1");
    const std::string two = Core::Monitor::socketName(prefix + u"2");
    // One byte of sun_path goes to the leading zero of the abstract address, as the connect below
    // writes it.
    EXPECT_LE(one.size(), sizeof(sockaddr_un{}.sun_path) - 1);
    EXPECT_NE(one, two);
    EXPECT_EQ(Core::Monitor::socketName(u"Game"), "QvFrame_Monitor_" + std::to_string(getuid()) + "_Game");

    auto a = createMonitor(prefix + uniqueName(u"1"));
    auto b = createMonitor(prefix + uniqueName(u"2"));
    EXPECT_TRUE(a->isFirst());
    EXPECT_TRUE(b->isFirst());
}

TEST(Monitor, RestoreRequestReachesTheHolderOnce) {
    const std::u16string name = uniqueName(u"restore");
    EXPECT_FALSE(createMonitor(name + u"_nobody")->requestRestore());  // a later instance needs a holder

    auto first = createMonitor(name);
    auto second = createMonitor(name);
    EXPECT_FALSE(first->takeRestoreRequest());
    EXPECT_FALSE(first->requestRestore());  // the holder does not ask itself

    ASSERT_TRUE(second->requestRestore());
    EXPECT_TRUE(first->takeRestoreRequest());
    EXPECT_FALSE(first->takeRestoreRequest());
}

TEST(Monitor, ForeignTrafficIsNotARequest) {
    const std::u16string name = uniqueName(u"foreign");
    auto first = createMonitor(name);
    ASSERT_TRUE(first->isFirst());

    // A client that sends something else, and one that sends nothing and hangs up.
    for (const char* bytes : {"reboot\n", ""}) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string sock = Core::Monitor::socketName(name);
        // sun_path[0] stays zero from the value initialisation, making the address abstract; the
        // length counts the name without a terminator.
        std::memcpy(address.sun_path + 1, sock.data(), sock.size());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address),
                          static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + sock.size())), 0);
        // The empty string sends nothing, so that client just connects and hangs up.
        ASSERT_EQ(send(fd, bytes, std::strlen(bytes), 0), static_cast<ssize_t>(std::strlen(bytes)));
        close(fd);
    }
    EXPECT_FALSE(first->takeRestoreRequest());
    EXPECT_FALSE(first->takeRestoreRequest());
}

TEST(Monitor, AnotherProcessHoldsTheNameUntilItIsKilled) {
    const std::u16string name = uniqueName(u"process");
    Holder holder(name);
    // Waiting for "first" ensures the holder owns the name before this process tries to take it.
    ASSERT_EQ(holder.readLine(), "first");

    auto second = createMonitor(name);
    EXPECT_FALSE(second->isFirst());
    ASSERT_TRUE(second->requestRestore());
    EXPECT_EQ(holder.readLine(), "restore");
    second.reset();

    // Killing and reaping the holder releases its socket, freeing the name.
    holder.kill();
    EXPECT_TRUE(createMonitor(name)->isFirst());
}

namespace {

// Binds and listens on an abstract socket name; -1 on failure.
int listenOn(const std::string& socketName) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, socketName.data(), socketName.size());
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.size());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 8) != 0) return -1;
    return fd;
}

// A child process that becomes another user (nobody) and then takes a name: as that user's
// own run of the same program, or as a squatter on ours.
class OtherUser {
public:
    // The child reports one byte, '1' only if switching user and takeName both succeeded, then
    // pauses so that what it took stays held until the destructor kills it.
    explicit OtherUser(const std::function<bool()>& takeName) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            // The group is changed first, because after dropping the user id the process may no
            // longer change its group.
            const char answer = setgid(65534) == 0 && setuid(65534) == 0 && takeName() ? '1' : '0';
            (void)!write(ready[1], &answer, 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char answer = '0';
        // If fork failed or the child ended without writing, holds_ stays false.
        holds_ = pid_ > 0 && read(ready[0], &answer, 1) == 1 && answer == '1';
        close(ready[0]);
    }
    ~OtherUser() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    bool holds() const { return holds_; }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};

} // namespace

// The single-instance check is per user: another user's run of the same program, or another
// user's socket under our own name, never stops this user's program from starting.
TEST(Monitor, AnotherUsersHolderDoesNotCount) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to take a name as another user";
    const std::u16string name = uniqueName(u"user");
    {
        std::shared_ptr<IMonitor> theirs;
        // theirs is assigned in the forked child, and that child's copy of the monitor is what
        // holds the name.
        OtherUser other([&] { return (theirs = createMonitor(name))->isFirst(); });
        ASSERT_TRUE(other.holds());
        EXPECT_TRUE(createMonitor(name)->isFirst());
    }
    const std::string ours = Core::Monitor::socketName(name);
    OtherUser squatter([&] { return listenOn(ours) >= 0; });
    ASSERT_TRUE(squatter.holds());
    auto mine = createMonitor(name);
    // Another user's socket under our name counts as absent: mine is first and exchanges no
    // restore request with it.
    EXPECT_TRUE(mine->isFirst());
    EXPECT_FALSE(mine->requestRestore());
    EXPECT_FALSE(mine->takeRestoreRequest());
}
