// Batched drawing.
// 1. 1,000 small meshes (a 4-vertex quad each, position and colour) drawn through the device's dynamic batches,
//    against 1,000 separate draws of the same meshes from their own buffers. Counters: draw calls of each side and
//    the ratio separate time / batched time per mesh (the goal is at least 2).
// 2. The CPU side of dynamic batching: 300-vertex meshes (position, normal, uv) transformed into a chunk with their
//    indices rebased, against a memcpy of the same vertex bytes. Counter: vertices per second of both and the ratio
//    batching / memcpy (the goal is at least 0.3).
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstring>
#include <vector>

#include "Platform/GLContext/GLContext.h"
#include "Runtime/GfxDevice/BatchKernels.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tools/bench/BenchClock.h"

namespace
{
int QuietBatchLog(int, const char*, va_list)
{
    return 0;
}

struct ColoredVertex
{
    float position[3];
    uint8_t color[4];
};

struct QuadScene
{
    GfxDeviceGLES20* device = nullptr;
    VertexBufferData layout;
    std::vector<ColoredVertex> vertices;
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::vector<VBO*> buffers;
    std::vector<Matrix4x4f> matrices;
    ShaderChannelBindings channels;

    QuadScene()
    {
        SetLogOutputHook(&QuietBatchLog);
        GLContextSettings settings;
        settings.width = settings.height = 64;
        CreateMainGLContext(settings);
        LoadGlesCoreFunctions(gGles);
        device = CreateGLES20Device();
        SetGfxDevice(device);
        device->SetViewport(0, 0, 64, 64);
        vertices = {{{0, 0, 0}, {255, 0, 0, 255}},
                    {{0, 0.01f, 0}, {255, 0, 0, 255}},
                    {{0.01f, 0.01f, 0}, {255, 0, 0, 255}},
                    {{0.01f, 0, 0}, {255, 0, 0, 255}}};
        layout.vertexCount = 4;
        layout.channels[kShaderChannelVertex].dimension = 3;
        layout.channels[kShaderChannelColor].offset = 12;
        layout.channels[kShaderChannelColor].format = kChannelFormatColor;
        layout.channels[kShaderChannelColor].dimension = 1;
        layout.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
        layout.streams[0].stride = sizeof(ColoredVertex);
        layout.data = reinterpret_cast<const uint8_t*>(vertices.data());
        layout.dataSize = vertices.size() * sizeof(ColoredVertex);
        channels.Bind(kShaderChannelVertex, kVertexInputVertex);
        channels.Bind(kShaderChannelColor, kVertexInputColor);
        for (int i = 0; i < 1000; ++i)
        {
            VBO* vbo = device->CreateVBO();
            vbo->UploadVertexData(layout);
            vbo->UploadIndexData(indices, 6);
            buffers.push_back(vbo);
            Matrix4x4f m = Matrix4x4f::Identity();
            m.m_Data[12] = float(i % 40) * 0.05f - 1.0f;
            m.m_Data[13] = float(i / 40) * 0.05f - 1.0f;
            matrices.push_back(m);
        }
    }
};

QuadScene& Scene()
{
    static QuadScene scene;
    return scene;
}

void BM_DynamicBatchesAgainstSeparateDraws(benchmark::State& state)
{
    QuadScene& scene = Scene();
    GfxDeviceGLES20& device = *scene.device;
    double batched = 0, separate = 0;
    int batchedDraws = 0, separateDraws = 0;
    for (auto _ : state)
    {
        int before = device.GetFrameStats().Frame().drawCalls;
        auto start = ThreadCpuClock::now();
        device.BeginDynamicBatching(scene.channels, scene.layout.streams[0].channelMask, 4000, 6000,
                                    kPrimitiveTriangles);
        for (int i = 0; i < 1000; ++i)
            device.DynamicBatchMesh(scene.matrices[size_t(i)], scene.layout, 0, 4, scene.indices, 0, 6);
        device.EndDynamicBatching(0);
        gGles.glFinish();
        batched += std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
        batchedDraws = device.GetFrameStats().Frame().drawCalls - before;

        before = device.GetFrameStats().Frame().drawCalls;
        start = ThreadCpuClock::now();
        for (int i = 0; i < 1000; ++i)
        {
            device.SetWorldMatrixAndType(scene.matrices[size_t(i)].GetPtr(), 0);
            scene.buffers[size_t(i)]->DrawWithOwnIndices(scene.channels, 0, 6, kPrimitiveTriangles, 4);
        }
        gGles.glFinish();
        separate += std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
        separateDraws = device.GetFrameStats().Frame().drawCalls - before;
    }
    const double runs = double(state.iterations());
    state.counters["batched_draw_calls"] = batchedDraws;
    state.counters["separate_draw_calls"] = separateDraws;
    state.counters["batched_ns_per_mesh"] = batched / runs / 1000 * 1e9;
    state.counters["separate_ns_per_mesh"] = separate / runs / 1000 * 1e9;
    state.counters["ratio_separate_vs_batched"] = batched > 0 ? separate / batched : 0.0;
}
BENCHMARK(BM_DynamicBatchesAgainstSeparateDraws)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_BatchingCpuAgainstMemcpy(benchmark::State& state)
{
    const int kVertices = 300, kMeshes = 100;
    struct Vertex
    {
        float position[3], normal[3], uv[2];
    };
    std::vector<Vertex> source(kVertices);
    for (int i = 0; i < kVertices; ++i)
        source[size_t(i)] = Vertex{{float(i), 1, 2}, {0, 0, 1}, {0.5f, 0.5f}};
    std::vector<uint16_t> indices(kVertices * 2);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i % kVertices);
    VertexBufferData layout;
    layout.vertexCount = kVertices;
    layout.channels[kShaderChannelVertex].dimension = 3;
    layout.channels[kShaderChannelNormal] = ChannelInfo{0, 12, 0, 3};
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 24, 0, 2};
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
    layout.streams[0].channelMask = mask;
    layout.streams[0].stride = sizeof(Vertex);
    layout.data = reinterpret_cast<const uint8_t*>(source.data());
    layout.dataSize = source.size() * sizeof(Vertex);
    std::vector<uint8_t> chunk(size_t(kVertices) * kMeshes * sizeof(Vertex));
    std::vector<uint16_t> chunkIndices(indices.size() * kMeshes);
    Matrix4x4f matrix = Matrix4x4f::Identity();
    matrix.m_Data[12] = 3;
    double batching = 0, copying = 0;
    for (auto _ : state)
    {
        auto start = ThreadCpuClock::now();
        uint8_t* out = chunk.data();
        uint16_t* outIndices = chunkIndices.data();
        for (int m = 0; m < kMeshes; ++m)
        {
            outIndices += AppendRebasedIndices(outIndices, indices.data(), 0, int(indices.size()), 0, m * kVertices,
                                               false);
            out += size_t(AppendTransformedVertices(out, layout, matrix, 0, kVertices, mask)) * sizeof(Vertex);
        }
        benchmark::DoNotOptimize(chunk.data());
        batching += std::chrono::duration<double>(ThreadCpuClock::now() - start).count();

        start = ThreadCpuClock::now();
        out = chunk.data();
        for (int m = 0; m < kMeshes; ++m)
        {
            std::memcpy(out, source.data(), source.size() * sizeof(Vertex));
            out += source.size() * sizeof(Vertex);
        }
        benchmark::DoNotOptimize(chunk.data());
        benchmark::ClobberMemory();
        copying += std::chrono::duration<double>(ThreadCpuClock::now() - start).count();
    }
    const double vertices = double(state.iterations()) * kVertices * kMeshes;
    state.counters["batching_vertices_per_s"] = batching > 0 ? vertices / batching : 0.0;
    state.counters["memcpy_vertices_per_s"] = copying > 0 ? vertices / copying : 0.0;
    state.counters["ratio_batching_vs_memcpy"] = batching > 0 ? copying / batching : 0.0;
}
BENCHMARK(BM_BatchingCpuAgainstMemcpy)->MinTime(0.5);
} // namespace

BENCHMARK_MAIN();
