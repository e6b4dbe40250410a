// The Math library's registration and its two angle conversions, which multiply in single
// precision by the floats nearest to pi/180 and 180/pi.
#include "script/LibMath.h"

#include "script/BuiltinScripts.h"
#include "script/ScBezier.h"
#include "script/ScRandom.h"
#include "script/TableBuilder.h"

namespace Quorvantis {

namespace {

float toRadian(float degrees)
{
    return degrees * 0.017453292f;
}

float toDegree(float radians)
{
    return radians * 57.295776f;
}

const Script::Member kFunctions[] = {
    Script::function<&toRadian>("toRadian"),
    Script::function<&toDegree>("toDegree"),
};

} // namespace

bool MathLibrary::onLoad(HSQUIRRELVM v)
{
    Script::TableBuilder table(v);
    if (!table.addClass(ScRandom::scriptClass()) || !table.addClass(ScBezier::scriptClass()))
        return false;
    if (!table.addFunctions(kFunctions))
        return false;
    table.storeInRoot("Math");
    return runBuiltinScript(v, BuiltinScript::Math);
}

std::shared_ptr<Library> createMathLibrary()
{
    return std::make_shared<MathLibrary>();
}

} // namespace Quorvantis
