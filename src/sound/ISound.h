// A loaded sound, playable any number of times at once (each play is a channel), or a group
// of sounds (IGroup). Volumes and speeds are factors that multiply down the group tree: a
// voice plays at channel × sound × every enclosing group.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/IChannel.h"

namespace QvSound {

class IGroup;

class ISound {
public:
    virtual ~ISound() = default;
    // A new channel playing from startFrame once; empty when it cannot start.
    virtual std::shared_ptr<IChannel> play(std::uint32_t startFrame) = 0;
    // As play, restarting at loopStart loopCount more times (0: without end).
    virtual std::shared_ptr<IChannel> loop(std::uint32_t startFrame, std::int32_t loopCount,
                                           std::uint32_t loopStart) = 0;
    // Transport for every channel (for a group: every member, all the way down).
    virtual bool stop() = 0;
    virtual bool pause() = 0;
    virtual bool restart() = 0;
    virtual bool isPlaying() = 0;
    virtual bool isPaused() = 0;
    // 0 to 1; false (nothing changed) outside.
    virtual bool setVolume(float volume) = 0;
    virtual float getVolume() = 0;
    // 0 to 2; false (nothing changed) outside.
    virtual bool setSpeed(float speed) = 0;
    virtual float getSpeed() = 0;
    // Sample frames (a group: its longest member).
    virtual std::uint32_t getLength() = 0;

    // Membership, kept by the groups: the group this belongs to (empty if none or gone).
    virtual std::shared_ptr<IGroup> getGroup() = 0;
    virtual void setGroup(std::shared_ptr<IGroup> group) = 0;
    virtual void resetGroup() = 0;
    // The product of the enclosing groups' volumes / speeds has changed to factor.
    virtual void applyParentVolume(float factor) = 0;
    virtual void applyParentSpeed(float factor) = 0;
};

} // namespace QvSound
