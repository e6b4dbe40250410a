/* A library that exports onSetup but is no plug-in: the "nosetup" test plug-in depends on it,
 * so the host must not take this onSetup for the plug-in's own. */
#include "quorvantis/plugin.h"

QV_PLUGIN_EXPORT int32_t onSetup(const QvPluginSetup* setup, const QvPluginApi* api)
{
    (void)setup;
    (void)api;
    return 0;
}

QV_PLUGIN_EXPORT int setupHelperLinked(void)
{
    return 1;
}
