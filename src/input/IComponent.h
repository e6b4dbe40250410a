// One logical input of a controller: the sum of the getters bound to it, passed through an
// optional effect, and what it reports while the window is inactive.
#pragma once

#include "input/IEffect.h"
#include "input/IGetter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QvInput {

class IComponent {
public:
    virtual ~IComponent() = default;
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    // False for an empty handle; duplicates are allowed.
    virtual bool addGetter(std::shared_ptr<IGetter> getter) = 0;
    // Removes the first entry that is this object; false only for an empty handle.
    virtual bool removeGetter(const std::shared_ptr<IGetter>& getter) = 0;
    // False when the index is not below the count.
    virtual bool removeGetterAt(uint32_t index) = 0;
    virtual bool clearGetters() = 0;
    // The sum of every getter, through the effect, resolved by the active flag.
    virtual int32_t getValue() = 0;
    // An empty handle clears the effect.
    virtual bool setEffect(std::shared_ptr<IEffect> effect) = 0;
    virtual std::shared_ptr<IEffect> getEffect() = 0;
    virtual uint32_t getGetterCount() = 0;
    virtual std::vector<std::shared_ptr<IGetter>> getGetters() = 0;
    // What the component reports for a live value: the value itself while active, and the
    // kind's held value while inactive.
    virtual int32_t resolve(bool active, int32_t value) = 0;
};

} // namespace QvInput
