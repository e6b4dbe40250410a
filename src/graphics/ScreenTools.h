// What the host asks of the screen outside the script: saving the frame just shown (the
// headless screenshot tool) and showing an error report in place of the program's picture.
#pragma once

#include <string>
#include <string_view>

namespace QvGraphics {

// Saves the screen canvas as presented last to a file (format by extension); false without a
// context or when it cannot be written.
bool saveScreen(const std::u16string& path);

// Clears the screen, writes the text on it from the top left in a fixed-width face (lines
// that do not fit are left out) and presents it; false without a context or a face.
bool showReportScreen(std::u16string_view text);

} // namespace QvGraphics
