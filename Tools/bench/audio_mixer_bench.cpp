// The audio kit's mixer: 32 voices of 16-bit stereo at pitch 1 through nested channel groups with volume and pan,
// against a plain loop that converts the same samples and multiply-adds them into one output, measured in the
// same run. Reports the ratio (baseline time / mixer time per output sample; above 1 is faster than the loop).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/AudioKit/AudioKit.h"

namespace
{
const int kVoices = 32;
const int kBlocks = 64;
const int kBlockFrames = 1024;
const int kFrames = kBlocks * kBlockFrames;

std::vector<int16_t> MakeSamples(int seed)
{
    std::vector<int16_t> samples((size_t)kFrames * 2 * 2);
    uint32_t state = (uint32_t)seed * 2654435761u + 1u;
    for (int16_t& s : samples)
        s = (int16_t)((state = state * 1664525u + 1013904223u) >> 16);
    return samples;
}

void BM_MixVoices(benchmark::State& state)
{
    setenv("VEXIL_AUDIO_OUTPUT", "null", 1);
    FMOD::System* system = nullptr;
    FMOD::System_Create(&system);
    system->init(100, 0, nullptr);
    FMOD::ChannelGroup* outer = nullptr;
    FMOD::ChannelGroup* inner = nullptr;
    system->createChannelGroup("outer", &outer);
    system->createChannelGroup("inner", &inner);
    outer->addGroup(inner);
    outer->setVolume(0.8f);
    std::vector<std::vector<int16_t>> sources;
    std::vector<FMOD::Channel*> channels;
    for (int v = 0; v < kVoices; ++v)
    {
        sources.push_back(MakeSamples(v));
        FMOD::CreateSoundExInfo ex;
        std::memset(&ex, 0, sizeof(ex));
        ex.length = (unsigned)(sources.back().size() * 2);
        ex.numChannels = 2;
        ex.defaultFrequency = 44100;
        ex.format = FMOD::kFormatPCM16;
        FMOD::Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(sources.back().data()),
                            FMOD::kModeOpenMemory | FMOD::kModeOpenRaw | FMOD::kModeLoopNormal, &ex, &sound);
        FMOD::Channel* channel = nullptr;
        system->playSound(-1, sound, false, &channel);
        channel->setMode(FMOD::kModeLoopNormal);
        channel->setVolume(0.5f);
        channel->setPan(0.25f);
        channel->setChannelGroup(inner);
        channels.push_back(channel);
    }

    // The baseline: the same voices converted and multiply-added into one stereo buffer.
    std::vector<float> out((size_t)kBlockFrames * 2);
    auto baseline = [&] {
        for (int block = 0; block < kBlocks; ++block)
        {
            std::fill(out.begin(), out.end(), 0.0f);
            for (int v = 0; v < kVoices; ++v)
            {
                const int16_t* src = sources[(size_t)v].data() + (size_t)block * kBlockFrames * 2;
                const float gl = 0.5f * 0.75f / 32768.0f, gr = 0.5f / 32768.0f;
                for (int i = 0; i < kBlockFrames; ++i)
                {
                    out[2 * i] += src[2 * i] * gl;
                    out[2 * i + 1] += src[2 * i + 1] * gr;
                }
            }
            for (float& s : out)
                s *= 0.8f;
            benchmark::DoNotOptimize(out.data());
        }
    };
    baseline();
    const int repeats = 5;
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r)
        baseline();
    const double baselineSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;

    double mixerSeconds = 0;
    int64_t passes = 0;
    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        system->mixBlocks(kBlocks);
        mixerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++passes;
    }
    state.counters["baseline_us"] = baselineSeconds * 1e6;
    state.counters["ratio_vs_baseline"] = passes ? baselineSeconds / (mixerSeconds / (double)passes) : 0.0;
    state.SetItemsProcessed(passes * (int64_t)kFrames * kVoices);
    system->release();
}
BENCHMARK(BM_MixVoices)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
