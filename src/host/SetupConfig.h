// The program's configuration as the setup script leaves it: window, instance and debug
// settings and the plug-ins and scripts to load before start.nut. Holds the defaults until
// a setup script was read successfully.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvantis {

struct SetupConfig {
    std::u16string id = u"Quorvantis";    // names the single-instance monitor
    std::u16string title = u"Quorvantis"; // the window caption
    uint16_t width = 640;                 // client area in pixels
    uint16_t height = 480;
    bool single = false;                  // refuse a second instance with the same id
    bool debug = false;                   // DEBUG in scripts and the machine's debug information
    std::vector<std::u16string> scripts;  // included before start.nut, in order
    std::vector<std::u16string> plugins;  // imported before the scripts, in order
};

} // namespace Quorvantis
