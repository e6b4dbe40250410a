// Archive reader speed: opening an archive of 10,000 entries and looking each one up,
// opening one of 1,000,000 empty entries (the start-up cost of an entry-heavy archive), and
// reading a 64 MiB entry against a plain copy of the same bytes (deciphering should cost
// about as much as the copy).
#include "io/archive/ArchiveReader.h"
#include "io/archive/ArchiveWriter.h"
#include "io/archive/Cipher.h"
#include "io/archive/MemorySource.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Number of entries in the many-entry archive; entryName spreads them over 100 directories.
constexpr int kEntries = 10000;
// 64 << 20 is 67,108,864 bytes, the size of the single big entry.
constexpr uint32_t kBig = 64u << 20;

std::u16string entryName(int i) {
    // For example, 1234 gives "dir34\file1234.dat". The names are ASCII, so widening each char
    // byte for byte to char16_t gives the same text.
    std::string s = "dir" + std::to_string(i % 100) + "\\file" + std::to_string(i) + ".dat";
    return std::u16string(s.begin(), s.end());
}

const std::vector<uint8_t>& manyEntries() {
    // Built once, on the first call, by a function-local static, so building the archive stays out
    // of every timed loop that uses it.
    static const std::vector<uint8_t> archive = [] {
        Qva::ArchiveWriter writer;
        // Each entry holds the low and high byte of its index, so 300 stores {44, 1}.
        for (int i = 0; i < kEntries; ++i) writer.addFile(entryName(i), {uint8_t(i), uint8_t(i >> 8)});
        return writer.build();
    }();
    return archive;
}

const std::vector<uint8_t>& bigEntry() {
    static const std::vector<uint8_t> archive = [] {
        std::vector<uint8_t> data(kBig);
        // The value is truncated to a byte, and the i >> 13 term shifts the pattern every 8,192
        // bytes.
        for (uint32_t i = 0; i < kBig; ++i) data[i] = static_cast<uint8_t>(i * 31 + (i >> 13));
        Qva::ArchiveWriter writer;
        writer.addFile(u"big.bin", std::move(data));
        return writer.build();
    }();
    return archive;
}

// Every caller in this file passes one of the static archives, so the bytes outlive the reader it
// returns.
std::shared_ptr<Qva::ArchiveReader> open(const std::vector<uint8_t>& bytes) {
    auto reader = std::make_shared<Qva::ArchiveReader>();
    reader->open(Qva::MemorySource::create(bytes.data(), static_cast<uint32_t>(bytes.size())), Qva::ARCHIVE_KEY);
    return reader;
}

void BM_OpenArchiveOf10000(benchmark::State& state) {
    const auto& bytes = manyEntries();
    for (auto _ : state) {
        auto reader = open(bytes);
        // Keeps the compiler from dropping the open as unused work.
        benchmark::DoNotOptimize(reader->getCount());
    }
}
BENCHMARK(BM_OpenArchiveOf10000)->Unit(benchmark::kMillisecond);

const std::vector<uint8_t>& millionEmptyEntries() {
    static const std::vector<uint8_t> archive = [] {
        Qva::ArchiveWriter writer;
        char name[32];
        for (int i = 0; i < 1000000; ++i) {
            // %07d pads the index to seven digits, so 42 gives "data\file0000042.bin" and every
            // name has the same length.
            std::snprintf(name, sizeof name, "data\\file%07d.bin", i);
            writer.addRaw(name, Qva::KIND_FILE, {});
        }
        return writer.build();
    }();
    return archive;
}

void BM_OpenArchiveOf1000000Empty(benchmark::State& state) {
    const auto& bytes = millionEmptyEntries();
    for (auto _ : state) {
        auto reader = open(bytes);
        benchmark::DoNotOptimize(reader->getCount());
    }
}
BENCHMARK(BM_OpenArchiveOf1000000Empty)->Unit(benchmark::kMillisecond);

void BM_LookUpEach10000(benchmark::State& state) {
    auto reader = open(manyEntries());
    // The upper-cased names are made before the timed loop, so only the lookups are measured.
    std::vector<std::u16string> asked;
    for (int i = 0; i < kEntries; ++i) {
        std::u16string name = entryName(i);
        for (auto& c : name) {
            // Subtracting 32 turns 'a' (97) into 'A' (65). A lookup that did not ignore case would
            // find fewer than kEntries and report "lookup failed".
            if (c >= u'a' && c <= u'z') c -= 32;  // asked in another case
        }
        asked.push_back(name);
    }
    for (auto _ : state) {
        int found = 0;
        for (const auto& name : asked) found += reader->isFile(name);
        if (found != kEntries) state.SkipWithError("lookup failed");
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LookUpEach10000)->Unit(benchmark::kMillisecond);

void BM_ReadEntry64MiB(benchmark::State& state) {
    auto reader = open(bigEntry());
    for (auto _ : state) {
        // Each pass reads the whole entry into a new vector, which is what BM_CopyAndAllocate64MiB
        // is set against.
        auto data = reader->read(u"big.bin");
        if (data.size() != kBig) state.SkipWithError("short read");
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBig);
}
BENCHMARK(BM_ReadEntry64MiB)->Unit(benchmark::kMillisecond);

// The baseline for the read above: a fresh vector filled by a plain copy.
void BM_CopyAndAllocate64MiB(benchmark::State& state) {
    const auto& source = bigEntry();
    for (auto _ : state) {
        std::vector<uint8_t> data(kBig);
        std::memcpy(data.data(), source.data() + 64, kBig);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBig);
}
BENCHMARK(BM_CopyAndAllocate64MiB)->Unit(benchmark::kMillisecond);

// The cipher alone, in place, against a plain copy into a buffer that already exists.
void BM_Cipher64MiB(benchmark::State& state) {
    // The working copy is made once; the loop then runs the cipher in place over the same buffer
    // on every pass.
    std::vector<uint8_t> data(bigEntry().begin() + 64, bigEntry().begin() + 64 + kBig);
    for (auto _ : state) {
        Qva::cipher(data.data(), data.size(), Qva::ARCHIVE_KEY);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBig);
}
BENCHMARK(BM_Cipher64MiB)->Unit(benchmark::kMillisecond);

void BM_Memcpy64MiB(benchmark::State& state) {
    const auto& source = bigEntry();
    // The buffer is allocated once, outside the loop, so unlike BM_CopyAndAllocate64MiB only the
    // copy is timed.
    std::vector<uint8_t> data(kBig);
    for (auto _ : state) {
        std::memcpy(data.data(), source.data() + 64, kBig);
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBig);
}
BENCHMARK(BM_Memcpy64MiB)->Unit(benchmark::kMillisecond);

} // namespace
