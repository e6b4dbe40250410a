// Graphics.Actor: the script side of an actor. Instances come from World.createActor; one a
// script makes itself holds no actor, and then every method fails quietly (false, zeros).
#pragma once

#include "graphics/IActor.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScActor {
public:
    ScActor() = default;

    void setActor(std::shared_ptr<QvGraphics::IActor> actor) { actor_ = std::move(actor); }

    void release();
    bool isReleased() const { return actor_ && actor_->isReleased(); }
    bool setVisible(bool visible) { return actor_ && actor_->setVisible(visible); }
    bool isVisible() const { return actor_ && actor_->isVisible(); }
    bool setClipping(bool clipping) { return actor_ && actor_->setClipping(clipping); }
    bool isClipping() const { return actor_ && actor_->isClipping(); }
    bool setPriority(int priority) { return actor_ && actor_->setPriority(priority); }
    int getPriority() const { return actor_ ? actor_->getPriority() : 0; }
    // ([x, y, z]) or (x, y, z); false for an array that is not three numbers.
    SQInteger setPosition(HSQUIRRELVM v);
    SQInteger getPosition(HSQUIRRELVM v);
    SQInteger setRotation(HSQUIRRELVM v);
    SQInteger getRotation(HSQUIRRELVM v);
    SQInteger setScale(HSQUIRRELVM v);
    SQInteger getScale(HSQUIRRELVM v);
    // (i, colour): false for an index past the materials or a value that is not a colour.
    SQInteger setDiffuse(HSQUIRRELVM v);
    SQInteger getDiffuse(HSQUIRRELVM v);
    SQInteger setAmbient(HSQUIRRELVM v);
    SQInteger getAmbient(HSQUIRRELVM v);
    SQInteger setSpecular(HSQUIRRELVM v);
    SQInteger getSpecular(HSQUIRRELVM v);
    SQInteger setEmissive(HSQUIRRELVM v);
    SQInteger getEmissive(HSQUIRRELVM v);
    bool setPower(std::int64_t i, float power);
    float getPower(std::int64_t i) const;
    // (i, stage, image or null).
    SQInteger setTexture(HSQUIRRELVM v);
    // (i, 3D effect or null); null returns the material to the default effect.
    SQInteger setEffect(HSQUIRRELVM v);

    static const Script::ClassSpec& scriptClass();

private:
    using ColorSetter = bool (QvGraphics::IActor::*)(std::uint32_t, QvGraphics::Color);
    using ColorGetter = QvGraphics::Color (QvGraphics::IActor::*)(std::uint32_t) const;
    SQInteger setColor(HSQUIRRELVM v, ColorSetter set);
    SQInteger getColor(HSQUIRRELVM v, ColorGetter get);

    std::shared_ptr<QvGraphics::IActor> actor_;
};

} // namespace Quorvantis
