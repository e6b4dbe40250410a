// Loads sound files through the process-wide file manager, so that sounds come from the
// program's directory, its archives and the data block linked to the executable alike.
#pragma once

#include "sound/IFileLoader.h"

namespace Quorvantis {

class SoundFileLoader : public QvSound::IFileLoader {
public:
    std::shared_ptr<QvSound::IFileData> load(const std::u16string& path) override;
};

} // namespace Quorvantis
