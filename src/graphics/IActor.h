// An actor places one model in a world: position, rotation (radians about x, then y, then z),
// scale, its own copy of the model's materials, a drawing priority and two switches.
#pragma once

#include <memory>

#include "graphics/IModel.h"

namespace QvGraphics {

class IActor {
public:
    virtual ~IActor() = default;
    // Final: the world drops a released actor at its next getActors.
    virtual void release() = 0;
    virtual bool isReleased() const = 0;
    virtual bool setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // With clipping on, an actor wholly outside the view is not drawn.
    virtual bool setClipping(bool clipping) = 0;
    virtual bool isClipping() const = 0;
    // Lower priorities are drawn first.
    virtual bool setPriority(int priority) = 0;
    virtual int getPriority() const = 0;
    virtual bool setPosition(const Vector3& position) = 0;
    virtual Vector3 getPosition() const = 0;
    virtual bool setRotation(const Vector3& rotation) = 0;
    virtual Vector3 getRotation() const = 0;
    virtual bool setScale(const Vector3& scale) = 0;
    virtual Vector3 getScale() const = 0;
    virtual std::shared_ptr<IModel> getModel() const = 0;
    // RotX x RotY x RotZ x Scale x Translation.
    virtual Matrix4 getWorldMatrix() const = 0;
    // The model's bounding box corners carried into world space.
    virtual Box3d getWorldBounds() const = 0;

    // The material operations change this actor's copy only (see IModel).
    virtual std::uint32_t getMaterialCount() const = 0;
    virtual bool setEffect(std::uint32_t i, std::shared_ptr<IEffect3d> effect) = 0;
    virtual std::shared_ptr<IEffect3d> getEffect(std::uint32_t i) const = 0;
    virtual bool setDiffuse(std::uint32_t i, Color color) = 0;
    virtual Color getDiffuse(std::uint32_t i) const = 0;
    virtual bool setAmbient(std::uint32_t i, Color color) = 0;
    virtual Color getAmbient(std::uint32_t i) const = 0;
    virtual bool setSpecular(std::uint32_t i, Color color) = 0;
    virtual Color getSpecular(std::uint32_t i) const = 0;
    virtual bool setEmissive(std::uint32_t i, Color color) = 0;
    virtual Color getEmissive(std::uint32_t i) const = 0;
    virtual bool setPower(std::uint32_t i, float power) = 0;
    virtual float getPower(std::uint32_t i) const = 0;
    virtual bool setTexture(std::uint32_t i, std::uint32_t stage, std::shared_ptr<ITexture> texture) = 0;
    virtual std::shared_ptr<ITexture> getTexture(std::uint32_t i, std::uint32_t stage) const = 0;
};

} // namespace QvGraphics
