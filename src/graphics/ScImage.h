// Graphics.Image: the script class around an image loaded from a file, uncached or through
// the process's image cache.
#pragma once

#include "graphics/SuImage.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScImage : public SuImage {
public:
    using ScriptBase = SuImage;

    explicit ScImage(std::shared_ptr<QvGraphics::IImage> image) : SuImage(std::move(image)) {}

    // Image(path) or Image(path, cached); a file that does not load throws its Japanese message
    // with the path.
    static const Script::ClassSpec& scriptClass();
};

} // namespace Quorvantis
