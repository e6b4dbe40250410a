// Controllers and their components over input pushed through SDL's event queue.
#include "input/InputTestSupport.h"

#include "input/Controller.h"
#include "input/FixedComponent.h"
#include "input/InputNames.h"
#include "input/VolatileComponent.h"

#include <initializer_list>

namespace {

using QvInput::Core::Controller;

// Adds one getter per name, in order, and hands back the same component so it can go straight into
// setComponent. The result of addGetter is ignored. A name that createGetter does not know gives
// null, and addGetter(nullptr) answers false (see ComponentBookkeeping), so such a name is dropped
// silently.
std::shared_ptr<QvInput::IComponent> bound(std::shared_ptr<QvInput::IComponent> component,
                                           std::initializer_list<const char16_t*> names)
{
    for (const char16_t* name : names)
        component->addGetter(QvInput::createGetter(name));
    return component;
}

// The component kind these tests bind to keys and buttons. Its pushed, pressed and released
// answers follow the bound inputs from one update to the next.
std::shared_ptr<QvInput::IComponent> button(std::initializer_list<const char16_t*> names)
{
    return bound(std::make_shared<QvInput::Core::VolatileComponent>(), names);
}

// The component kind these tests bind to the mouse axis. After focus is lost it keeps the last
// value it read.
std::shared_ptr<QvInput::IComponent> axis(std::initializer_list<const char16_t*> names)
{
    return bound(std::make_shared<QvInput::Core::FixedComponent>(), names);
}

// Holds the four answers for one id, so a single EXPECT_EQ compares them all. The defaulted ==
// compares member by member.
struct Answers {
    bool pushed, pressed, released;
    int32_t value;
    bool operator==(const Answers&) const = default;
};

// Lets a failing EXPECT_EQ print each field by name instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Answers& a)
{
    return os << "pushed " << a.pushed << " pressed " << a.pressed << " released " << a.released << " value "
              << a.value;
}

// Asks isPushed, isPressed, isReleased and getValue, in that order. The first test calls this
// twice per frame to show that asking has no side effect.
Answers answers(Controller& controller, int32_t id)
{
    return {controller.isPushed(id), controller.isPressed(id), controller.isReleased(id), controller.getValue(id)};
}

// key, motion and focus queue SDL events. The controller sees them only once nextFrame has run and
// update is called.
class Controllers : public QvTest::InputDevicesTest {
protected:
    Controller controller{handle()};
};

TEST_F(Controllers, ButtonHeldOverThreeUpdatesIsPushedOnceAndReleasedOnce)
{
    ASSERT_TRUE(controller.setComponent(0, button({u"key.space"})));
    EXPECT_EQ(answers(controller, 0), (Answers{false, false, false, 0})); // (0, 0) until updated
    key(SDL_SCANCODE_SPACE, true);
    // Pushed holds only on the first update after the key goes down. Pressed and the value 1 last
    // for as long as the key is held.
    const Answers held[] = {{true, true, false, 1}, {false, true, false, 1}, {false, true, false, 1}};
    for (const Answers& expected : held) {
        nextFrame();
        controller.update();
        EXPECT_EQ(answers(controller, 0), expected);
        EXPECT_EQ(answers(controller, 0), expected); // asking again changes nothing
    }
    // Released holds for one update only. The next update clears it even though no new frame came
    // in.
    key(SDL_SCANCODE_SPACE, false);
    nextFrame();
    controller.update();
    EXPECT_EQ(answers(controller, 0), (Answers{false, false, true, 0}));
    controller.update();
    EXPECT_EQ(answers(controller, 0), (Answers{false, false, false, 0}));
}

// Losing focus counts as letting go of every button. The axis keeps 40 even though the cursor
// moved to 90 while unfocused.
TEST_F(Controllers, FocusLossReleasesButtonsAndKeepsAxes)
{
    controller.setComponent(0, button({u"key.a"}));
    controller.setComponent(1, axis({u"mouse.x"}));
    key(SDL_SCANCODE_A, true);
    motion(40, 5);
    nextFrame();
    controller.update();
    EXPECT_EQ(answers(controller, 0), (Answers{true, true, false, 1}));
    EXPECT_EQ(controller.getValue(1), 40);

    focus(false);
    motion(90, 5);
    nextFrame();
    controller.update();
    EXPECT_EQ(answers(controller, 0), (Answers{false, false, true, 0}));
    EXPECT_EQ(controller.getValue(1), 40);

    // Back in focus with the key still held: pushed again, and the axis follows the cursor.
    focus(true);
    key(SDL_SCANCODE_A, true);
    nextFrame();
    controller.update();
    EXPECT_EQ(answers(controller, 0), (Answers{true, true, false, 1}));
    EXPECT_EQ(controller.getValue(1), 90);
}

TEST_F(Controllers, ValueIsTheSumOfItsInputs)
{
    // key.z is bound twice, so one press counts 2. Adding enter makes 3. joy0.btn1 adds 0 because
    // no joystick input is given. Pushed is false the second time because the component was
    // already pressed.
    controller.setComponent(0, button({u"key.z", u"key.enter", u"joy0.btn1", u"key.z"}));
    key(SDL_SCANCODE_Z, true);
    nextFrame();
    controller.update();
    EXPECT_EQ(answers(controller, 0), (Answers{true, true, false, 2})); // bound twice
    key(SDL_SCANCODE_RETURN, true);
    nextFrame();
    controller.update();
    EXPECT_EQ(answers(controller, 0), (Answers{false, true, false, 3}));
}

TEST_F(Controllers, IdsAscendAndRebindingStartsOver)
{
    // Ids set in the order 5, 1, 3 come back from getIds sorted.
    for (int32_t id : {5, 1, 3})
        controller.setComponent(id, button({u"key.b"}));
    EXPECT_EQ(controller.getIds(), (std::vector<int32_t>{1, 3, 5}));
    key(SDL_SCANCODE_B, true);
    nextFrame();
    controller.update();
    // A second update with no new frame clears pushed and leaves pressed.
    controller.update();
    EXPECT_EQ(answers(controller, 3), (Answers{false, true, false, 1}));
    // Rebinding an id drops its state, so it answers all false until the next update. That update
    // reports a fresh push because the key is still down.
    controller.setComponent(3, button({u"key.b"}));
    EXPECT_EQ(answers(controller, 3), (Answers{false, false, false, 0}));
    controller.update();
    EXPECT_EQ(answers(controller, 3), (Answers{true, true, false, 1}));
    controller.removeComponent(3);
    EXPECT_EQ(controller.getIds(), (std::vector<int32_t>{1, 5}));
}

TEST_F(Controllers, UnboundIdsAndEmptyHandles)
{
    // setComponent refuses a null component. An unbound id answers zeros, and removing it still
    // reports success.
    EXPECT_FALSE(controller.setComponent(0, nullptr));
    EXPECT_EQ(answers(controller, 42), (Answers{false, false, false, 0}));
    EXPECT_FALSE(controller.setEffect(42, nullptr));
    EXPECT_EQ(controller.getComponent(42), nullptr);
    EXPECT_TRUE(controller.removeComponent(42));
    EXPECT_TRUE(controller.update());
}

class Doubling : public QvInput::IEffect {
public:
    int32_t apply(int32_t value) override { return value * 2; }
};

TEST_F(Controllers, ComponentBookkeeping)
{
    // Getters may repeat. removeGetter matches by object and takes the first match. The new key.y
    // getter matches nothing, yet the call answers true. After z, z, x with the first z removed,
    // the list is z, x. Index 2 is out of range, and index 1 removes x.
    auto component = button({});
    auto z = QvInput::createGetter(u"key.z");
    EXPECT_FALSE(component->addGetter(nullptr));
    EXPECT_TRUE(component->addGetter(z));
    EXPECT_TRUE(component->addGetter(z));
    EXPECT_TRUE(component->addGetter(QvInput::createGetter(u"key.x")));
    EXPECT_FALSE(component->removeGetter(nullptr));
    EXPECT_TRUE(component->removeGetter(z)); // the first of the two
    EXPECT_TRUE(component->removeGetter(QvInput::createGetter(u"key.y"))); // absent: still true
    EXPECT_EQ(component->getGetterCount(), 2u);
    EXPECT_FALSE(component->removeGetterAt(2));
    EXPECT_TRUE(component->removeGetterAt(1));
    EXPECT_EQ(component->getGetters(), (std::vector<std::shared_ptr<QvInput::IGetter>>{z}));

    controller.setComponent(0, component);
    // The effect is applied to the summed value: key.z pressed gives 1, which is doubled to 2.
    // After clearGetters and another update the value is 0.
    auto effect = std::make_shared<Doubling>();
    EXPECT_TRUE(controller.setEffect(0, effect));
    EXPECT_EQ(controller.getEffect(0), effect);
    key(SDL_SCANCODE_Z, true);
    nextFrame();
    controller.update();
    EXPECT_EQ(controller.getValue(0), 2);
    EXPECT_TRUE(component->clearGetters());
    controller.update();
    EXPECT_EQ(controller.getValue(0), 0);
}

} // namespace
