// The Input library's hooks in a machine of its own: the devices are attached while it is
// loaded, and a hidden cursor is hidden at the end of a frame.
#include "input/InputTestSupport.h"

#include "host/HostState.h"
#include "input/LibInput.h"
#include "script/ScriptTestSupport.h"
#include "script/Vm.h"

namespace {

class InputLibraryHooks : public QvTest::InputDevicesTest {
protected:
    void SetUp() override
    {
        QvTest::InputDevicesTest::SetUp();
        // As during a script run: controllers belong to the current window.
        Quorvantis::setCurrentWindow(window());
        dir = QvTest::makeTempDir("input");
        Quorvantis::Script::setErrorReportDirectory(dir);
        vm = Quorvantis::Script::openMainMachine();
        ASSERT_NE(vm, nullptr);
        ASSERT_TRUE(library->onLoad(vm));
    }
    void TearDown() override
    {
        library->onUnload(vm); // a second time after a test's own: nothing more to detach
        Quorvantis::Script::closeMachine(vm);
        std::filesystem::remove_all(dir);
        Quorvantis::setCurrentWindow(nullptr);
        QvTest::InputDevicesTest::TearDown();
    }

    std::shared_ptr<Quorvantis::Library> library = Quorvantis::createInputLibrary();
    HSQUIRRELVM vm = nullptr;
    std::filesystem::path dir;
};

TEST_F(InputLibraryHooks, CursorHiddenAtTheEndOfTheFrameAndShownAtOnce)
{
    ASSERT_TRUE(QvTest::eval(vm, u"Input.setCursorVisible(false); return Input.isCursorVisible();") == u"false");
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    library->onEndFrame(vm);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ASSERT_TRUE(QvTest::eval(vm, u"Input.setCursorVisible(true); return Input.isCursorVisible();") == u"true");
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    library->onEndFrame(vm);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(InputLibraryHooks, ReadyMadeKeyboardReadsTheAttachedDevices)
{
    focus(true); // the devices the library attached start from SDL's focus, which a test never gets
    key(SDL_SCANCODE_LSHIFT, true);
    key(SDL_SCANCODE_A, true);
    nextFrame();
    EXPECT_EQ(QvTest::eval(vm, u"local k = Input.getKeyboardKeys(); return k.len() + \" \" + k[0] + \" \" + k[1];"),
              u"2 key.lshift key.a");
    library->onUnload(vm);
    nextFrame(); // without devices a frame holds nothing
    EXPECT_EQ(QvTest::eval(vm, u"return Input.getKeyboardKeys().len();"), u"0");
}

} // namespace
