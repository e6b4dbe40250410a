// The library list: only libraries whose onLoad succeeds are kept, and every hook runs in
// registration order.
#include "script/Library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs each hook with its name into a vector shared by all instances, so the order of calls across
// libraries can be compared afterwards; onLoad returns the flag given at construction.
class RecordingLibrary : public Quorvantis::Library {
public:
    RecordingLibrary(std::string name, bool loads, std::vector<std::string>& log)
        : m_name(std::move(name)), m_loads(loads), m_log(log) {}
    bool onLoad(HSQUIRRELVM) override { m_log.push_back("load " + m_name); return m_loads; }
    void onUnload(HSQUIRRELVM) override { m_log.push_back("unload " + m_name); }
    void onBeginFrame(HSQUIRRELVM) override { m_log.push_back("begin " + m_name); }
    void onEndFrame(HSQUIRRELVM) override { m_log.push_back("end " + m_name); }

private:
    std::string m_name;
    bool m_loads;
    std::vector<std::string>& m_log;
};

} // namespace

TEST(LibraryList, KeepsLoadedLibrariesAndCallsHooksInRegistrationOrder)
{
    std::vector<std::string> log;
    // The list is given no machine; the recording hooks ignore the one they receive.
    Quorvantis::LibraryList list(nullptr);
    EXPECT_TRUE(list.load(std::make_shared<RecordingLibrary>("a", true, log)));
    // "b" runs its onLoad, which logs, but reports failure, so the list keeps only "a" and "c"; a
    // null library is refused without any log line.
    EXPECT_FALSE(list.load(std::make_shared<RecordingLibrary>("b", false, log)));
    EXPECT_FALSE(list.load(nullptr));
    EXPECT_TRUE(list.load(std::make_shared<RecordingLibrary>("c", true, log)));
    EXPECT_EQ(list.libraries().size(), 2u);
    list.beginFrame();
    list.endFrame();
    // Unloading calls onUnload on each kept library and then empties the list.
    list.unload();
    EXPECT_TRUE(list.libraries().empty());
    const std::vector<std::string> expected = {"load a", "load b", "load c", "begin a", "begin c",
                                               "end a", "end c", "unload a", "unload c"};
    EXPECT_EQ(log, expected);
}

TEST(LibraryList, BaseHooksDoNothingAndLoadSucceeds)
{
    Quorvantis::LibraryList list(nullptr);
    // The base Library's onLoad succeeds, and each hook of a base instance may be called without
    // effect.
    EXPECT_TRUE(list.load(std::make_shared<Quorvantis::Library>()));
    list.beginFrame();
    list.endFrame();
    list.unload();
}
