// The shared part of buttons and axes: the getters, the effect and the active flag. The two
// kinds differ only in resolve().
#pragma once

#include "input/IComponent.h"

namespace QvInput::Core {

class AbstractComponent : public IComponent {
public:
    void activate() override { active_ = true; }
    void deactivate() override { active_ = false; }
    bool addGetter(std::shared_ptr<IGetter> getter) override;
    bool removeGetter(const std::shared_ptr<IGetter>& getter) override;
    bool removeGetterAt(uint32_t index) override;
    bool clearGetters() override;
    int32_t getValue() override;
    bool setEffect(std::shared_ptr<IEffect> effect) override;
    std::shared_ptr<IEffect> getEffect() override { return effect_; }
    uint32_t getGetterCount() override { return static_cast<uint32_t>(getters_.size()); }
    std::vector<std::shared_ptr<IGetter>> getGetters() override { return getters_; }

protected:
    explicit AbstractComponent(int32_t held) : held_(held) {}

    int32_t held_; // what an inactive component reports

private:
    bool active_ = true;
    std::shared_ptr<IEffect> effect_;
    std::vector<std::shared_ptr<IGetter>> getters_;
};

} // namespace QvInput::Core
