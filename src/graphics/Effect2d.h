// The shared part of the six 2D effects: one vertex program, a pixel program per effect, and
// the common parameters (nTextured, tBase, nTargetWidth, nTargetHeight).
#pragma once

#include <string>

#include "graphics/IEffect2d.h"

namespace QvGraphics {

class Effect2d : public IEffect2d {
public:
    int getTypeId() const override { return typeId_; }
    std::shared_ptr<IShader> createShader(IEngine& engine, bool textured) override;
    bool apply(IEngine& engine, IShader& shader, const Effect2dParameters& parameters) override;

protected:
    Effect2d(int typeId, const std::string& program) : typeId_(typeId), program_(program) {}

private:
    int typeId_;
    const std::string& program_;
};

// The program texts, built once per process from the shared vertex stage and each pixel stage.
const std::string& basicEffect2dProgram();
const std::string& grayEffect2dProgram();
const std::string& negaEffect2dProgram();
const std::string& alphamapEffect2dProgram();
const std::string& sepiaEffect2dProgram();
const std::string& fillEffect2dProgram();

} // namespace QvGraphics
