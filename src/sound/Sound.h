// A sound: loaded data that every play turns into a voice of its own (over a clone of the
// data) and a channel to control it. The sound keeps its channels until it finds them
// stopped, so volume and speed changes reach every playing instance.
#pragma once

#include <memory>
#include <vector>

#include "sound/Channel.h"
#include "sound/IEngine.h"
#include "sound/IGroup.h"
#include "sound/ISoundData.h"

namespace QvSound {

class Sound : public ISound {
public:
    // The engine is held weakly: when the sound system goes down, the sound plays no more.
    Sound(std::weak_ptr<IEngine> engine, std::shared_ptr<ISoundData> data);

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
    std::uint32_t getLength() override { return data_->getLength(); }

    std::shared_ptr<IGroup> getGroup() override { return group_.lock(); }
    void setGroup(std::shared_ptr<IGroup> group) override;
    void resetGroup() override { group_.reset(); }
    void applyParentVolume(float factor) override;
    void applyParentSpeed(float factor) override;

    // Channels not yet swept away (a stopped channel stays listed until the next sweep).
    std::size_t getChannelCount() const { return channels_.size(); }

private:
    // Makes a voice at the current factors and starts it with `start`; empty on failure.
    template<class Start>
    std::shared_ptr<IChannel> startChannel(Start start);
    void removeFinishedChannels();

    // play and loop sweep only when the list has doubled since the last sweep, so that a play
    // costs the same however many channels are playing (amortised over the plays between).
    static constexpr std::size_t MIN_SWEEP = 16;
    std::size_t sweepAt_ = MIN_SWEEP;

    std::weak_ptr<IGroup> group_;
    std::weak_ptr<IEngine> engine_;
    std::shared_ptr<ISoundData> data_;
    float volume_ = 1.0f;
    float speed_ = 1.0f;
    std::vector<std::shared_ptr<Channel>> channels_;
};

// The product of the volumes (speeds) of group and all its ancestors; 1 without a group.
float chainVolume(std::shared_ptr<IGroup> group);
float chainSpeed(std::shared_ptr<IGroup> group);

} // namespace QvSound
