// CPU time of one play (and stop) of a sound while a number of its channels keep playing:
// 0, 1,000 and 3,000 live channels. A play should cost the same whatever the live count.
// Nothing mixes here (a device-less engine), so the live channels stay playing.
#include <benchmark/benchmark.h>

#include <vector>

#include "sound/FileData.h"
#include "sound/NullEngine.h"
#include "sound/Sound.h"
#include "sound/WavSoundLoader.h"

namespace {

// Ten seconds of 16-bit stereo silence.
std::shared_ptr<QvSound::ISoundData> silence()
{
    const std::uint32_t bytes = 10 * 44100 * 4;
    std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F'};
    auto put = [&b](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(36 + bytes, 4);
    for (char c : std::string("WAVEfmt "))
        b.push_back(static_cast<std::uint8_t>(c));
    put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
    for (char c : std::string("data"))
        b.push_back(static_cast<std::uint8_t>(c));
    put(bytes, 4);
    b.resize(b.size() + bytes, 0);
    return QvSound::WavSoundLoader().load(std::make_shared<QvSound::FileData>(u"", std::move(b)));
}

void BM_PlayWhileChannelsLive(benchmark::State& state)
{
    auto engine = std::make_shared<QvSound::Core::NullEngine>();
    QvSound::Sound sound(engine, silence());
    std::vector<std::shared_ptr<QvSound::IChannel>> live;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        live.push_back(sound.play(0));
    for (auto _ : state) {
        auto channel = sound.play(0);
        channel->stop();
        benchmark::DoNotOptimize(channel);
    }
    state.SetLabel(std::to_string(live.size()) + " live");
}
BENCHMARK(BM_PlayWhileChannelsLive)->Arg(0)->Arg(1000)->Arg(3000);

} // namespace
