// A shader pass set up for a draw again and again with nothing changed (the common case of many objects with one
// material): Pass::Apply (variant choice for the current keywords, render state, parameter values) against the
// device calls that the pass makes, issued directly each time (the values prepared again for each draw, as a
// caller without change tracking must). Counters: GL state and value-uniform calls per repeated set-up through the
// pass (expected 0), and the ratio baseline time / pass time (above 1: the pass is faster).
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "Platform/GLContext/GLContext.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlesCallRecorder.h"
#include "Runtime/GfxDevice/GLES20/GlesFunctions.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

const char* const kShader =
    "Shader \"Bench/Tinted\" { SubShader { Pass { Blend SrcAlpha OneMinusSrcAlpha ZTest LEqual Cull Back\n"
    "Program \"vp\" {\n"
    "SubProgram \"gles \" { Keywords { \"LIGHTMAP_ON\" } \"!!GLES\n"
    "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform vec4 _Tint;\nvoid main() { gl_FragColor = _Tint * 0.5; }\n#endif\n\" }\n"
    "SubProgram \"gles \" { \"!!GLES\n"
    "#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform vec4 _Tint;\nuniform vec4 _Extra;\nvoid main() { gl_FragColor = _Tint + _Extra; }\n"
    "#endif\n\" } } } } }";

struct Scene
{
    GfxDeviceGLES20* device = nullptr;
    Vitrel::RuntimeShader* shader = nullptr;
    Vitrel::Pass* pass = nullptr;
    PropertySheet sheet;
    // What the pass sends, for the direct calls.
    GpuProgram* programs[6] = {};
    GpuProgramParameters* params[6] = {};
    std::vector<uint8_t> values;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;
    const DeviceStencilState* stencil = nullptr;

    Scene()
    {
        SetLogOutputHook(&Quiet);
        GLContextSettings settings;
        settings.width = settings.height = 64;
        CreateMainGLContext(settings);
        device = CreateGLES20Device();
        SetGfxDevice(device);
        Vitrel::ShaderErrors errors;
        std::vector<int32_t> dependencies;
        const std::string text = kShader;
        shader = Vitrel::ParseShaderSource(text.data(), text.size(), dependencies, 0, nullptr, errors,
                                           device->GetRenderer());
        shader->SelectSubShaders();
        pass = shader->GetSubShader(0).GetPass(0);
        sheet.SetVector(PropertyNameToId("_Tint"), Vector4f(0.2f, 0.4f, 0.6f, 1.0f));
        sheet.SetVector(PropertyNameToId("_Extra"), Vector4f(0.1f, 0.1f, 0.1f, 0.0f));

        Vitrel::SubProgram* variant = pass->GetState().GetProgram(1)->ChooseSubProgram();
        programs[1] = variant->GetGpuProgram();
        params[1] = variant->GetParameters(0);
        values.resize((size_t)params[1]->GetValueBufferSize() + 16);
        const auto& states = pass->GetState().GetDeviceStates()[0];
        blend = states.blend;
        depth = states.depth;
        raster = states.raster;
        stencil = states.stencil;
    }

    void PassSetup() { pass->Apply(0, &sheet); }

    void DirectSetup()
    {
        device->DisableFog();
        params[1]->PrepareValues(sheet, values.data());
        const uint8_t* buffers[6] = {nullptr, values.data(), nullptr, nullptr, nullptr, nullptr};
        device->SetShadersThreadable(programs, params, buffers);
        device->SetFFLighting(false, false, 0);
        const float black[4] = {0, 0, 0, 1};
        device->SetMaterial(black, black, black, black, 0.0f);
        device->SetColor(black);
        device->SetBlendState(blend, 0.0f);
        device->SetDepthState(depth);
        device->SetRasterState(raster);
        device->SetStencilState(stencil, 0);
    }
};

Scene& GetScene()
{
    static Scene* scene = new Scene();
    return *scene;
}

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

size_t StateAndValueCalls(const GlesCallRecorder& recorder)
{
    return recorder.CountExcept({"glUniformMatrix4fv", "glGetError"});
}

void BM_UnchangedPassSetup(benchmark::State& state)
{
    Scene& scene = GetScene();
    // GL calls of a repeated set-up and the draw preparation that sends what it set (the device sends state and
    // values when a draw is prepared).
    scene.PassSetup();
    scene.device->PrepareDrawCall();
    size_t passCalls = 0, directCalls = 0;
    {
        GlesCallRecorder recorder;
        scene.PassSetup();
        scene.device->PrepareDrawCall();
        passCalls = StateAndValueCalls(recorder);
    }
    scene.DirectSetup();
    scene.device->PrepareDrawCall();
    {
        GlesCallRecorder recorder;
        scene.DirectSetup();
        scene.device->PrepareDrawCall();
        directCalls = StateAndValueCalls(recorder);
    }
    // With the draw preparation included in both.
    const double directWithDraw = ThreadSecondsPer([&]() {
        scene.DirectSetup();
        scene.device->PrepareDrawCall();
    }, 10000);
    const double passWithDraw = ThreadSecondsPer([&]() {
        scene.PassSetup();
        scene.device->PrepareDrawCall();
    }, 10000);
    const int kRepeats = 10000;
    double baseline = 0.0, passTime = 0.0;
    int64_t setups = 0;
    for (auto _ : state)
    {
        scene.DirectSetup();
        baseline += ThreadSecondsPer([&]() { scene.DirectSetup(); }, kRepeats) * kRepeats;
        scene.PassSetup();
        passTime += ThreadSecondsPer([&]() { scene.PassSetup(); }, kRepeats) * kRepeats;
        setups += kRepeats;
    }
    state.counters["pass_gl_calls_per_repeat"] = (double)passCalls;
    state.counters["direct_gl_calls_per_repeat"] = (double)directCalls;
    state.counters["direct_ns"] = setups ? baseline / (double)setups * 1e9 : 0.0;
    state.counters["pass_ns"] = setups ? passTime / (double)setups * 1e9 : 0.0;
    state.counters["ratio_vs_direct_calls"] = passTime > 0.0 ? baseline / passTime : 0.0;
    state.counters["ratio_with_draw_preparation"] = passWithDraw > 0.0 ? directWithDraw / passWithDraw : 0.0;
    state.SetItemsProcessed(setups * 2);
}
} // namespace

BENCHMARK(BM_UnchangedPassSetup)->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
