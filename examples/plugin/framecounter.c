/* framecounter: a native plug-in that counts the frames of the program that imports it.
 * onSetup registers the script function frames() through the API table; onEndFrame, called
 * after every frame, counts. Build it as a shared object named libframecounter.so and put it
 * beside the program's setup.nut. */
#include <quorvantis/plugin.h>

static const QvPluginApi* sq;
static SQInteger framesEnded;

/* frames(): the number of frames that have ended since the plug-in was loaded. */
static SQInteger frames(HSQUIRRELVM v)
{
    sq->pushinteger(v, framesEnded);
    return 1;
}

QV_PLUGIN_EXPORT int32_t onSetup(const QvPluginSetup* setup, const QvPluginApi* api)
{
    HSQUIRRELVM v = setup->vm;
    sq = api;
    sq->pushroottable(v);
    sq->pushstring(v, _SC("frames"), -1); /* SQChar is 16-bit: _SC makes a u"" literal */
    sq->newclosure(v, frames, 0);
    sq->setparamscheck(v, 1, _SC(".")); /* no arguments besides `this` */
    sq->setnativeclosurename(v, -1, _SC("frames"));
    sq->newslot(v, -3, SQFalse);
    sq->pop(v, 1);
    return 0; /* accept */
}

QV_PLUGIN_EXPORT void onEndFrame(void)
{
    ++framesEnded;
}
