// The module state (the current context and the callback list) and the free functions over it.
#include "sound/SoundSystem.h"

#include <vector>

#include "sound/FadeCallback.h"
#include "sound/Group.h"
#include "sound/Sound.h"
#include "sound/StopCallback.h"

namespace QvSound {

namespace {

// The whole module state: the context exists only between initialize and finalize, and the list
// holds every pending fade and delayed stop.
struct State {
    std::shared_ptr<Context> context;
    std::vector<std::shared_ptr<ICallback>> callbacks;
};

State& state()
{
    // A function-local static, built on first use.
    static State instance;
    return instance;
}

template<class Target>
bool addFade(std::shared_ptr<Target> target, std::uint32_t frames, float from, float to)
{
    // Both ends are checked before anything is queued, so a refused fade leaves the list
    // unchanged.
    if (!target || !isValidVolume(from) || !isValidVolume(to))
        return false;
    state().callbacks.push_back(std::make_shared<FadeCallback<Target>>(std::move(target), frames, from, to));
    return true;
}

template<class Target>
bool addFadeOut(std::shared_ptr<Target> target, std::uint32_t frames)
{
    if (!target)
        return false;
    // The fade is queued ahead of the stop, so in each walk of update the fade's step runs before
    // the stop callback looks at the target.
    const float from = target->getVolume();
    addFade(target, frames, from, 0.0f);
    state().callbacks.push_back(std::make_shared<StopCallback<Target>>(std::move(target), frames));
    return true;
}

} // namespace

bool initialize(std::shared_ptr<IEngine> engine, std::shared_ptr<IFileLoader> fileLoader,
                std::shared_ptr<ISoundLoader> soundLoader)
{
    // A second initialize is refused while a context exists; empty loaders are accepted and only
    // make loading fail later.
    if (state().context || !engine)
        return false;
    auto context = std::make_shared<Context>(std::move(engine));
    context->setFileLoader(std::move(fileLoader));
    context->setSoundLoader(std::move(soundLoader));
    state().context = std::move(context);
    return true;
}

void finalize()
{
    // The callbacks hold their targets; they go first, so that the engine is the last to go.
    state().callbacks.clear();
    // Resetting the context releases this module's hold on the engine and the loaders.
    state().context.reset();
}

bool isInitialized()
{
    return state().context != nullptr;
}

std::shared_ptr<IEngine> getEngine()
{
    return state().context ? state().context->getEngine() : nullptr;
}

std::shared_ptr<IFileLoader> getFileLoader()
{
    return state().context ? state().context->getFileLoader() : nullptr;
}

std::shared_ptr<ISoundLoader> getSoundLoader()
{
    return state().context ? state().context->getSoundLoader() : nullptr;
}

std::shared_ptr<ISoundData> loadSoundData(const std::u16string& path)
{
    const auto fileLoader = getFileLoader();
    const auto soundLoader = getSoundLoader();
    if (!fileLoader || !soundLoader)
        return {};
    auto file = fileLoader->load(path);
    // The file loader supplies the bytes and the sound loader turns them into readable data; an
    // unknown file or format gives empty.
    return file ? soundLoader->load(std::move(file)) : nullptr;
}

std::shared_ptr<ISound> createSound(const std::u16string& path)
{
    const auto engine = getEngine();
    if (!engine)
        return {};
    auto data = loadSoundData(path);
    if (!data)
        return {};
    return std::make_shared<Sound>(engine, std::move(data));
}

std::shared_ptr<ISound> createSound(const std::u16string& path, const std::shared_ptr<IGroup>& group)
{
    if (!group)
        return {};
    auto sound = createSound(path);
    // If the group refuses the new sound, the sound is dropped and the caller gets empty.
    if (!sound || !group->add(sound))
        return {};
    return sound;
}

std::shared_ptr<IGroup> createGroup()
{
    // Groups are made only between initialize and finalize.
    if (!isInitialized())
        return {};
    return std::make_shared<Group>();
}

std::shared_ptr<IGroup> createGroup(const std::shared_ptr<IGroup>& parent)
{
    if (!parent)
        return {};
    auto group = createGroup();
    if (!group || !parent->add(group))
        return {};
    return group;
}

bool fade(std::shared_ptr<ISound> sound, std::uint32_t frames, float to)
{
    // Without a from, the fade starts at the target's volume now; an empty target yields 0 here,
    // but addFade refuses it anyway.
    const float from = sound ? sound->getVolume() : 0.0f;
    return addFade(std::move(sound), frames, from, to);
}

bool fade(std::shared_ptr<ISound> sound, std::uint32_t frames, float from, float to)
{
    return addFade(std::move(sound), frames, from, to);
}

bool fade(std::shared_ptr<IChannel> channel, std::uint32_t frames, float to)
{
    const float from = channel ? channel->getVolume() : 0.0f;
    return addFade(std::move(channel), frames, from, to);
}

bool fade(std::shared_ptr<IChannel> channel, std::uint32_t frames, float from, float to)
{
    return addFade(std::move(channel), frames, from, to);
}

bool fadeOut(std::shared_ptr<ISound> sound, std::uint32_t frames)
{
    return addFadeOut(std::move(sound), frames);
}

bool fadeOut(std::shared_ptr<IChannel> channel, std::uint32_t frames)
{
    return addFadeOut(std::move(channel), frames);
}

void update()
{
    // Finished callbacks are dropped in the walk after the one in which they finished; the
    // survivors keep their order.
    auto& callbacks = state().callbacks;
    // kept is the next slot to fill and never passes i, so survivors move left in place: with
    // alive, finished, alive, the third moves to slot 1 and the list shrinks to 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        if (callbacks[i]->isFinished())
            continue;
        callbacks[i]->update();
        if (kept != i)
            callbacks[kept] = std::move(callbacks[i]);
        ++kept;
    }
    callbacks.resize(kept);
}

std::size_t getCallbackCount()
{
    // Includes callbacks that have finished but have not yet been dropped by an update.
    return state().callbacks.size();
}

} // namespace QvSound
