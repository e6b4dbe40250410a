// The media player on GStreamer. Only GstVideoPlayer.cpp includes GStreamer headers.
#pragma once

#include <memory>
#include <string>

#include "graphics/IVideoPlayer.h"
#include "io/IInputStream.h"

namespace QvGraphics::Gst {

// Plays the media file read from `stream` (from now on read on GStreamer's threads only).
// Returns once the first frame is decoded, paused at 0; empty when the media cannot be played
// within a time limit or has no video, with GStreamer's reason in `error`.
std::shared_ptr<IVideoPlayer> openGstVideoPlayer(std::shared_ptr<QvIO::IInputStream> stream, std::u16string& error);

} // namespace QvGraphics::Gst
