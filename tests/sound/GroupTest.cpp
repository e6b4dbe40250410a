// Groups: factor products down the tree, transport to every member, membership moves,
// refused cycles and depths, and a group that goes stopping its members.
#include <gtest/gtest.h>

#include "sound/Group.h"
#include "sound/MixedChannel.h"
#include "SoundModelSupport.h"

using namespace QvTest;
using QvSound::Group;
using QvSound::IGroup;

namespace {

// Creates a group and, when a parent is given, adds it to that parent; the result of add is
// ignored here.
std::shared_ptr<Group> makeGroup(const std::shared_ptr<IGroup>& parent = nullptr)
{
    auto group = std::make_shared<Group>();
    if (parent)
        parent->add(group);
    return group;
}

} // namespace

// Worked numbers: volume 0.5 × 0.5 × 0.8 = 0.2 and speed 0.5 × 1.5 × 1 = 0.75. Raising g to 1
// gives 1 × 0.5 × 0.8 = 0.4 and 1 × 1.5 = 1.5.
TEST(Group, VolumesAndSpeedsMultiplyDownTheTree)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto g = makeGroup();
    auto h = makeGroup(g);
    auto s = makeSound(engine);
    ASSERT_TRUE(h->add(s));
    g->setVolume(0.5f);
    h->setVolume(0.5f);
    s->setVolume(0.8f);
    g->setSpeed(0.5f);
    h->setSpeed(1.5f);
    s->play(0);
    EXPECT_FLOAT_EQ(engine->voice(0)->getVolume(), 0.2f);
    EXPECT_FLOAT_EQ(engine->voice(0)->getSpeed(), 0.75f);

    EXPECT_TRUE(g->setVolume(1.0f));
    EXPECT_FLOAT_EQ(engine->voice(0)->getVolume(), 0.4f) << "a change above reaches a playing voice at once";
    EXPECT_TRUE(g->setSpeed(1.0f));
    EXPECT_FLOAT_EQ(engine->voice(0)->getSpeed(), 1.5f);

    // A group's volume range ends at 1 and its speed range at 2, and NaN is refused. The refused
    // values leave h's factors and the voice's product unchanged.
    for (float refused : {-0.1f, 1.1f, NAN})
        EXPECT_FALSE(h->setVolume(refused)) << refused;
    for (float refused : {-0.1f, 2.1f, NAN})
        EXPECT_FALSE(h->setSpeed(refused)) << refused;
    EXPECT_FLOAT_EQ(h->getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(h->getSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(engine->voice(0)->getVolume(), 0.4f);
}

// inner has volume 1, so joining quiet makes the voice 0.25 × 1. After leaving, the voice stays at
// 0.25 until inner's own setVolume recomputes the product without a parent.
TEST(Group, JoiningAndLeavingSetsTheVoiceToTheNewProduct)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto quiet = makeGroup();
    quiet->setVolume(0.25f);
    auto inner = makeGroup();
    auto s = makeSound(engine);
    inner->add(s);
    s->play(0);
    EXPECT_FLOAT_EQ(engine->voice(0)->getVolume(), 1.0f);
    ASSERT_TRUE(quiet->add(inner));
    EXPECT_FLOAT_EQ(engine->voice(0)->getVolume(), 0.25f);
    ASSERT_TRUE(quiet->remove(inner));
    EXPECT_EQ(inner->getGroup(), nullptr);
    EXPECT_FLOAT_EQ(engine->voice(0)->getVolume(), 0.25f) << "leaving keeps the factors until the next change";
    inner->setVolume(1.0f);
    EXPECT_FLOAT_EQ(engine->voice(0)->getVolume(), 1.0f);
}

// Playing the top group starts one voice per sound at every depth, here two. After stop() the
// returned channel is invalid, and loop() makes two fresh voices, so the total reaches four.
TEST(Group, TransportReachesEveryMemberDownTheTree)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto g = makeGroup();
    auto h = makeGroup(g);
    auto a = makeSound(engine);
    auto b = makeSound(engine);
    g->add(a);
    h->add(b);
    auto channel = g->play(0);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(engine->voices.size(), 2u);
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
    EXPECT_TRUE(g->isPlaying());

    EXPECT_TRUE(g->pause());
    EXPECT_TRUE(a->isPaused() && b->isPaused() && g->isPaused());
    EXPECT_TRUE(g->restart());
    EXPECT_FALSE(a->isPaused() || b->isPaused() || g->isPaused());
    EXPECT_TRUE(g->stop());
    EXPECT_FALSE(a->isPlaying() || b->isPlaying() || g->isPlaying());
    EXPECT_TRUE(channel->isInvalid());

    auto again = g->loop(0, 0, 0);
    ASSERT_NE(again, nullptr) << "a stopped group plays again";
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
    EXPECT_EQ(engine->voices.size(), 4u);
    // A group's length is its longest member's, as the next test shows with lengths of 100 and
    // 1000.
    EXPECT_EQ(g->getLength(), RecordingEngine::RATE);
}

// Starting at frame 100 fails for a 100-frame sound. The channel returned holds only the members
// that started, so with a 1000-frame sound added it has one.
TEST(Group, PlayGivesOnlyTheChannelsThatStarted)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto g = makeGroup();
    EXPECT_EQ(g->play(0), nullptr) << "no members";
    auto shortSound = makeSound(engine, 100);
    g->add(shortSound);
    EXPECT_EQ(g->play(100), nullptr) << "no member could start there";
    auto longSound = makeSound(engine, 1000);
    g->add(longSound);
    auto channel = g->play(100);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<QvSound::MixedChannel>(channel)->count(), 1u);
    EXPECT_EQ(g->getLength(), 1000u);
}

// A sound belongs to one group at a time, so adding it to b takes it out of a. Adding an existing
// member again adds no duplicate, and removing a non-member still returns true.
TEST(Group, MembershipMovesAndIsWeak)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto a = makeGroup();
    auto b = makeGroup();
    auto s = makeSound(engine);
    EXPECT_FALSE(a->add(nullptr));
    ASSERT_TRUE(a->add(s));
    ASSERT_TRUE(b->add(s));
    EXPECT_EQ(s->getGroup(), b);
    EXPECT_TRUE(a->getChildren().empty());
    EXPECT_TRUE(b->add(s)) << "already a member: no change";
    EXPECT_EQ(b->getChildren().size(), 1u);
    EXPECT_TRUE(a->remove(s)) << "not a member: still true";
    EXPECT_EQ(s->getGroup(), b);

    auto other = makeSound(engine);
    b->add(other);
    // The group does not keep the member alive: once the last outside pointer goes, getChildren
    // skips it.
    other.reset();
    EXPECT_EQ(b->getChildren().size(), 1u) << "a member that went is skipped";
    EXPECT_TRUE(b->clear());
    EXPECT_EQ(s->getGroup(), nullptr);
    EXPECT_TRUE(b->getChildren().empty());
}

// Adding a group to itself or to any of its descendants is refused, and the tree is left
// unchanged.
TEST(Group, RefusesToContainItself)
{
    auto top = makeGroup();
    auto middle = makeGroup(top);
    auto bottom = makeGroup(middle);
    EXPECT_FALSE(top->add(top));
    EXPECT_FALSE(bottom->add(top));
    EXPECT_FALSE(bottom->add(middle));
    EXPECT_EQ(middle->getGroup(), top) << "a refused add changes nothing";
    EXPECT_TRUE(top->setVolume(0.5f));
    // top is bottom's ancestor, not its descendant, so the move is allowed and takes bottom out of
    // middle.
    EXPECT_TRUE(top->add(bottom)) << "moving a descendant up is fine";
    EXPECT_TRUE(middle->getChildren().empty());
}

// Builds a chain of exactly MAX_DEPTH nested groups, so the deepest one can take sounds but no
// further group.
TEST(Group, RefusesTreesDeeperThanTheLimit)
{
    std::vector<std::shared_ptr<Group>> chain{makeGroup()};
    while (chain.size() < static_cast<std::size_t>(Group::MAX_DEPTH))
        chain.push_back(makeGroup(chain.back()));
    ASSERT_EQ(chain.back()->getGroup(), chain[chain.size() - 2]);
    auto engine = std::make_shared<RecordingEngine>();
    EXPECT_TRUE(chain.back()->add(makeSound(engine))) << "a sound adds no group level";
    EXPECT_FALSE(chain.back()->add(makeGroup()));

    // A two-level tree may hang below the second-deepest group only.
    auto pair = makeGroup();
    auto below = makeGroup(pair);
    EXPECT_FALSE(chain[chain.size() - 2]->add(pair));
    // Counting chain[0] as level 1, chain[size-3] is at MAX_DEPTH-2. That puts pair at MAX_DEPTH-1
    // and below at MAX_DEPTH. Under chain[size-2], below would be at MAX_DEPTH+1.
    EXPECT_TRUE(chain[chain.size() - 3]->add(pair));
}

// g holds the only pointer to the group. Destroying it stops the member and clears the member's
// group.
TEST(Group, ThatGoesStopsItsMembers)
{
    auto engine = std::make_shared<RecordingEngine>();
    auto s = makeSound(engine);
    auto g = makeGroup();
    g->add(s);
    s->play(0);
    g.reset();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->getGroup(), nullptr);
}
