// Graphics.Transform2D's script surface.
#include "graphics/ScTransform2D.h"

#include "graphics/SuClone.h"

namespace Quorvantis {

namespace {

// The last row adds _cloned, so a script clone gets its own copy of the matrix and does not share
// the original's.
const Script::Member kMembers[] = {
    Script::constructor<ScTransform2D>(),
    Script::method<&ScTransform2D::set>("set"),
    Script::method<&ScTransform2D::reset>("reset"),
    Script::method<&ScTransform2D::translate>("translate"),
    Script::method<&ScTransform2D::scale>("scale"),
    Script::method<&ScTransform2D::rotate>("rotate"),
    Script::method<&ScTransform2D::transform>("transform"),
    cloneRow<ScTransform2D>(),
};

// Registered under the script name Transform2D.
const Script::ClassSpec kClass = Script::classSpec<ScTransform2D>("Transform2D", kMembers);

} // namespace

const Script::ClassSpec& ScTransform2D::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
