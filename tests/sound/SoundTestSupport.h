// Test helpers for the sound system: WAV files built in memory, Ogg Vorbis made from them
// with the Debian encoder, and file data over bytes.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "sound/FileData.h"

namespace QvTest {

using Bytes = std::vector<std::uint8_t>;

inline void putU16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void putU32(Bytes& b, std::uint32_t v)
{
    putU16(b, v & 0xFFFF);
    putU16(b, v >> 16);
}

inline void putChunk(Bytes& b, const char* id, const Bytes& body, bool pad = true)
{
    b.insert(b.end(), id, id + 4);
    putU32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1)
        b.push_back(0);
}

// The fields of a fmt chunk; 16, 18 or 40 bytes (40 writes the extensible form).
struct WavFormat {
    std::uint16_t tag = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::uint16_t blockAlign = 0; // 0: channels × bits / 8
    std::uint32_t fmtBytes = 16;
    std::uint16_t validBits = 0;  // extensible only; 0: bits
    std::uint16_t subFormat = 1;  // extensible only
};

inline Bytes fmtBody(const WavFormat& f)
{
    const std::uint16_t align = f.blockAlign ? f.blockAlign : static_cast<std::uint16_t>(f.channels * f.bits / 8);
    Bytes b;
    putU16(b, f.fmtBytes == 40 ? 0xFFFE : f.tag);
    putU16(b, f.channels);
    putU32(b, f.rate);
    putU32(b, f.rate * align);
    putU16(b, align);
    putU16(b, f.bits);
    if (f.fmtBytes >= 18)
        putU16(b, f.fmtBytes == 40 ? 22 : 0);
    if (f.fmtBytes == 40) {
        putU16(b, f.validBits ? f.validBits : f.bits);
        putU32(b, 3); // channel mask
        putU16(b, f.subFormat);
        const std::uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        b.insert(b.end(), tail, tail + 14);
    }
    return b;
}

// RIFF, WAVE, fmt, then the given chunks before and after the data chunk.
inline Bytes makeWav(const WavFormat& format, const Bytes& data, const Bytes& before = {}, const Bytes& after = {})
{
    Bytes body;
    const char wave[] = "WAVE";
    body.insert(body.end(), wave, wave + 4);
    putChunk(body, "fmt ", fmtBody(format));
    body.insert(body.end(), before.begin(), before.end());
    putChunk(body, "data", data);
    body.insert(body.end(), after.begin(), after.end());
    Bytes file;
    const char riff[] = "RIFF";
    file.insert(file.end(), riff, riff + 4);
    putU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// RIFF, WAVE, fmt and the given chunks, and no data chunk; the RIFF size is the file's.
inline Bytes makeWavWithoutData(const WavFormat& format, const Bytes& chunks = {})
{
    Bytes body = {'W', 'A', 'V', 'E'};
    putChunk(body, "fmt ", fmtBody(format));
    body.insert(body.end(), chunks.begin(), chunks.end());
    Bytes file = {'R', 'I', 'F', 'F'};
    putU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// 16-bit frames whose left sample is the frame index (and the right its negation), so a
// mixed output tells which source frame it came from.
inline Bytes rampPcm16(std::uint32_t frames, std::uint32_t channels)
{
    Bytes b;
    for (std::uint32_t i = 0; i < frames; ++i) {
        putU16(b, i & 0xFFFF);
        if (channels == 2)
            putU16(b, static_cast<std::uint16_t>(-static_cast<std::int32_t>(i & 0x7FFF)));
    }
    return b;
}

// A 16-bit sine of the given frequency and amplitude (0 to 1), the same on every channel.
inline Bytes sinePcm16(std::uint32_t frames, std::uint32_t channels, std::uint32_t rate, double hz, double amplitude)
{
    Bytes b;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(std::lrint(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
        for (std::uint32_t c = 0; c < channels; ++c)
            putU16(b, static_cast<std::uint16_t>(s));
    }
    return b;
}

inline std::int16_t sampleAt(const Bytes& pcm16, std::size_t index)
{
    return static_cast<std::int16_t>(pcm16[2 * index] | pcm16[2 * index + 1] << 8);
}

inline std::shared_ptr<QvSound::FileData> fileData(Bytes bytes)
{
    return std::make_shared<QvSound::FileData>(u"test", std::move(bytes));
}

// Pseudo-random 16-bit noise at a quarter of full scale: it compresses badly, so an encoded
// stream spans many pages.
inline Bytes noisePcm16(std::uint32_t frames, std::uint32_t channels)
{
    Bytes b;
    std::uint32_t state = 12345;
    for (std::uint32_t i = 0; i < frames * channels; ++i) {
        state = state * 1664525u + 1013904223u;
        putU16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int32_t>(state >> 16) / 4 - 8192)));
    }
    return b;
}

// Encodes a WAV with oggenc (vorbis-tools) under the given stream serial number; empty when
// the encoder is missing or fails.
inline Bytes encodeOgg(const Bytes& wav, int serial = 1, int quality = 4)
{
    char pattern[] = "/tmp/qv_sound_XXXXXX";
    if (!mkdtemp(pattern))
        return {};
    const std::filesystem::path dir = pattern;
    const auto in = dir / "in.wav";
    const auto out = dir / "out.ogg";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    const std::string command = "oggenc -Q -q " + std::to_string(quality) + " -s " + std::to_string(serial) + " -o '" + out.string() + "' '" + in.string() + "' 2>/dev/null";
    Bytes ogg;
    if (std::system(command.c_str()) == 0) {
        std::ifstream file(out, std::ios::binary);
        ogg.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ogg;
}

} // namespace QvTest
