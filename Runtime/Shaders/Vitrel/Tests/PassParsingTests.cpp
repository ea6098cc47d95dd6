#include <gtest/gtest.h>

#include <string>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Shaders/Vitrel/ShaderParser.h"

using namespace Vitrel;

namespace
{
// The state of the single pass of a shader whose pass holds the statements.
ParserPassState PassState(const std::string& statements, ShaderErrors& errors)
{
    const std::string text = "Shader \"A\" { SubShader { Pass { " + statements + " } } }";
    auto shader = ParseShaderText(text.data(), text.size(), 8, errors);
    if (!shader)
    {
        ADD_FAILURE() << "does not parse: " << statements;
        return ParserPassState();
    }
    return static_cast<const ParserPass&>(*shader->subShaders[0]->passes[0]).state;
}
} // namespace

TEST(PassParsing, DefaultPass)
{
    ShaderErrors errors;
    const ParserPassState s = PassState("", errors);
    EXPECT_EQ(4.0f, s.zTest.value);
    EXPECT_EQ(1.0f, s.zWrite.value);
    EXPECT_EQ(2.0f, s.cullMode.value);
    EXPECT_EQ(1.0f, s.srcBlend.value);
    EXPECT_EQ(0.0f, s.dstBlend.value);
    EXPECT_EQ(1.0f, s.srcBlendAlpha.value);
    EXPECT_EQ(0.0f, s.dstBlendAlpha.value);
    EXPECT_EQ(0.0f, s.blendOp.value);
    EXPECT_EQ(15.0f, s.colorMask.value);
    EXPECT_EQ(0.0f, s.alphaTestFunc.value);
    EXPECT_EQ(0, s.lighting);
    EXPECT_EQ(1.0f, s.diffuse.w.value);
    EXPECT_EQ(8.0f, s.stencilFront.compare.value);
    EXPECT_EQ(255.0f, s.stencilReadMask.value);
    EXPECT_EQ(-1, s.fogMode);
    EXPECT_EQ(PropertyNameToId("vexil_FogStart"), s.fogStart.property);
    EXPECT_EQ(PropertyNameToId("vexil_FogColor"), s.fogColor.property);
    EXPECT_EQ(0, s.lod);
    EXPECT_TRUE(s.channels.Empty());
}

TEST(PassParsing, Statements)
{
    ShaderErrors errors;
    ParserPassState s = PassState("Blend SrcAlpha OneMinusSrcAlpha BlendOp RevSub", errors);
    EXPECT_EQ(5.0f, s.srcBlend.value);
    EXPECT_EQ(10.0f, s.dstBlend.value);
    EXPECT_EQ(5.0f, s.srcBlendAlpha.value);
    EXPECT_EQ(10.0f, s.dstBlendAlpha.value);
    EXPECT_EQ(2.0f, s.blendOp.value);
    EXPECT_EQ(2.0f, s.blendOpAlpha.value);

    s = PassState("Blend One ConstantColor, Zero DstAlpha BlendOp Min, Max", errors);
    EXPECT_EQ(1.0f, s.dstBlend.value);
    EXPECT_EQ(0.0f, s.srcBlendAlpha.value);
    EXPECT_EQ(7.0f, s.dstBlendAlpha.value);
    EXPECT_EQ(4.0f, s.blendOpAlpha.value);

    s = PassState("ZTest Off AlphaTest On 0.5", errors);
    EXPECT_EQ(0.0f, s.zTest.value);
    EXPECT_EQ(4.0f, s.alphaTestFunc.value);
    EXPECT_EQ(0.5f, s.alphaTestRef.value);

    s = PassState("ZTest On AlphaTest Greater [_Cutoff] Cull [_Cull] Name \"Base\" ColorMask RGB", errors);
    EXPECT_EQ(4.0f, s.zTest.value);
    EXPECT_EQ(5.0f, s.alphaTestFunc.value);
    EXPECT_EQ(PropertyNameToId("_Cutoff"), s.alphaTestRef.property);
    EXPECT_EQ(0.0f, s.cullMode.value);
    EXPECT_EQ(PropertyNameToId("_Cull"), s.cullMode.property);
    EXPECT_EQ("BASE", s.name);
    EXPECT_EQ(14.0f, s.colorMask.value);

    s = PassState("Color [_Color] Material { Diffuse (1, 0, 0) Shininess 3 } Lighting On", errors);
    EXPECT_EQ(PropertyNameToId("_Color"), s.color.property);
    EXPECT_EQ(-1, s.color.x.property);
    EXPECT_EQ(1.0f, s.diffuse.x.value);
    EXPECT_EQ(1.0f, s.diffuse.w.value);
    EXPECT_EQ(3.0f, s.shininess.value);
    EXPECT_EQ(1, s.lighting);

    s = PassState("Color (1, 0, 0, [_A]) Offset -1, [_U] Fog { Mode Off Range 1, 2 }", errors);
    EXPECT_EQ(-1, s.color.property);
    EXPECT_EQ(PropertyNameToId("_A"), s.color.w.property);
    EXPECT_EQ(-1.0f, s.offsetFactor.value);
    EXPECT_EQ(PropertyNameToId("_U"), s.offsetUnits.property);
    EXPECT_EQ(0, s.fogMode);
    EXPECT_EQ(2.0f, s.fogEnd.value);
    EXPECT_EQ(-1, s.fogEnd.property);

    s = PassState("Stencil { Ref 2 Comp Equal Pass Replace ZFailBack Invert } ColorMaterial Emission", errors);
    EXPECT_EQ(2.0f, s.stencilRef.value);
    EXPECT_EQ(3.0f, s.stencilBoth.compare.value);
    EXPECT_EQ(2.0f, s.stencilBoth.passOp.value);
    EXPECT_EQ(5.0f, s.stencilBack.zFailOp.value);
    EXPECT_EQ(1, s.colorMaterial);
    EXPECT_TRUE(errors.Empty());
}

TEST(PassParsing, ChannelBindings)
{
    ShaderErrors errors;
    ParserPassState s =
        PassState("BindChannels { Bind \"texcoord\", TEXCOORD0 Bind \"tangent\", ATTR3 Bind \"foo\", ATTR4 }", errors);
    EXPECT_TRUE(errors.Empty());
    EXPECT_EQ(3, s.channels.source[5]);
    EXPECT_EQ(5, s.channels.source[16]);
    EXPECT_EQ(-1, s.channels.source[17]); // an unknown source binds nothing that a merge keeps
    EXPECT_EQ((1u << 3) | (1u << 5), s.channels.sourceMask);

    s = PassState("BindChannels { Bind \"normal\", Vertex }", errors);
    EXPECT_TRUE(errors.HasMessage("Invalid channel binding (1 to 1)"));
    EXPECT_EQ(0u, s.channels.targetMask);
    EXPECT_EQ(0, errors.Entries().begin()->line);
}
