// Graphics.Effect2D.Nega, Gray, Sepia and Fill: the colour effects, made without arguments.
// Each is a class of its own so that scripts can tell them apart with instanceof.
#pragma once

#include "graphics/Graphics.h"
#include "graphics/SuEffect2d.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScNega : public SuEffect2d {
public:
    using ScriptBase = SuEffect2d;
    ScNega() : SuEffect2d(QvGraphics::createNegaEffect()) {}
    static const Script::ClassSpec& scriptClass();
};

class ScGray : public SuEffect2d {
public:
    using ScriptBase = SuEffect2d;
    ScGray() : SuEffect2d(QvGraphics::createGrayEffect()) {}
    static const Script::ClassSpec& scriptClass();
};

class ScSepia : public SuEffect2d {
public:
    using ScriptBase = SuEffect2d;
    ScSepia() : SuEffect2d(QvGraphics::createSepiaEffect()) {}
    static const Script::ClassSpec& scriptClass();
};

class ScFill : public SuEffect2d {
public:
    using ScriptBase = SuEffect2d;
    ScFill() : SuEffect2d(QvGraphics::createFillEffect()) {}
    static const Script::ClassSpec& scriptClass();
};

} // namespace Quorvantis
