// The plug-in message queue: one frame's worth of messages appended and drained, against a baseline of three std::string copies pushed into a std::vector under a std::mutex and cleared.
// The counter "ratio_vs_baseline" is baseline time / queue time (above 1: the queue is faster).
#include "Classes/PluginMessageQueue.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
struct CountingReceiver : ScriptMessageReceiver
{
    int found = 0;
    void* FindGameObject(const char*) override { return this; }
    bool SendScriptMessage(void*, const char*, const ScriptMessageValue& value) override
    {
        found += value.text.length;
        return true;
    }
};

const char* const kText = "{\"status\":\"ok\",\"points\":120}";

template<class Append, class Drain>
double SecondsPerFrame(int messages, int threads, Append append, Drain drain)
{
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < messages / threads; ++i)
                append();
        });
    for (int i = 0; i < messages / threads; ++i)
        append();
    for (std::thread& worker : workers)
        worker.join();
    drain();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_QueueAndDrain(benchmark::State& state)
{
    const int messages = int(state.range(0));
    const int threads = int(state.range(1));
    CountingReceiver receiver;
    SetScriptMessageReceiver(&receiver);

    std::mutex baselineMutex;
    std::vector<std::tuple<std::string, std::string, std::string> > baseline;
    auto baselineAppend = [&] {
        std::lock_guard<std::mutex> lock(baselineMutex);
        baseline.emplace_back("OfferWall", "OnOfferWallEvent", kText);
    };
    auto baselineDrain = [&] {
        for (auto& entry : baseline)
            benchmark::DoNotOptimize(std::get<2>(entry).size());
        baseline.clear();
    };
    double baselineSeconds = 0;
    for (int i = 0; i < 5; ++i)
        baselineSeconds += SecondsPerFrame(messages, threads, baselineAppend, baselineDrain);
    baselineSeconds /= 5;

    auto append = [] { QueueScriptMessage("OfferWall", "OnOfferWallEvent", kText); };
    auto drain = [] { DispatchQueuedScriptMessages(GetScriptMessageQueue()); };
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        total += SecondsPerFrame(messages, threads, append, drain);
        ++frames;
    }
    SetScriptMessageReceiver(nullptr);
    state.counters["baseline_us"] = baselineSeconds * 1e6;
    state.counters["ratio_vs_baseline"] = frames ? baselineSeconds / (total / double(frames)) : 0.0;
    state.SetItemsProcessed(frames * messages);
}
} // namespace

// Appends from several threads at once measure mostly thread start-up and scheduling; their correctness is covered
// by the unit tests, so only the single-producer frame is timed here.
BENCHMARK(BM_QueueAndDrain)->Args({64, 1})->Args({1024, 1})->UseRealTime();
BENCHMARK_MAIN();
