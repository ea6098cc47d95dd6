#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/RuntimeShader.h"
#include "Runtime/Shaders/Vitrel/ShaderConversion.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace Vitrel;

namespace
{
std::vector<std::string>& Messages()
{
    static std::vector<std::string> lines;
    return lines;
}

void CollectMessage(const std::string& message, const std::string&, LogType)
{
    Messages().push_back(message);
}

int CollectOutput(int, const char* format, va_list args)
{
    char text[1024];
    vsnprintf(text, sizeof(text), format, args);
    Messages().push_back(text);
    return 0;
}

std::map<std::string, RuntimeShader*>& Known()
{
    static std::map<std::string, RuntimeShader*> shaders;
    return shaders;
}

RuntimeShader* Lookup(const std::string& name, std::vector<int32_t>&, int)
{
    auto it = Known().find(name);
    return it == Known().end() ? nullptr : it->second;
}

// Shaders converted on the null graphics device.
class RuntimeShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        m_Device = VEXIL_NEW(GfxDevice, kMemGfxDevice)(); // the device setter owns it
        SetGfxDevice(m_Device);
        SetShaderLookup(&Lookup);
        Messages().clear();
        SetLogMessageHook(&CollectMessage, true);
        SetLogOutputHook(&CollectOutput);
    }
    void TearDown() override
    {
        for (auto& entry : Known())
            DestroyRuntimeShader(entry.second);
        Known().clear();
        SetShaderLookup(nullptr);
        SetLogMessageHook(nullptr);
        SetLogOutputHook(nullptr);
        SetGfxDevice(nullptr);
        CurrentShaderKeywords.Reset();
    }

    RuntimeShader* Convert(const std::string& text, ShaderErrors& errors)
    {
        std::vector<int32_t> dependencies;
        RuntimeShader* shader = ParseShaderSource(text.data(), text.size(), dependencies, 0, nullptr, errors, 8);
        if (shader)
            shader->SelectSubShaders();
        return shader;
    }
    RuntimeShader* Keep(const std::string& name, const std::string& text)
    {
        ShaderErrors errors;
        RuntimeShader* shader = Convert(text, errors);
        Known()[name] = shader;
        return shader;
    }
    static bool Logged(const std::string& text)
    {
        for (const std::string& line : Messages())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    GfxDevice* m_Device = nullptr;
};

std::string SubShaderWith(const std::string& pass)
{
    return "SubShader { " + pass + " } ";
}
} // namespace

TEST(RenderQueue, Names)
{
    struct Case
    {
        const char* text;
        bool ok;
        int queue;
    } cases[] = {{"Transparent+1", true, 3001}, {"geometry-10", true, 1990}, {"AlphaTest", true, 2450},
                 {"Background", true, 1000},     {"Overlay +5", true, 4005},  {"Overlayx", false, 0},
                 {"2000", false, 0},             {"", false, 0}};
    for (const Case& c : cases)
    {
        int queue = -7;
        EXPECT_EQ(c.ok, ParseRenderQueue(c.text, queue)) << c.text;
        if (c.ok)
            EXPECT_EQ(c.queue, queue) << c.text;
    }
}

TEST(KeywordVariants, Scores)
{
    const uint64_t screen = 1ull << ShaderKeywordIndex("SHADOWS_SCREEN");
    const uint64_t lightmap = 1ull << ShaderKeywordIndex("LIGHTMAP_ON");
    const uint64_t spot = 1ull << ShaderKeywordIndex("SPOT");
    const uint64_t point = 1ull << ShaderKeywordIndex("POINT");
    const uint64_t directional = 1ull << ShaderKeywordIndex("DIRECTIONAL");
    EXPECT_EQ(0, Program::Score(0, screen | lightmap));
    EXPECT_EQ(1, Program::Score(screen, screen | lightmap));
    EXPECT_EQ(-16, Program::Score(spot, directional));
    EXPECT_EQ(-16, Program::Score(point, directional));
    EXPECT_EQ(-16, Program::Score(lightmap, 0));
}

TEST_F(RuntimeShaderTest, VariantChoiceFollowsTheKeywords)
{
    ShaderErrors errors;
    Program* program = VEXIL_NEW(Program, kMemShader)(3);
    const uint64_t spot = 1ull << ShaderKeywordIndex("SPOT");
    const uint64_t point = 1ull << ShaderKeywordIndex("POINT");
    SubProgram* a = SubProgram::Create(*m_Device, "!!GLES a", errors);
    SubProgram* b = SubProgram::Create(*m_Device, "!!GLES b", errors);
    program->AddSubProgram(a, spot, 4);
    program->AddSubProgram(b, point, 4);
    program->AddSubProgram(nullptr, 0, 4);
    EXPECT_EQ(2, program->GetCount());
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(a, program->ChooseSubProgram(1ull << ShaderKeywordIndex("DIRECTIONAL"))); // tie: the first
    EXPECT_EQ(b, program->ChooseSubProgram(point));
    EXPECT_EQ(a, program->ChooseSubProgram(spot));
    EXPECT_EQ(b, program->ChooseSubProgram(point)); // the cache follows the last set only
    // A variant the device cannot run makes the program unsupported.
    program->AddSubProgram(SubProgram::Create(*m_Device, "!!GLES c", errors), 0, 8);
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ(2, program->GetCount());
    program->Release();
}

TEST_F(RuntimeShaderTest, BestSubShaderPerRenderPath)
{
    ShaderErrors errors;
    RuntimeShader* shader = Convert("Shader \"A\" { SubShader { Pass { Tags { \"LightMode\" = \"ForwardBase\" } } } "
                                    "SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } } } }",
                                    errors);
    ASSERT_TRUE(shader);
    const int* best = shader->GetBestSubShaders();
    EXPECT_EQ(1, best[0]);
    EXPECT_EQ(-1, best[1]);
    EXPECT_EQ(0, best[2]);
    EXPECT_EQ(-1, best[3]);
    EXPECT_EQ(0, shader->GetActiveSubShaderIndex());
    DestroyRuntimeShader(shader);

    shader = Convert("Shader \"A\" { SubShader { Pass { Tags { \"LightMode\" = \"Vertex\" } } } "
                     "SubShader { Pass { Tags { \"LightMode\" = \"forwardbase\" } } } }",
                     errors);
    ASSERT_TRUE(shader);
    best = shader->GetBestSubShaders();
    EXPECT_EQ(0, best[0]);
    EXPECT_EQ(-1, best[1]);
    EXPECT_EQ(-1, best[2]);
    EXPECT_EQ(-1, best[3]);
    DestroyRuntimeShader(shader);

    // Always passes serve paths 0 and 2.
    shader = Convert("Shader \"A\" { SubShader { Pass { } } }", errors);
    ASSERT_TRUE(shader);
    EXPECT_EQ(5u, shader->GetSubShader(0).GetRenderPathFlags());
    DestroyRuntimeShader(shader);
}

TEST_F(RuntimeShaderTest, QueueTagsAndLightModes)
{
    ShaderErrors errors;
    RuntimeShader* shader = Convert("Shader \"A\" { SubShader { Tags { \"Queue\" = \"Transparent+1\" "
                                    "\"IgnoreProjector\" = \"TRUE\" } Pass { } } }",
                                    errors);
    ASSERT_TRUE(shader);
    EXPECT_EQ(3001, shader->GetQueue());
    EXPECT_TRUE(shader->IgnoresProjector());
    EXPECT_EQ(3001, shader->GetSubShaderQueue(0));
    DestroyRuntimeShader(shader);

    shader = Convert("Shader \"A\" { SubShader { Tags { \"Queue\" = \"Overlayx\" } Pass { Tags { \"LightMode\" = "
                     "\"Deferred\" \"RequireOptions\" = \"softvegetation\" } } } }",
                     errors);
    ASSERT_TRUE(shader);
    EXPECT_EQ(2000, shader->GetQueue());
    EXPECT_TRUE(Logged("Undefined Queue: 'Overlayx'"));
    EXPECT_TRUE(Logged("Invalid lightMode: Deferred"));
    EXPECT_EQ(1u, shader->GetSubShader(0).GetPass(0)->GetFlags());
    DestroyRuntimeShader(shader);
}

TEST_F(RuntimeShaderTest, UsePassCopiesEveryPassOfThatName)
{
    Keep("Other", "Shader \"Other\" { SubShader { Pass { Name \"Base\" } Pass { Name \"x\" } Pass { Name \"base\" } } }");
    ShaderErrors errors;
    RuntimeShader* shader = Convert("Shader \"A\" { SubShader { UsePass \"Other/BASE\" } }", errors);
    ASSERT_TRUE(shader);
    ASSERT_EQ(2, shader->GetSubShader(0).GetPassCount());
    EXPECT_EQ(Known()["Other"]->GetSubShader(0).GetPass(0), shader->GetSubShader(0).GetPass(0));
    EXPECT_EQ(2, shader->GetSubShader(0).GetPass(0)->GetRefCount());
    DestroyRuntimeShader(shader);
    EXPECT_EQ(1, Known()["Other"]->GetSubShader(0).GetPass(0)->GetRefCount());

    // Mixed case, no slash, a slash first: the subshader is dropped.
    for (const char* use : {"Other/Base", "OtherBASE", "/BASE", "Missing/BASE"})
    {
        ShaderErrors e;
        EXPECT_FALSE(Convert(std::string("Shader \"A\" { SubShader { UsePass \"") + use + "\" } }", e)) << use;
        EXPECT_EQ(use[0] == '/' || std::string(use) == "OtherBASE",
                  e.HasMessage(std::string("UsePass: unable to separate shader/passname part in '") + use + "'"));
        EXPECT_TRUE(e.HasMessage("No subshaders can run on this graphics card"));
    }
}

TEST_F(RuntimeShaderTest, FallbacksAndTheirChain)
{
    Keep("C", "Shader \"C\" { SubShader { Pass { Name \"C\" } } }");
    Keep("B", "Shader \"B\" { SubShader { Pass { Name \"B\" } } Fallback \"C\" }");
    ShaderErrors errors;
    RuntimeShader* shader = Convert("Shader \"A\" { SubShader { Pass { } } Fallback \"B\" }", errors);
    ASSERT_TRUE(shader);
    ASSERT_EQ(3, shader->GetSubShaderCount());
    EXPECT_EQ("C", shader->GetSubShader(2).GetPass(0)->GetName());
    DestroyRuntimeShader(shader);

    shader = Convert("Shader \"A\" { SubShader { Pass { } } Fallback \"A\" }", errors);
    ASSERT_TRUE(shader);
    EXPECT_TRUE(errors.HasMessage("can't fallback to the same shader name 'A'"));
    EXPECT_FALSE(errors.HasErrors());
    EXPECT_EQ("", shader->GetFallbackName());
    DestroyRuntimeShader(shader);

    shader = Convert("Shader \"A\" { SubShader { Pass { } } Fallback \"Nowhere\" }", errors);
    ASSERT_TRUE(shader);
    EXPECT_TRUE(Logged("Shader 'A': fallback shader 'Nowhere' not found"));
    DestroyRuntimeShader(shader);
}

TEST_F(RuntimeShaderTest, ByteOrderMarkAndBadInput)
{
    ShaderErrors errors;
    RuntimeShader* shader = Convert("\xEF\xBB\xBFShader \"A\" { SubShader { Pass { } } }", errors);
    ASSERT_TRUE(shader);
    DestroyRuntimeShader(shader);

    EXPECT_FALSE(Convert("Shader \"A\" {\nSubShader { Pass { Blend Nonsense } } }", errors));
    EXPECT_TRUE(errors.HasMessage("Parse error: syntax error"));
    EXPECT_EQ(2, errors.Entries().begin()->line);
    EXPECT_FALSE(Logged("syntax error")); // parse errors are kept, not printed

    // Every subshader unsupported with "Fallback Off": no shader and no message.
    GetGraphicsCaps().hasBlendMinMax = false;
    ShaderErrors off;
    EXPECT_FALSE(Convert("Shader \"A\" { SubShader { Pass { BlendOp Min } } Fallback Off }", off));
    EXPECT_TRUE(off.Empty());
}

TEST_F(RuntimeShaderTest, DefaultShaderFromItsBuiltinText)
{
    EXPECT_EQ(150u, strlen(kDefaultShaderText));
    RuntimeShader* shader = GetDefaultRuntimeShader();
    ASSERT_TRUE(shader);
    ASSERT_EQ(1, shader->GetSubShaderCount());
    const Pass& pass = *shader->GetSubShader(0).GetPass(0);
    ASSERT_EQ(1u, pass.GetStages().size());
    EXPECT_EQ(1.0f, pass.GetStages()[0].constant[2]);
    EXPECT_FALSE(Logged("Default Shader has errors"));
    DestroyDefaultRuntimeShader();
}

TEST_F(RuntimeShaderTest, PassStateObjects)
{
    ShaderErrors errors;
    // A cull mode from a property: one raster object per distinct value.
    RuntimeShader* shader = Convert("Shader \"A\" { Properties { _Cull (\"c\", Vector) = (2, 0, 0, 0) } "
                                    "SubShader { Pass { Cull [_Cull] Blend [_Src] Zero } } }",
                                    errors);
    ASSERT_TRUE(shader);
    PassRenderState& state = shader->GetSubShader(0).GetPass(0)->GetState();
    EXPECT_TRUE(state.IsDynamic()); // a vector default is no float property
    PropertySheet one, two, same;
    one.SetFloat(PropertyNameToId("_Cull"), 1);
    one.SetFloat(PropertyNameToId("_Src"), 12);
    two.SetFloat(PropertyNameToId("_Cull"), 0);
    two.SetFloat(PropertyNameToId("_Src"), 12);
    same.SetFloat(PropertyNameToId("_Cull"), 1);
    same.SetFloat(PropertyNameToId("_Src"), 12);
    const int32_t k1 = state.ComputeKey(&one), k2 = state.ComputeKey(&two);
    EXPECT_EQ(k1, ComputePropertyValuesHash(state.GetStateProperties(), &one));
    EXPECT_EQ(0, ComputePropertyValuesHash({}, &one));
    EXPECT_EQ(k1, state.ComputeKey(&same));
    state.CreateDeviceStates(k1, &one);
    state.CreateDeviceStates(k2, &two);
    state.CreateDeviceStates(k1, &same);
    const auto& records = state.GetDeviceStates();
    ASSERT_EQ(3u, records.size()); // key 0 from the conversion, then the two values
    EXPECT_NE(records[1].raster, records[2].raster);
    EXPECT_EQ(1, records[1].raster->sourceState.cullMode);
    EXPECT_EQ(0, records[2].raster->sourceState.cullMode);
    EXPECT_EQ(10u, records[1].blend->sourceState.srcBlend); // 12 clamps to 10
    DestroyRuntimeShader(shader);

    // Stencil: the shared face goes to the back with front culling; masks alone keep stenciling off.
    shader = Convert("Shader \"A\" { SubShader { Pass { Cull Front Stencil { Comp Equal Pass Replace } } "
                     "Pass { Stencil { Ref 3 ReadMask 7 } ColorMask [_M] } } }",
                     errors);
    ASSERT_TRUE(shader);
    const auto& s0 = shader->GetSubShader(0).GetPass(0)->GetState().GetDeviceStates()[0].stencil->sourceState;
    EXPECT_EQ(1, s0.stencilEnable);
    EXPECT_EQ(3u, s0.stencilFuncBack);
    EXPECT_EQ(2u, s0.stencilPassOpBack);
    EXPECT_EQ(8u, s0.stencilFuncFront);
    PassRenderState& s1 = shader->GetSubShader(0).GetPass(1)->GetState();
    EXPECT_EQ(0, s1.GetDeviceStates()[0].stencil->sourceState.stencilEnable);
    EXPECT_EQ(7, s1.GetDeviceStates()[0].stencil->sourceState.readMask);
    PropertySheet masks;
    masks.SetFloat(PropertyNameToId("_M"), 31);
    s1.CreateDeviceStates(5, &masks);
    masks.SetFloat(PropertyNameToId("_M"), -4);
    s1.CreateDeviceStates(6, &masks);
    EXPECT_EQ(15u, s1.GetDeviceStates()[1].blend->sourceState.renderTargetWriteMask);
    EXPECT_EQ(0u, s1.GetDeviceStates()[2].blend->sourceState.renderTargetWriteMask);
    DestroyRuntimeShader(shader);
}

TEST_F(RuntimeShaderTest, MinMaxBlendNeedsTheCapability)
{
    ShaderErrors errors;
    GetGraphicsCaps().hasBlendMinMax = false;
    EXPECT_FALSE(Convert("Shader \"A\" { SubShader { Pass { BlendOp Min } } }", errors));
    EXPECT_TRUE(errors.HasMessage("No subshaders can run on this graphics card"));
    GetGraphicsCaps().hasBlendMinMax = true;
    RuntimeShader* shader = Convert("Shader \"A\" { SubShader { Pass { BlendOp Min } } }", errors);
    EXPECT_TRUE(shader);
    DestroyRuntimeShader(shader);
}

TEST_F(RuntimeShaderTest, ShadowCasterPassesAreTolerated)
{
    GetGraphicsCaps().hasBlendMinMax = false;
    ShaderErrors errors;
    RuntimeShader* shader = Convert("Shader \"A\" { SubShader { Pass { } Pass { Tags { \"LightMode\" = "
                                    "\"ShadowCaster\" } BlendOp Max } } }",
                                    errors);
    ASSERT_TRUE(shader);
    EXPECT_EQ(2, shader->GetSubShader(0).GetPassCount());
    EXPECT_EQ(1, shader->GetSubShader(0).GetCountedPasses());
    DestroyRuntimeShader(shader);
}
