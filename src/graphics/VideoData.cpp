// Transport flags and the volume scale over the media player.
#include "graphics/VideoData.h"

#include <cmath>

namespace QvGraphics {

namespace {

constexpr long kSilent = -10000;

} // namespace

VideoData::VideoData(std::shared_ptr<IVideoPlayer> player)
    : player_(std::move(player)), width_(player_->getWidth()), height_(player_->getHeight()) {}

bool VideoData::play() {
    looped_ = false;
    return player_->run();
}

bool VideoData::loop() {
    looped_ = true;
    return player_->run();
}

bool VideoData::stop() {
    // Rewinds whether or not the length is known, so a video of unknown length stops too.
    if (!player_->pause() || !player_->seek(0.0)) return false;
    looped_ = false;
    paused_ = false;
    return true;
}

bool VideoData::pause() {
    paused_ = true;
    return player_->pause();
}

bool VideoData::restart() {
    if (!paused_) return false;
    return player_->run();
}

bool VideoData::isPlaying() { return player_->isRunning(); }

bool VideoData::isLooped() { return isPlaying() && looped_; }

bool VideoData::isPaused() { return paused_; }

bool VideoData::setVolume(float volume) {
    if (!(volume >= 0.0f && volume <= 1.0f)) return false;
    // Linear in decibels: 1 is 0 dB, 0.5 is -50 dB, 0 is silence.
    const long hundredths = long(volume * 10000.0f - 10000.0f);
    const double gain = hundredths <= kSilent ? 0.0 : std::pow(10.0, double(hundredths) / 2000.0);
    if (!player_->setGain(gain)) return false;
    volume_ = hundredths;
    return true;
}

float VideoData::getVolume() { return 1.0f + float(volume_) / 10000.0f; }

bool VideoData::setCursor(float seconds) {
    if (!(seconds >= 0.0f) || seconds >= getLength()) return false;
    return player_->seek(seconds);
}

float VideoData::getCursor() { return float(player_->getPosition()); }

float VideoData::getLength() { return float(player_->getDuration()); }

bool VideoData::lockFrame() { return player_->takeFrame(frame_); }

std::uint8_t* VideoData::pixelAt(std::uint32_t x, std::uint32_t y) {
    if (frame_.empty()) return nullptr;
    return frame_.data() + (std::size_t(y) * width_ + x) * 4;
}

} // namespace QvGraphics
