// CPU skinning: the portable and SSE kernels against a plain matrix-palette loop written here, over the same
// vertices, influences and bone matrices. Reported per vertex, with the ratio baseline time / kernel time (above 1:
// the kernel is faster). Arguments: bones per vertex (1, 2, 4), channels (0 positions, 1 + normals, 2 + tangents),
// kernel (0 portable, 1 SSE).
// The frame's skinning pass: 100 renderers of 2,000 vertices queued on the device, which spreads them over the job
// scheduler's workers, against the same jobs run one after another on this thread (wall time, each side its fastest
// of several passes; ratio above 1: the pass on the workers is faster).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Meshes/BoneInfluence.h"
#include "Runtime/Meshes/Kernels/SkinKernels.h"
#include "Runtime/Meshes/SkinJob.h"

namespace
{
// Seconds of this thread's processor time.
double ThreadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

const int kVertices = 4096;
const int kBones = 32;

struct Data
{
    std::vector<Matrix4x4f> bones;
    std::vector<float> input, output;
    std::vector<BoneInfluence> four;
    std::vector<BoneInfluence2> two;
    std::vector<int32_t> one;
    int stride = 0;
};

Data MakeData(int floatsPerVertex)
{
    Data d;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    d.bones.resize(kBones);
    for (Matrix4x4f& m : d.bones)
        for (float& e : m.m_Data)
            e = value(rng);
    d.stride = floatsPerVertex * 4;
    d.input.resize(size_t(kVertices) * size_t(floatsPerVertex));
    for (float& x : d.input)
        x = value(rng);
    d.output.resize(d.input.size());
    std::uniform_int_distribution<int> bone(0, kBones - 1);
    for (int v = 0; v < kVertices; ++v)
    {
        BoneInfluence b;
        for (int k = 0; k < 4; ++k)
        {
            b.weight[k] = 0.25f;
            b.boneIndex[k] = bone(rng);
        }
        d.four.push_back(b);
        d.two.push_back({{0.5f, 0.5f}, {b.boneIndex[0], b.boneIndex[1]}});
        d.one.push_back(b.boneIndex[0]);
    }
    return d;
}

// The plain loop: blend the palette matrices with the weights, then transform the channels.
void PaletteLoop(const Data& d, int bonesPerVertex, bool normals, bool tangents, float* out)
{
    const int floats = d.stride / 4;
    for (int v = 0; v < kVertices; ++v)
    {
        float m[16] = {};
        for (int k = 0; k < bonesPerVertex; ++k)
        {
            const int bone = bonesPerVertex == 1 ? d.one[size_t(v)]
                             : bonesPerVertex == 2 ? d.two[size_t(v)].boneIndex[k]
                                                   : d.four[size_t(v)].boneIndex[k];
            const float w = bonesPerVertex == 1 ? 1.0f
                            : bonesPerVertex == 2 ? d.two[size_t(v)].weight[k]
                                                  : d.four[size_t(v)].weight[k];
            for (int e = 0; e < 16; ++e)
                m[e] += w * d.bones[size_t(bone)].m_Data[e];
        }
        const float* in = &d.input[size_t(v) * size_t(floats)];
        float* o = out + size_t(v) * size_t(floats);
        for (int r = 0; r < 3; ++r)
            o[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
        if (normals)
            for (int r = 0; r < 3; ++r)
                o[3 + r] = m[r] * in[3] + m[4 + r] * in[4] + m[8 + r] * in[5];
        if (tangents)
        {
            for (int r = 0; r < 3; ++r)
                o[6 + r] = m[r] * in[6] + m[4 + r] * in[7] + m[8 + r] * in[8];
            o[9] = in[9];
        }
    }
}

void BM_Skinning(benchmark::State& state)
{
    const int bonesPerVertex = int(state.range(0)), channels = int(state.range(1));
    const bool vectorKernel = state.range(2) != 0;
    const bool normals = channels >= 1, tangents = channels >= 2;
    Data d = MakeData(tangents ? 10 : normals ? 6 : 3);
    SkinJob job;
    InitSkinJob(job);
    job.bonesPerVertex = bonesPerVertex;
    job.boneInfluences = bonesPerVertex == 4 ? (const void*)d.four.data()
                         : bonesPerVertex == 2 ? (const void*)d.two.data()
                                               : (const void*)d.one.data();
    job.boneCount = kBones;
    job.boneMatrices = d.bones.data();
    job.inVertices = d.input.data();
    job.outVertices = d.output.data();
    job.inStride = job.outStride = d.stride;
    job.normalOffset = 12;
    job.tangentOffset = 24;
    job.skinNormals = normals;
    job.skinTangents = tangents;
    job.vertexCount = kVertices;

    // Both sides are timed by this thread's processor time, each as its fastest of several passes, so that other work
    // on a busy machine does not land on one side only.
    double baseline = 1e30;
    for (int r = 0; r < 30; ++r)
    {
        const double begin = ThreadSeconds();
        PaletteLoop(d, bonesPerVertex, normals, tangents, d.output.data());
        benchmark::ClobberMemory();
        baseline = std::min(baseline, ThreadSeconds() - begin);
    }

    double fastest = 1e30;
    int64_t passes = 0;
    for (auto _ : state)
    {
        const double begin = ThreadSeconds();
        if (vectorKernel)
            SkinVerticesNeon(job);
        else
            SkinVerticesGeneric(job);
        benchmark::ClobberMemory();
        fastest = std::min(fastest, ThreadSeconds() - begin);
        ++passes;
    }
    const double perPass = passes ? fastest : 0.0;
    state.counters["ns_per_vertex"] = perPass * 1e9 / kVertices;
    state.counters["baseline_ns_per_vertex"] = baseline * 1e9 / kVertices;
    state.counters["ratio_vs_baseline"] = perPass > 0 ? baseline / perPass : 0.0;
    state.SetItemsProcessed(passes * kVertices);
}
double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const int kPassRenderers = 100;
const int kPassVertices = 2000;

// One renderer's job of the pass: four influences, positions and normals, its own output.
void FillPassJob(const Data& d, std::vector<float>& output, SkinJob& job)
{
    InitSkinJob(job);
    job.boneCount = kBones;
    job.vertexCount = kPassVertices;
    AllocateSkinJobMemory(job);
    std::copy(d.bones.begin(), d.bones.end(), job.boneMatrices);
    job.bonesPerVertex = 4;
    job.boneInfluences = d.four.data();
    job.inVertices = d.input.data();
    job.outVertices = output.data();
    job.inStride = job.outStride = d.stride;
    job.normalOffset = 12;
    job.skinNormals = true;
}

void BM_SkinningPass(benchmark::State& state)
{
    Data d = MakeData(6);
    std::vector<std::vector<float>> outputs(kPassRenderers, std::vector<float>(size_t(kPassVertices) * 6));
    if (GetJobScheduler() == nullptr)
        CreateJobScheduler();
    GfxDevice device;

    double serial = 1e30;
    for (int r = 0; r < 10; ++r)
    {
        std::vector<SkinJob> jobs(kPassRenderers);
        for (int i = 0; i < kPassRenderers; ++i)
            FillPassJob(d, outputs[size_t(i)], jobs[size_t(i)]);
        const double begin = WallSeconds();
        for (SkinJob& job : jobs)
            RunSkinJob(job);
        benchmark::ClobberMemory();
        serial = std::min(serial, WallSeconds() - begin);
        for (SkinJob& job : jobs)
            FreeSkinJobMemory(job);
    }

    double fastest = 1e30;
    for (auto _ : state)
    {
        std::vector<SkinJob> jobs(kPassRenderers);
        for (int i = 0; i < kPassRenderers; ++i)
            FillPassJob(d, outputs[size_t(i)], jobs[size_t(i)]);
        const double begin = WallSeconds();
        device.BeginSkinning(kPassRenderers);
        for (SkinJob& job : jobs)
            device.SkinMesh(job, nullptr);
        device.EndSkinning(); // waits for the workers and frees the jobs' memory
        benchmark::ClobberMemory();
        fastest = std::min(fastest, WallSeconds() - begin);
    }
    JobScheduler* scheduler = GetJobScheduler();
    state.counters["workers"] = scheduler ? scheduler->GetWorkerCount() : 0;
    state.counters["pass_ms"] = fastest * 1e3;
    state.counters["serial_ms"] = serial * 1e3;
    state.counters["ratio_vs_serial"] = fastest > 0 ? serial / fastest : 0.0;
}
} // namespace

BENCHMARK(BM_SkinningPass)->UseRealTime();
BENCHMARK(BM_Skinning)->ArgsProduct({{1, 2, 4}, {0, 1, 2}, {0, 1}})->ArgNames({"bones", "channels", "sse"});
BENCHMARK_MAIN();
