// A group of sounds and groups. Transport reaches every member down the tree; a member's
// voices play at the product of its own factor and those of all its enclosing groups.
// Members are held weakly; a group that goes stops its members first.
#pragma once

#include <memory>
#include <vector>

#include "sound/IGroup.h"

namespace QvSound {

class Group : public IGroup, public std::enable_shared_from_this<Group> {
public:
    // Most groups on the way from a top group down to a sound: deeper trees are refused, so
    // the walks down the tree stay shallow whatever a script builds.
    static constexpr int MAX_DEPTH = 64;

    Group() = default;
    ~Group() override;
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    // A new channel over the channels of every member that started; empty if none did.
    std::shared_ptr<IChannel> play(std::uint32_t startFrame) override;
    std::shared_ptr<IChannel> loop(std::uint32_t startFrame, std::int32_t loopCount,
                                   std::uint32_t loopStart) override;
    bool stop() override;
    bool pause() override;
    bool restart() override;
    bool isPlaying() override;
    bool isPaused() override;
    bool setVolume(float volume) override;
    float getVolume() override { return volume_; }
    bool setSpeed(float speed) override;
    float getSpeed() override { return speed_; }
    std::uint32_t getLength() override;

    std::shared_ptr<IGroup> getGroup() override { return parent_.lock(); }
    void setGroup(std::shared_ptr<IGroup> group) override;
    void resetGroup() override { parent_.reset(); }
    // The factor is not needed: the chain is walked again from this group.
    void applyParentVolume(float) override { propagateVolume(); }
    void applyParentSpeed(float) override { propagateSpeed(); }

    bool add(std::shared_ptr<ISound> sound) override;
    bool remove(std::shared_ptr<ISound> sound) override;
    bool clear() override;
    std::vector<std::shared_ptr<ISound>> getChildren() override;

private:
    void dropDeadChildren();
    void propagateVolume();
    void propagateSpeed();
    // True when sound is this group or one of its ancestors.
    bool isSelfOrAncestor(const ISound* sound);
    // Groups from the top group down to this one, this one included.
    int depth();

    std::weak_ptr<IGroup> parent_;
    float volume_ = 1.0f;
    float speed_ = 1.0f;
    std::vector<std::weak_ptr<ISound>> children_;
};

} // namespace QvSound
