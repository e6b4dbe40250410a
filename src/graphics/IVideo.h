// A video drawn like any image: its texture shows the playing video's latest frame.
#pragma once

#include "graphics/IImage.h"
#include "graphics/IVideoControls.h"

namespace QvGraphics {

class IVideo : public IImage, public IVideoControls {};

} // namespace QvGraphics
