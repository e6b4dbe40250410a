// The actor: a model clone of its own placed in space.
#pragma once

#include "graphics/IActor.h"

namespace QvGraphics {

// Placement and flags live here, but every material call is forwarded to model_. Changing a
// material therefore changes that model object, and every holder of the same model pointer sees
// the change.
class Actor : public IActor {
public:
    // model_ is dereferenced without a check by getWorldBounds and the material methods, so it
    // must not be null.
    explicit Actor(std::shared_ptr<IModel> model) : model_(std::move(model)) {}

    // Only sets the flag. The model and all placement stay as they are, and isReleased reports the
    // flag.
    void release() override { released_ = true; }
    bool isReleased() const override { return released_; }
    bool setVisible(bool visible) override { visible_ = visible; return true; }
    bool isVisible() const override { return visible_; }
    bool setClipping(bool clipping) override { clipping_ = clipping; return true; }
    bool isClipping() const override { return clipping_; }
    // Stored and returned only; nothing in this class orders by it.
    bool setPriority(int priority) override { priority_ = priority; return true; }
    int getPriority() const override { return priority_; }
    bool setPosition(const Vector3& position) override { position_ = position; return true; }
    Vector3 getPosition() const override { return position_; }
    // Each component is passed to rotationX, rotationY and rotationZ in that order when the world
    // matrix is built.
    bool setRotation(const Vector3& rotation) override { rotation_ = rotation; return true; }
    Vector3 getRotation() const override { return rotation_; }
    // A zero component collapses the world bounds onto a plane.
    bool setScale(const Vector3& scale) override { scale_ = scale; return true; }
    Vector3 getScale() const override { return scale_; }
    std::shared_ptr<IModel> getModel() const override { return model_; }
    Matrix4 getWorldMatrix() const override;
    // The model's bounding corners are each transformed by the world matrix.
    Box3d getWorldBounds() const override;

    // i and stage are passed through unchanged, so range checks are whatever the model does.
    std::uint32_t getMaterialCount() const override { return model_->getMaterialCount(); }
    bool setEffect(std::uint32_t i, std::shared_ptr<IEffect3d> effect) override { return model_->setEffect(i, std::move(effect)); }
    std::shared_ptr<IEffect3d> getEffect(std::uint32_t i) const override { return model_->getEffect(i); }
    bool setDiffuse(std::uint32_t i, Color color) override { return model_->setDiffuse(i, color); }
    Color getDiffuse(std::uint32_t i) const override { return model_->getDiffuse(i); }
    bool setAmbient(std::uint32_t i, Color color) override { return model_->setAmbient(i, color); }
    Color getAmbient(std::uint32_t i) const override { return model_->getAmbient(i); }
    bool setSpecular(std::uint32_t i, Color color) override { return model_->setSpecular(i, color); }
    Color getSpecular(std::uint32_t i) const override { return model_->getSpecular(i); }
    bool setEmissive(std::uint32_t i, Color color) override { return model_->setEmissive(i, color); }
    Color getEmissive(std::uint32_t i) const override { return model_->getEmissive(i); }
    bool setPower(std::uint32_t i, float power) override { return model_->setPower(i, power); }
    float getPower(std::uint32_t i) const override { return model_->getPower(i); }
    bool setTexture(std::uint32_t i, std::uint32_t stage, std::shared_ptr<ITexture> texture) override {
        return model_->setTexture(i, stage, std::move(texture));
    }
    std::shared_ptr<ITexture> getTexture(std::uint32_t i, std::uint32_t stage) const override {
        return model_->getTexture(i, stage);
    }

private:
    std::shared_ptr<IModel> model_;
    bool released_ = false;
    // New actors are visible and clipped, have priority 0, and have identity placement: zero
    // position and rotation, unit scale.
    bool visible_ = true;
    bool clipping_ = true;
    int priority_ = 0;
    Vector3 position_{0, 0, 0};
    Vector3 rotation_{0, 0, 0};
    Vector3 scale_{1, 1, 1};
};

} // namespace QvGraphics
