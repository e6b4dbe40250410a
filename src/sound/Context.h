// The sound system's context: the engine and the loaders that sounds are made with.
#pragma once

#include <memory>

#include "sound/IEngine.h"
#include "sound/IFileLoader.h"
#include "sound/ISoundLoader.h"

namespace QvSound {

// Holds shared ownership of the engine and the two loaders that sounds are made with.
class Context {
public:
    explicit Context(std::shared_ptr<IEngine> engine) : engine_(std::move(engine)) {}

    const std::shared_ptr<IEngine>& getEngine() const { return engine_; }
    // This always answers true. The loader replaces the previous one as given, an empty pointer
    // included.
    bool setFileLoader(std::shared_ptr<IFileLoader> loader)
    {
        fileLoader_ = std::move(loader);
        return true;
    }
    const std::shared_ptr<IFileLoader>& getFileLoader() const { return fileLoader_; }
    bool setSoundLoader(std::shared_ptr<ISoundLoader> loader)
    {
        soundLoader_ = std::move(loader);
        return true;
    }
    const std::shared_ptr<ISoundLoader>& getSoundLoader() const { return soundLoader_; }

private:
    // The engine is set only by the constructor. There is no setter.
    std::shared_ptr<IEngine> engine_;
    std::shared_ptr<IFileLoader> fileLoader_;
    std::shared_ptr<ISoundLoader> soundLoader_;
};

} // namespace QvSound
