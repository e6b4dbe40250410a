// A sound's channel: every operation first asks whether the voice still plays.
#include "sound/Channel.h"

namespace QvSound {

// The voice is set to the parent factors at once. With no buffer, only the factors are stored, and
// every later operation finds the channel invalid.
Channel::Channel(std::shared_ptr<IBuffer> buffer, float parentVolume, float parentSpeed)
    : buffer_(std::move(buffer)), parentVolume_(parentVolume), parentSpeed_(parentSpeed)
{
    if (buffer_) {
        buffer_->setVolume(parentVolume_);
        buffer_->setSpeed(parentSpeed_);
    }
}

bool Channel::isInvalid()
{
    // A paused buffer still counts as playing, so only a voice that has really stopped is
    // released. Every operation below goes through here first, so a stopped voice is dropped at
    // the first call after it ends.
    if (buffer_ && !buffer_->isPlaying())
        buffer_.reset();
    return !buffer_;
}

bool Channel::stop()
{
    if (isInvalid())
        return false;
    const bool stopped = buffer_->stop();
    // The buffer is dropped whatever stop() answered, so the channel is invalid from now on.
    buffer_.reset();
    return stopped;
}

bool Channel::pause()
{
    return !isInvalid() && buffer_->pause();
}

bool Channel::restart()
{
    return !isInvalid() && buffer_->restart();
}

bool Channel::isPlaying()
{
    return !isInvalid() && buffer_->isPlaying();
}

bool Channel::isPaused()
{
    return !isInvalid() && buffer_->isPaused();
}

bool Channel::setVolume(float volume)
{
    if (isInvalid() || !isValidVolume(volume))
        return false;
    volume_ = volume;
    // The voice plays at the product: own 0.5 × parent 0.8 gives 0.4. volume_ keeps 0.5 even if
    // the buffer refuses the product.
    return buffer_->setVolume(volume * parentVolume_);
}

bool Channel::setSpeed(float speed)
{
    if (isInvalid() || !(speed >= 0.5f && speed <= 2.0f))
        return false;
    speed_ = speed;
    return buffer_->setSpeed(speed * parentSpeed_);
}

void Channel::setParentVolume(float factor)
{
    if (isInvalid())
        return;
    parentVolume_ = factor;
    // This multiplies by the channel's own factor, the mirror of setVolume.
    buffer_->setVolume(factor * volume_);
}

void Channel::setParentSpeed(float factor)
{
    if (isInvalid())
        return;
    parentSpeed_ = factor;
    buffer_->setSpeed(factor * speed_);
}

} // namespace QvSound
