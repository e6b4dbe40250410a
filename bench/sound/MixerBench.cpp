// CPU time to mix one second of audio (48 kHz float stereo, 512-frame device periods) from
// 1, 16 and 64 voices of 16-bit stereo 44.1 kHz sound, WAV or Ogg Vorbis (ogg 1: as loaded,
// which decodes this short sound once; ogg 2: streamed, a decoder per voice), at speed 1.0
// and 1.5. One iteration is one second of audio, so the time per iteration is the share of one
// core the mixing takes; allocs/s counts heap allocations once warm (none expected). The
// Ogg stream is made with oggenc (vorbis-tools) at start.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sound/FileData.h"
#include "sound/NullEngine.h"
#include "sound/WavSoundLoader.h"
#include "sound/ogg/SoundLoader.h"

std::uint64_t mallocCount(); // MallocCounter.cpp

namespace {

constexpr std::uint32_t SOURCE_RATE = 44100;
constexpr std::uint32_t DEVICE_RATE = 48000;
constexpr std::uint32_t PERIOD = 512;

using Bytes = std::vector<std::uint8_t>;

void put(Bytes& b, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Three seconds of a chord over quiet noise: music-like enough for the encoder to work.
Bytes sourceWav()
{
    const std::uint32_t frames = 3 * SOURCE_RATE;
    Bytes b = {'R', 'I', 'F', 'F'};
    put(b, 36 + frames * 4, 4);
    for (char c : std::string("WAVEfmt "))
        b.push_back(static_cast<std::uint8_t>(c));
    put(b, 16, 4), put(b, 1, 2), put(b, 2, 2), put(b, SOURCE_RATE, 4), put(b, SOURCE_RATE * 4, 4), put(b, 4, 2), put(b, 16, 2);
    for (char c : std::string("data"))
        b.push_back(static_cast<std::uint8_t>(c));
    put(b, frames * 4, 4);
    std::uint32_t noise = 1;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SOURCE_RATE;
        for (int channel = 0; channel < 2; ++channel) {
            noise = noise * 1664525u + 1013904223u;
            const double s = 0.2 * std::sin(2 * M_PI * 220 * t) + 0.15 * std::sin(2 * M_PI * 277 * t + channel) +
                             0.1 * std::sin(2 * M_PI * 330 * t) + 0.03 * (static_cast<double>(noise >> 16) / 32768.0 - 1.0);
            put(b, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lrint(s * 32767))), 2);
        }
    }
    return b;
}

Bytes encodeOgg(const Bytes& wav)
{
    const auto dir = std::filesystem::temp_directory_path() / ("qv_sound_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "in.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    const std::string command = "oggenc -Q -q 5 -o '" + (dir / "out.ogg").string() + "' '" + (dir / "in.wav").string() + "'";
    Bytes ogg;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(dir / "out.ogg", std::ios::binary);
        ogg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(dir);
    return ogg;
}

// 0 WAV, 1 Ogg Vorbis as the loader gives it, 2 Ogg Vorbis streamed.
std::shared_ptr<QvSound::ISoundData> source(std::int64_t kind)
{
    static const Bytes wav = sourceWav();
    static const Bytes vorbis = encodeOgg(wav);
    if (kind != 0) {
        QvSound::Ogg::SoundLoader loader(kind == 2 ? 0 : QvSound::Ogg::SoundLoader::DEFAULT_DECODE_BYTES);
        return vorbis.empty() ? nullptr : loader.load(std::make_shared<QvSound::FileData>(u"", vorbis));
    }
    return QvSound::WavSoundLoader().load(std::make_shared<QvSound::FileData>(u"", wav));
}

// Arguments: voices, Ogg (0/1), speed × 10, device rate.
void mixOneSecond(benchmark::State& state)
{
    const auto voices = static_cast<int>(state.range(0));
    auto data = source(state.range(1));
    if (!data) {
        state.SkipWithError("oggenc (vorbis-tools) is not installed");
        return;
    }
    const auto rate = static_cast<std::uint32_t>(state.range(3));
    QvSound::Core::NullEngine engine(rate);
    std::vector<std::shared_ptr<QvSound::IBuffer>> buffers;
    for (int i = 0; i < voices; ++i) {
        auto buffer = engine.createBuffer(data->clone());
        buffer->setSpeed(static_cast<float>(state.range(2)) / 10.0f);
        buffer->setVolume(1.0f / static_cast<float>(voices));
        buffer->loop(static_cast<std::uint32_t>(i) * 1931u % data->getLength(), 0, 0); // staggered, without end
        buffers.push_back(buffer);
    }
    std::vector<float> out(2 * PERIOD);
    for (int warmUp = 0; warmUp < 100; ++warmUp) // decoders settle their buffers
        engine.render(out.data(), PERIOD);
    const std::uint64_t allocationsBefore = mallocCount();
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < rate; done += PERIOD)
            engine.render(out.data(), PERIOD);
        benchmark::DoNotOptimize(out.data());
    }
    // Heap allocations (malloc, calloc, realloc, new) per second of audio once warm.
    state.counters["allocs/s"] = static_cast<double>(mallocCount() - allocationsBefore) /
                                 static_cast<double>(state.iterations());
    // Percent of one core: CPU seconds per second of audio, times 100.
    state.counters["core%"] = benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(mixOneSecond)
    ->ArgNames({"voices", "ogg", "speed10", "rate"})
    ->ArgsProduct({{1, 16, 64}, {0, 1, 2}, {10, 15}, {DEVICE_RATE}})
    ->Args({64, 0, 10, SOURCE_RATE}) // the device at the sound's own rate: no resampling
    ->Args({64, 1, 10, SOURCE_RATE})
    ->Args({64, 2, 10, SOURCE_RATE})
    ->Unit(benchmark::kMillisecond);
