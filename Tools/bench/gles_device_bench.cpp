// The graphics device on a headless Mesa context (64 x 64 screen).
// 1. A repeated draw's state set-up (blend, depth, stencil, raster, the pass's GLSL program and its uniforms, the
//    matrices) through the device's caches, against the same calls sent straight to GL every time. Counters: GL
//    calls per repeated draw through the device (only the matrix upload is expected) and the ratio baseline time /
//    device time (above 1: the device is faster), called on the device's own class and through the GfxDevice
//    interface.
// 2. Immediate-mode quads against one glBufferData + glDrawElements of all the same vertices with the same attributes:
//    quads per second of both and the ratio (above 1: immediate mode is faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform/GLContext/GLContext.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesCallRecorder.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Scene
{
    GfxDeviceGLES20* device = nullptr;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceStencilState* stencil = nullptr;
    const DeviceRasterState* raster = nullptr;
    std::unique_ptr<GpuProgram> program;
    GpuProgramCreationOutput output;
    std::vector<uint8_t> values;
    GLuint glProgram = 0;
    GLint colorLocation = -1, mvpLocation = -1;

    Scene()
    {
        SetLogOutputHook(&Quiet);
        GLContextSettings settings;
        settings.width = settings.height = 64;
        CreateMainGLContext(settings);
        device = CreateGLES20Device();
        SetGfxDevice(device);
        GfxBlendState b;
        b.srcBlend = b.srcBlendAlpha = 5;
        b.dstBlend = b.dstBlendAlpha = 10;
        blend = device->CreateBlendState(b);
        depth = device->CreateDepthState(GfxDepthState());
        stencil = device->CreateStencilState(GfxStencilState());
        raster = device->CreateRasterState(GfxRasterState());
        const std::string text = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
                                 "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
                                 "#ifdef FRAGMENT\nuniform vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n"
                                 "#endif\n";
        program.reset(device->CreateGpuProgram(text, output));
        PropertySheet sheet;
        sheet.SetVector(PropertyNameToId("_Color"), Vector4f(0.2f, 0.4f, 0.6f, 1.0f));
        values.resize((size_t)output.parameters->GetValueBufferSize());
        output.parameters->PrepareValues(sheet, values.data());
        glProgram = static_cast<GlslGpuProgramGLES20*>(program.get())->GetGLProgram(0);
        colorLocation = glGetUniformLocation(glProgram, "_Color");
        mvpLocation = glGetUniformLocation(glProgram, "glstate_matrix_mvp");
    }

    void DeviceSetup()
    {
        device->SetBlendState(blend, 0.0f);
        device->SetDepthState(depth);
        device->SetStencilState(stencil, 0);
        device->SetRasterState(raster);
        GpuProgram* programs[2] = {nullptr, program.get()};
        GpuProgramParameters* params[2] = {nullptr, output.parameters};
        const uint8_t* buffers[2] = {nullptr, values.data()};
        device->SetShadersThreadable(programs, params, buffers);
        device->PrepareDrawCall();
    }

    // The same calls through the interface the render loops hold (GetGfxDevice()): one virtual call each.
    void InterfaceSetup()
    {
        GfxDevice& d = GetGfxDevice();
        d.SetBlendState(blend, 0.0f);
        d.SetDepthState(depth);
        d.SetStencilState(stencil, 0);
        d.SetRasterState(raster);
        GpuProgram* programs[2] = {nullptr, program.get()};
        GpuProgramParameters* params[2] = {nullptr, output.parameters};
        const uint8_t* buffers[2] = {nullptr, values.data()};
        d.SetShadersThreadable(programs, params, buffers);
        d.PrepareDrawCall();
    }

    void DirectSetup()
    {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        glEnable(GL_BLEND);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_STENCIL_TEST);
        glStencilFuncSeparate(GL_FRONT, GL_ALWAYS, 0, 0xFF);
        glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFuncSeparate(GL_BACK, GL_ALWAYS, 0, 0xFF);
        glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0xFF);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glPolygonOffset(0, 0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glUseProgram(glProgram);
        const float color[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        glUniform4fv(colorLocation, 1, color);
        const Matrix4x4f mvp = Matrix4x4f::Identity();
        glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.GetPtr());
    }
};

Scene& GetScene()
{
    static Scene* scene = new Scene();
    return *scene;
}

// Seconds of this thread's processor time: the set-up cost, apart from other work on a busy machine.
double ThreadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

template <typename F> double ThreadSecondsPer(F f, int count)
{
    const double start = ThreadSeconds();
    for (int i = 0; i < count; ++i)
        f();
    return (ThreadSeconds() - start) / count;
}

template <typename F> double SecondsPer(F f, int count)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        f();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

void BM_RepeatedDrawStateSetup(benchmark::State& state)
{
    Scene& scene = GetScene();
    scene.DeviceSetup();
    size_t calls = 0, matrixCalls = 0;
    {
        GlesCallRecorder recorder;
        scene.DeviceSetup();
        calls = recorder.Calls().size();
        matrixCalls = recorder.Count("glUniformMatrix4fv");
    }
    const double baseline = ThreadSecondsPer([&]() { scene.DirectSetup(); }, 20000);
    // The floor of both: the one matrix upload a draw always makes.
    const Matrix4x4f mvp = Matrix4x4f::Identity();
    glUseProgram(scene.glProgram);
    const double matrixUpload =
        ThreadSecondsPer([&]() { glUniformMatrix4fv(scene.mvpLocation, 1, GL_FALSE, mvp.GetPtr()); }, 20000);
    glFinish();
    scene.device->InvalidateState();
    scene.DeviceSetup();
    double total = 0.0, interfaceTotal = 0.0;
    int64_t draws = 0;
    // As many draws per clock reading as the baseline: a reading of the thread clock is a system call that costs
    // microseconds in a virtual machine.
    for (auto _ : state)
    {
        total += ThreadSecondsPer([&]() { scene.DeviceSetup(); }, 20000) * 20000;
        interfaceTotal += ThreadSecondsPer([&]() { scene.InterfaceSetup(); }, 20000) * 20000;
        draws += 20000;
    }
    state.counters["gl_calls_per_draw"] = (double)calls;
    state.counters["matrix_uploads_per_draw"] = (double)matrixCalls;
    state.counters["baseline_ns"] = baseline * 1e9;
    state.counters["matrix_upload_ns"] = matrixUpload * 1e9;
    state.counters["device_ns"] = draws ? total / (double)draws * 1e9 : 0.0;
    state.counters["ratio_vs_direct_gl"] = draws ? baseline / (total / (double)draws) : 0.0;
    state.counters["interface_ns"] = draws ? interfaceTotal / (double)draws * 1e9 : 0.0;
    state.counters["interface_ratio_vs_direct_gl"] = draws ? baseline / (interfaceTotal / (double)draws) : 0.0;
    state.SetItemsProcessed(draws);
}

void BM_ImmediateQuads(benchmark::State& state)
{
    Scene& scene = GetScene();
    const int quads = (int)state.range(0);
    TextureCombinersHandle none;
    scene.device->SetTextureCombinersThreadable(&none, nullptr, nullptr);
    auto immediate = [&]() {
        scene.device->ImmediateBegin(kPrimitiveQuads);
        for (int q = 0; q < quads; ++q)
        {
            const float x = -1.0f + 0.01f * (float)(q % 100);
            scene.device->ImmediateVertex(x, -1.0f, 0);
            scene.device->ImmediateVertex(x, -0.99f, 0);
            scene.device->ImmediateVertex(x + 0.01f, -0.99f, 0);
            scene.device->ImmediateVertex(x + 0.01f, -1.0f, 0);
        }
        scene.device->ImmediateEnd();
    };
    // The baseline: the same vertices in the same layout, one buffer upload and one indexed draw of them all (16-bit
    // indices reach 16,383 quads).
    std::vector<ImmediateVertexGLES20> vertices((size_t)quads * 4);
    std::memset(vertices.data(), 0, vertices.size() * sizeof(ImmediateVertexGLES20));
    for (int q = 0; q < quads; ++q)
        for (int k = 0; k < 4; ++k)
        {
            const float x = -1.0f + 0.01f * (float)(q % 100);
            ImmediateVertexGLES20& v = vertices[(size_t)q * 4 + k];
            v.vertex[0] = x + (k >= 2 ? 0.01f : 0.0f);
            v.vertex[1] = (k == 1 || k == 2) ? -0.99f : -1.0f;
        }
    std::vector<uint16_t> indices((size_t)quads * 6);
    for (int q = 0; q < quads; ++q)
    {
        const uint16_t b = (uint16_t)(4 * q);
        const uint16_t pattern[6] = {(uint16_t)(b + 1), (uint16_t)(b + 2), b, (uint16_t)(b + 2), (uint16_t)(b + 3), b};
        std::memcpy(&indices[(size_t)q * 6], pattern, sizeof(pattern));
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    auto direct = [&]() {
        scene.device->PrepareDrawCall();
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        // The same attributes immediate mode feeds: position, normal, colour and the eight coordinate sets.
        const GLsizei stride = sizeof(ImmediateVertexGLES20);
        for (GLuint a = 0; a < 11; ++a)
            glEnableVertexAttribArray(a);
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(vertices.size() * sizeof(ImmediateVertexGLES20)), vertices.data(),
                     GL_STREAM_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(24));
        for (GLuint t = 0; t < 8; ++t)
            glVertexAttribPointer(3 + t, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(28 + 12 * t));
        glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
        for (GLuint a = 0; a < 11; ++a)
            glDisableVertexAttribArray(a);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    };
    // Both sides take turns in every iteration, so the load on the machine falls on both alike.
    SecondsPer(direct, 10);
    SecondsPer(immediate, 10);
    double total = 0.0, baselineTotal = 0.0;
    int64_t batches = 0;
    for (auto _ : state)
    {
        total += SecondsPer(immediate, 10) * 10;
        baselineTotal += SecondsPer(direct, 10) * 10;
        batches += 10;
    }
    glDeleteBuffers(2, buffers);
    const double perBatch = batches ? total / (double)batches : 0.0;
    const double baseline = batches ? baselineTotal / (double)batches : 0.0;
    state.counters["quads_per_s"] = perBatch > 0 ? quads / perBatch : 0.0;
    state.counters["baseline_quads_per_s"] = baseline > 0 ? quads / baseline : 0.0;
    state.counters["ratio_vs_buffer_draw"] = perBatch > 0 ? baseline / perBatch : 0.0;
    state.SetItemsProcessed(batches * quads);
}
} // namespace

BENCHMARK(BM_RepeatedDrawStateSetup)->UseRealTime();
BENCHMARK(BM_ImmediateQuads)->Arg(512)->Arg(4000)->UseRealTime();

BENCHMARK_MAIN();
