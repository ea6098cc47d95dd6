// Archive decode throughput: the in-memory file stream and the whole web stream (chunk queue, decompression
// thread, storage blocks, directory, CRC) against a plain LzmaDec loop over the same data, in one run. Each engine
// benchmark reports "vs_plain": its throughput ("MB_per_s") divided by the baseline's ("plain_MB_per_s").

#include "Runtime/Streams/ArchiveFileStream.h"
#include "Runtime/Streams/VexilWebStream.h"
#include "Runtime/Streams/WebStreamHeader.h"

extern "C" {
#include "LzmaDec.h"
}

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
    struct Fixture
    {
        std::vector<WebStreamArchiveFile> files;
        std::vector<uint8_t> archive;  // the whole web-stream file
        std::vector<uint8_t> section;  // its LZMA data section
        uint32_t crc = 0;
        size_t uncompressed = 0;

        Fixture()
        {
            // About 8 MB of mixed content: text-like runs and noise, as serialized assets look.
            uint32_t x = 12345;
            for (int f = 0; f < 8; ++f)
            {
                std::vector<uint8_t> data(1 << 20);
                for (size_t i = 0; i < data.size(); ++i)
                {
                    x = x * 1103515245u + 12345u;
                    data[i] = (i % 256 < 200) ? uint8_t("vertex normal uv tangent "[i % 25]) : uint8_t(x >> 16);
                }
                files.push_back({"CAB-" + std::to_string(f), std::move(data), 0});
            }
            WebStreamArchiveOptions options;
            options.dictionarySize = 8 << 20;
            archive = BuildWebStreamArchive(files, options);
            WebStreamHeader header;
            ReadWebStreamHeader(header, archive.data(), archive.data() + archive.size());
            section.assign(archive.begin() + header.headerSize, archive.end());
            crc = 0xFFFFFFFFu;
            for (const auto& file : files)
                crc = Crc32Update(crc, file.data.data(), file.data.size());
            crc = ~crc;
            uncompressed = BuildArchiveData(files).size();
        }
    };

    Fixture& GetFixture()
    {
        static Fixture fixture;
        return fixture;
    }

    void* Alloc(void*, size_t size) { return malloc(size); }
    void Free(void*, void* p) { free(p); }
    ISzAlloc g_Alloc = {Alloc, Free};

    // The plain loop: decode into a 256 KB buffer and copy each step into one flat output buffer.
    double PlainDecode(const Fixture& f, std::vector<uint8_t>& out)
    {
        auto start = std::chrono::steady_clock::now();
        CLzmaDec dec;
        LzmaDec_Construct(&dec);
        LzmaDec_Allocate(&dec, f.section.data(), LZMA_PROPS_SIZE, &g_Alloc);
        LzmaDec_Init(&dec);
        const uint8_t* in = f.section.data() + 13;
        size_t inLeft = f.section.size() - 13;
        size_t produced = 0;
        std::vector<uint8_t> buffer(262144);
        while (produced < f.uncompressed)
        {
            SizeT outSize = std::min<size_t>(buffer.size(), f.uncompressed - produced);
            SizeT inSize = inLeft;
            ELzmaStatus status;
            LzmaDec_DecodeToBuf(&dec, buffer.data(), &outSize, in, &inSize, LZMA_FINISH_ANY, &status);
            memcpy(out.data() + produced, buffer.data(), outSize);
            produced += outSize;
            in += inSize;
            inLeft -= inSize;
            if (outSize == 0 && inSize == 0)
                break;
        }
        LzmaDec_Free(&dec, &g_Alloc);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Seconds per decode of the baseline, measured once per run.
    double BaselineSeconds()
    {
        static double seconds = [] {
            const Fixture& f = GetFixture();
            std::vector<uint8_t> out(f.uncompressed);
            double best = 1e9;
            for (int i = 0; i < 3; ++i)
                best = std::min(best, PlainDecode(f, out));
            return best;
        }();
        return seconds;
    }

    void ReportRatio(benchmark::State& state, double totalSeconds)
    {
        const Fixture& f = GetFixture();
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.uncompressed));
        double perIteration = totalSeconds / double(std::max<int64_t>(state.iterations(), 1));
        state.counters["MB_per_s"] = double(f.uncompressed) / perIteration / 1e6;
        state.counters["plain_MB_per_s"] = double(f.uncompressed) / BaselineSeconds() / 1e6;
        state.counters["vs_plain"] = BaselineSeconds() / perIteration;
    }
}

static void BM_PlainLzmaDec(benchmark::State& state)
{
    const Fixture& f = GetFixture();
    std::vector<uint8_t> out(f.uncompressed);
    for (auto _ : state)
    {
        PlainDecode(f, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.uncompressed));
}
BENCHMARK(BM_PlainLzmaDec)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CompressedFileStreamMemory(benchmark::State& state)
{
    const Fixture& f = GetFixture();
    double seconds = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        CompressedFileStreamMemory stream;
        stream.SetExpectedCrc(f.crc);
        for (size_t pos = 0; pos < f.section.size(); pos += 131072)
            stream.Process(f.section.data() + pos, uint32_t(std::min<size_t>(131072, f.section.size() - pos)));
        stream.Finish();
        if (stream.HasError() || stream.GetFileEntries().size() != f.files.size())
            state.SkipWithError("decode failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ReportRatio(state, seconds);
}
BENCHMARK(BM_CompressedFileStreamMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_VexilWebStream(benchmark::State& state)
{
    const Fixture& f = GetFixture();
    double seconds = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        VexilWebStream* stream = new VexilWebStream(nullptr, 0, f.crc);
        stream->Retain();
        stream->FeedData(f.archive.data(), f.archive.size(), true);
        stream->WaitForThreadAndUpdate();
        if (!stream->IsDone() || stream->HasError())
            state.SkipWithError("web stream failed");
        stream->Release();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ReportRatio(state, seconds);
}
BENCHMARK(BM_VexilWebStream)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
