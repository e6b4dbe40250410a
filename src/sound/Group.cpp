// A group: each operation works on a snapshot of the live members, so a member that goes
// or changes groups meanwhile never disturbs the walk.
#include "sound/Group.h"

#include <algorithm>

#include "sound/MixedChannel.h"
#include "sound/Sound.h"

namespace QvSound {

Group::~Group()
{
    // Only members still alive are stopped. A member that has expired is skipped.
    for (const auto& child : children_)
        if (auto sound = child.lock())
            sound->stop();
}

std::vector<std::shared_ptr<ISound>> Group::getChildren()
{
    // Each weak member is locked into a strong pointer for the walk. Expired entries are skipped
    // here but stay in children_ until add or remove prunes them.
    std::vector<std::shared_ptr<ISound>> live;
    live.reserve(children_.size());
    for (const auto& child : children_)
        if (auto sound = child.lock())
            live.push_back(std::move(sound));
    return live;
}

std::shared_ptr<IChannel> Group::play(std::uint32_t startFrame)
{
    auto mixed = std::make_shared<MixedChannel>();
    for (const auto& child : getChildren())
        mixed->add(child->play(startFrame));
    // This returns null when the mixed channel counts no channel.
    return mixed->count() ? mixed : nullptr;
}

std::shared_ptr<IChannel> Group::loop(std::uint32_t startFrame, std::int32_t loopCount, std::uint32_t loopStart)
{
    auto mixed = std::make_shared<MixedChannel>();
    for (const auto& child : getChildren())
        mixed->add(child->loop(startFrame, loopCount, loopStart));
    return mixed->count() ? mixed : nullptr;
}

bool Group::stop()
{
    for (const auto& child : getChildren())
        child->stop();
    // This answers true even for a group with no members.
    return true;
}

bool Group::pause()
{
    for (const auto& child : getChildren())
        child->pause();
    return true;
}

bool Group::restart()
{
    for (const auto& child : getChildren())
        child->restart();
    return true;
}

bool Group::isPlaying()
{
    const auto children = getChildren();
    return std::any_of(children.begin(), children.end(), [](const auto& c) { return c->isPlaying(); });
}

bool Group::isPaused()
{
    const auto children = getChildren();
    return std::any_of(children.begin(), children.end(), [](const auto& c) { return c->isPaused(); });
}

bool Group::setVolume(float volume)
{
    if (!isValidVolume(volume))
        return false;
    volume_ = volume;
    propagateVolume();
    return true;
}

bool Group::setSpeed(float speed)
{
    // NaN fails both comparisons and is refused. Unlike a channel, a group accepts speeds from 0.
    if (!(speed >= 0.0f && speed <= 2.0f))
        return false;
    speed_ = speed;
    propagateSpeed();
    return true;
}

std::uint32_t Group::getLength()
{
    std::uint32_t longest = 0;
    for (const auto& child : getChildren())
        longest = std::max(longest, child->getLength());
    // An empty group has length 0.
    return longest;
}

void Group::setGroup(std::shared_ptr<IGroup> group)
{
    // After the parent changes, both factors are pushed down, so members pick up the new chain at
    // once.
    parent_ = std::move(group);
    propagateVolume();
    propagateSpeed();
}

void Group::propagateVolume()
{
    // The chain's factor from the parent is multiplied by this group's own. For example, 0.5 × 0.8
    // hands 0.4 to every live member, and a member group walks its own chain again.
    const float factor = chainVolume(getGroup()) * volume_;
    for (const auto& child : getChildren())
        child->applyParentVolume(factor);
}

void Group::propagateSpeed()
{
    const float factor = chainSpeed(getGroup()) * speed_;
    for (const auto& child : getChildren())
        child->applyParentSpeed(factor);
}

bool Group::isSelfOrAncestor(const ISound* sound)
{
    // Pointers are compared as ISound, so a group given as a member is recognised.
    if (sound == static_cast<const ISound*>(this))
        return true;
    for (auto group = getGroup(); group; group = group->getGroup())
        if (sound == static_cast<const ISound*>(group.get()))
            return true;
    return false;
}

int Group::depth()
{
    // This group counts as 1, so a top group alone has depth 1.
    int groups = 1;
    for (auto group = getGroup(); group; group = group->getGroup())
        ++groups;
    return groups;
}

namespace {

// Levels of groups from sound down to its deepest member: 0 for a sound, 1 for a group of
// sounds. Existing trees are within the depth limit, so this recursion is shallow.
int groupLevels(ISound& sound)
{
    // Only a group adds a level. A plain sound contributes 0.
    auto* group = dynamic_cast<IGroup*>(&sound);
    if (!group)
        return 0;
    int deepest = 0;
    for (const auto& child : group->getChildren())
        deepest = std::max(deepest, groupLevels(*child));
    return deepest + 1;
}

} // namespace

void Group::dropDeadChildren()
{
    std::erase_if(children_, [](const auto& child) { return child.expired(); });
}

bool Group::add(std::shared_ptr<ISound> sound)
{
    dropDeadChildren();
    // Locking fails when this group is not owned by a shared_ptr, and then add is refused.
    const std::shared_ptr<Group> self = weak_from_this().lock();
    if (!sound || !self || isSelfOrAncestor(sound.get()))
        return false;
    const std::shared_ptr<IGroup> current = sound->getGroup();
    // A sound that is already a member succeeds without changes.
    if (current == self)
        return true;
    // For example, at depth 3, adding a group two levels deep gives 5. A total above 64 is refused
    // before anything moves.
    if (depth() + groupLevels(*sound) > MAX_DEPTH)
        return false;
    if (current)
        current->remove(sound);
    children_.push_back(sound);
    sound->setGroup(self);
    return true;
}

bool Group::remove(std::shared_ptr<ISound> sound)
{
    dropDeadChildren();
    if (!sound)
        return false;
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&](const auto& child) { return child.lock() == sound; });
    if (it != children_.end()) {
        children_.erase(it);
        // The parent is cleared only when the sound was found. The call still answers true
        // otherwise.
        sound->resetGroup();
    }
    return true;
}

bool Group::clear()
{
    // Live members lose their parent; the erase then drops dead entries too.
    for (const auto& child : getChildren())
        child->resetGroup();
    children_.clear();
    return true;
}

} // namespace QvSound
