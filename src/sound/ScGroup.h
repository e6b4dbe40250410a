// Audio.Group: the script class around a group, made with Audio.Group() or
// Audio.Group(parent), where parent must be an Audio.Group.
#pragma once

#include "sound/IGroup.h"
#include "sound/SuSound.h"

namespace Quorvantis {

class ScGroup : public SuSound {
public:
    using ScriptBase = SuSound;

    explicit ScGroup(std::shared_ptr<QvSound::IGroup> group) : SuSound(group), m_group(std::move(group)) {}

    const std::shared_ptr<QvSound::IGroup>& getGroup() const { return m_group; }

    static const Script::ClassSpec& scriptClass();

private:
    std::shared_ptr<QvSound::IGroup> m_group;
};

} // namespace Quorvantis
