// The table of Squirrel API functions that every plug-in receives in its onSetup.
#pragma once

#include "quorvantis/plugin.h"

namespace Quorvantis {

// Filled at the first call and unchanged afterwards; shared by all plug-ins.
const QvPluginApi& pluginApi();

} // namespace Quorvantis
