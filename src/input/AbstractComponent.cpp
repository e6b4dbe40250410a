// Getter bookkeeping and the summed value. The sum wraps like the 32-bit sum it stands for
// instead of overflowing.
#include "input/AbstractComponent.h"

#include <algorithm>

namespace QvInput::Core {

bool AbstractComponent::addGetter(std::shared_ptr<IGetter> getter)
{
    // A null getter is refused; the same getter may be added more than once, and then each copy
    // counts in the sum.
    if (!getter)
        return false;
    getters_.push_back(std::move(getter));
    return true;
}

bool AbstractComponent::removeGetter(const std::shared_ptr<IGetter>& getter)
{
    if (!getter)
        return false;
    auto it = std::find(getters_.begin(), getters_.end(), getter);
    // Only the first matching copy is removed, and a getter that is not present still yields true.
    if (it != getters_.end())
        getters_.erase(it);
    return true;
}

bool AbstractComponent::removeGetterAt(uint32_t index)
{
    if (index >= getters_.size())
        return false;
    getters_.erase(getters_.begin() + index);
    return true;
}

bool AbstractComponent::clearGetters()
{
    getters_.clear();
    return true;
}

int32_t AbstractComponent::getValue()
{
    // The sum is kept unsigned so that it wraps: 2147483647 plus 1 comes out as -2147483648.
    uint32_t sum = 0;
    for (const std::shared_ptr<IGetter>& getter : getters_)
        sum += static_cast<uint32_t>(getter->get());
    int32_t value = static_cast<int32_t>(sum);
    // The effect sees the summed value; resolve with active_ has the final word.
    if (effect_)
        value = effect_->apply(value);
    return resolve(active_, value);
}

bool AbstractComponent::setEffect(std::shared_ptr<IEffect> effect)
{
    // An empty handle removes the effect, so getValue passes the sum on unchanged.
    effect_ = std::move(effect);
    return true;
}

} // namespace QvInput::Core
