// Decoding and saving speed of the image codec on a 512 x 512 picture: PNG, JPEG and 24-bit
// BMP through the library decoders, 32-bit BMP and TGA through our own readers, and each encoder.
// Reports pixels per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/ImageCodec.h"

namespace {

constexpr std::uint32_t kSide = 512;

// A smooth gradient with some texture, so that compressed formats do realistic work.
const std::vector<std::uint8_t>& picture() {
    static const std::vector<std::uint8_t> bgra = [] {
        std::vector<std::uint8_t> out(kSide * kSide * 4);
        for (std::uint32_t y = 0; y < kSide; ++y) {
            for (std::uint32_t x = 0; x < kSide; ++x) {
                std::uint8_t* p = &out[(y * kSide + x) * 4];
                p[0] = std::uint8_t(x / 2), p[1] = std::uint8_t(y / 2), p[2] = std::uint8_t((x * y) >> 9 ^ (x & 7)), p[3] = 255;
            }
        }
        return out;
    }();
    return bgra;
}

std::string temporaryPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("qv_image_bench_" + name)).string();
}

// The picture saved in the format of `name`'s extension, read back into memory.
std::vector<std::uint8_t> encoded(const std::string& name) {
    const std::string path = temporaryPath(name);
    if (!QvGraphics::encodeImage(path, kSide, kSide, picture().data(), kSide * 4)) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// A 32-bit BMP with a 40-byte header: read by our own direct-colour reader.
std::vector<std::uint8_t> bmp32() {
    std::vector<std::uint8_t> out = {'B', 'M'};
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
    };
    le32(54 + kSide * kSide * 4), le32(0), le32(54), le32(40), le32(kSide), le32(kSide);
    out.insert(out.end(), {1, 0, 32, 0});
    for (int i = 0; i < 6; ++i) le32(0);
    out.insert(out.end(), picture().begin(), picture().end());
    return out;
}

// An uncompressed 32-bit TGA with alpha, rows top first: read by our own TGA reader.
std::vector<std::uint8_t> tga32() {
    std::vector<std::uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.insert(out.end(), {std::uint8_t(kSide), std::uint8_t(kSide >> 8), std::uint8_t(kSide), std::uint8_t(kSide >> 8),
                           32, 0x28});
    out.insert(out.end(), picture().begin(), picture().end());
    return out;
}

void decode(benchmark::State& state, const std::vector<std::uint8_t>& file) {
    if (file.empty()) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state) {
        auto image = QvGraphics::decodeImage(file.data(), file.size(), 4096);
        if (!image) {
            state.SkipWithError("not decoded");
            return;
        }
        benchmark::DoNotOptimize(image->getBits());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    state.counters["file_bytes"] = double(file.size());
}

void BM_DecodePng(benchmark::State& state) { decode(state, encoded("a.png")); }
void BM_DecodeJpeg(benchmark::State& state) { decode(state, encoded("a.jpg")); }
void BM_DecodeBmp24(benchmark::State& state) { decode(state, encoded("a.bmp")); }
void BM_DecodeBmp32(benchmark::State& state) { decode(state, bmp32()); }
void BM_DecodeTga32(benchmark::State& state) { decode(state, tga32()); }

void encode(benchmark::State& state, const std::string& name) {
    const std::string path = temporaryPath(name);
    for (auto _ : state) {
        if (!QvGraphics::encodeImage(path, kSide, kSide, picture().data(), kSide * 4)) {
            state.SkipWithError("not saved");
            return;
        }
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_SavePng(benchmark::State& state) { encode(state, "b.png"); }
void BM_SaveJpeg(benchmark::State& state) { encode(state, "b.jpg"); }
void BM_SaveBmp(benchmark::State& state) { encode(state, "b.bmp"); }

} // namespace

BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBmp32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTga32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBmp)->Unit(benchmark::kMillisecond);
