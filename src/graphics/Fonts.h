// The module-level font factories over the process's graphics context.
#pragma once

#include <memory>
#include <string>

#include "graphics/IFont.h"

namespace QvGraphics {

// A plain font; empty without a context, for a size of 0 or larger than an atlas page, or when
// no face can be opened.
std::shared_ptr<IFont> createFont(const std::u16string& name, std::uint16_t size, bool bold, bool italic);
// A gradation font; empty as createFont, and for a ratio outside 0 to 1.
std::shared_ptr<IFont> createGradationFont(const std::u16string& name, std::uint16_t size, bool bold, bool italic,
                                           std::uint8_t startAlpha, std::uint8_t endAlpha, float ratio);
// Reads a font file through the graphics file loader and makes its faces usable by family
// name; false when the file cannot be read or holds no usable face.
bool registerFont(const std::u16string& path);

} // namespace QvGraphics
