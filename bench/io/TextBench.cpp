// Reading a 16 MiB Shift_JIS text through a stream reader with readAll, against one bulk iconv
// call over the same bytes; the "ratio" counter is readAll time / bulk time in the same run.
#include "io/ShiftJisDecoder.h"
#include "io/TextFactory.h"
#include "io/Unicode.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

const std::string& shiftJisText() {
    static const std::string text = [] {
        std::string line = QvIO::utf16ToCp932(u"これは読み込み速度を測るための行です。Quorvantis 0123 漢字かな交じり①≒\r\n");
        std::string out;
        while (out.size() < (16u << 20)) out += line;
        return out;
    }();
    return text;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One iconv call over the whole text; returns the UTF-16 units produced.
size_t bulkIconv(const std::string& bytes, std::vector<char16_t>& out) {
    static iconv_t cd = iconv_open("UTF-16LE", "CP932");
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = out.size() * 2;
    iconv(cd, &in, &inLeft, &dst, &dstLeft);
    return (out.size() * 2 - dstLeft) / 2;
}

void BM_ReadAllShiftJis(benchmark::State& state) {
    const std::string& bytes = shiftJisText();
    std::vector<char16_t> bulk(bytes.size());
    double readAllTime = 0, bulkTime = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto reader = QvIO::createStreamReader(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                               std::make_shared<QvIO::ShiftJisDecoder>());
        std::u16string text = reader->readAll();
        benchmark::DoNotOptimize(text.data());
        readAllTime += seconds(std::chrono::steady_clock::now() - start);

        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        size_t units = bulkIconv(bytes, bulk);
        bulkTime += seconds(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(bulk.data());
        // readAll turns CR LF into LF, so it returns one unit less per line.
        if (units <= text.size()) state.SkipWithError("bulk conversion came out short");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["bulk_ms"] = bulkTime * 1000 / double(state.iterations());
    state.counters["ratio"] = readAllTime / bulkTime;
}
BENCHMARK(BM_ReadAllShiftJis)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_BulkIconvShiftJis(benchmark::State& state) {
    const std::string& bytes = shiftJisText();
    std::vector<char16_t> bulk(bytes.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(bulkIconv(bytes, bulk));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_BulkIconvShiftJis)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
