// A group of sounds and groups: transport, volume and speed apply to every member.
// Membership is weak both ways; the script objects keep sounds and groups alive.
#pragma once

#include <vector>

#include "sound/ISound.h"

namespace QvSound {

class IGroup : public ISound {
public:
    // Moves sound into this group (out of any other). False for an empty sound, this group
    // itself or one of its ancestors (a group never contains itself), or when the tree would
    // grow too deep.
    virtual bool add(std::shared_ptr<ISound> sound) = 0;
    // False only for an empty sound; true whether or not it was a member.
    virtual bool remove(std::shared_ptr<ISound> sound) = 0;
    virtual bool clear() = 0;
    // The live members, in the order they were added.
    virtual std::vector<std::shared_ptr<ISound>> getChildren() = 0;
};

} // namespace QvSound
