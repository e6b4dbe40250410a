// Script classes of the four colour effects.
#include "graphics/ScColorEffects.h"

namespace Quorvantis {

namespace {

// Each of the four classes has one constructor row taking no arguments.
const Script::Member kNega[] = {Script::constructor<ScNega>()};
const Script::Member kGray[] = {Script::constructor<ScGray>()};
const Script::Member kSepia[] = {Script::constructor<ScSepia>()};
const Script::Member kFill[] = {Script::constructor<ScFill>()};

// Each effect gets its own spec, so each is a distinct script class.
const Script::ClassSpec kNegaClass = Script::classSpec<ScNega>("Nega", kNega);
const Script::ClassSpec kGrayClass = Script::classSpec<ScGray>("Gray", kGray);
const Script::ClassSpec kSepiaClass = Script::classSpec<ScSepia>("Sepia", kSepia);
const Script::ClassSpec kFillClass = Script::classSpec<ScFill>("Fill", kFill);

} // namespace

// Each returns its own static spec, built once at namespace scope.
const Script::ClassSpec& ScNega::scriptClass() { return kNegaClass; }
const Script::ClassSpec& ScGray::scriptClass() { return kGrayClass; }
const Script::ClassSpec& ScSepia::scriptClass() { return kSepiaClass; }
const Script::ClassSpec& ScFill::scriptClass() { return kFillClass; }

} // namespace Quorvantis
