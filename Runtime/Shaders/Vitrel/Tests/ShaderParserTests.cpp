#include <gtest/gtest.h>

#include <string>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Shaders/Vitrel/ShaderParser.h"

using namespace Vitrel;

namespace
{
const int kGles = 8;

LabelledPtr<ParserShader> Parse(const std::string& text, ShaderErrors& errors)
{
    return ParseShaderText(text.data(), text.size(), kGles, errors);
}

const ParserPass& PassAt(const ParserShader& shader, size_t subShader, size_t pass)
{
    const ParserBasePass* base = shader.subShaders.at(subShader)->passes.at(pass).get();
    EXPECT_EQ(kParserPassNormal, base->kind);
    return *static_cast<const ParserPass*>(base);
}

bool HasErrorAtLine(const ShaderErrors& errors, const std::string& message, int line)
{
    for (const auto& entry : errors.Entries())
        if (entry.message == message && entry.line == line && !entry.warning)
            return true;
    return false;
}
} // namespace

TEST(ShaderParser, MinimalShader)
{
    ShaderErrors errors;
    auto shader = Parse("Shader \"A\" { }", errors);
    ASSERT_TRUE(shader);
    EXPECT_EQ("A", shader->name);
    EXPECT_TRUE(shader->properties.empty());
    EXPECT_TRUE(shader->subShaders.empty());
    EXPECT_TRUE(errors.Empty());
    EXPECT_EQ("A", CurrentShaderName());
}

TEST(ShaderParser, SyntaxErrorsAtTheirLine)
{
    struct Case
    {
        const char* text;
        int line;
    } cases[] = {
        {"Shader \"A\" {\nSubShader {\n}\n}", 3},
        {"Shader \"A\" {\nSubShader {\nPass { }\nZWrite Off\n}\n}", 5},
        {"Shader \"A\" { SubShader { Pass { SetTexture [_A]\nZWrite Off } } }", 2},
        {"Shader \"A\" { SubShader { Pass { SetTexture [_A]\nProgram \"vp\" { } } } }", 2},
        {"Shader \"A\" { SubShader { Pass { } }\nProperties { } }", 2},
        {"Shader \"A\" {\nZWrite Off }", 2},
        {"Shader \"A\" { }\nx", 2},
        {"Shader \"A\" { SubShader { Pass { ZWrite ; } } }", 1},
    };
    for (const Case& c : cases)
    {
        ShaderErrors errors;
        EXPECT_FALSE(Parse(c.text, errors)) << c.text;
        EXPECT_EQ(kShaderParseSyntaxError, LastShaderParseResult());
        EXPECT_TRUE(HasErrorAtLine(errors, "Parse error: syntax error", c.line)) << c.text;
        EXPECT_EQ(1u, errors.Entries().size()) << c.text;
    }
}

TEST(ShaderParser, StatementsAreInheritedByTheBlocksThatFollow)
{
    ShaderErrors errors;
    auto shader = Parse("Shader \"A\" { Category { ZWrite Off\n"
                        "  SubShader { Pass { } Pass { } }\n"
                        "  SubShader { Pass { } } } }",
                        errors);
    ASSERT_TRUE(shader);
    ASSERT_EQ(2u, shader->subShaders.size());
    EXPECT_EQ(0.0f, PassAt(*shader, 0, 0).state.zWrite.value);
    EXPECT_EQ(0.0f, PassAt(*shader, 0, 1).state.zWrite.value);
    EXPECT_EQ(0.0f, PassAt(*shader, 1, 0).state.zWrite.value);

    shader = Parse("Shader \"A\" { SubShader { Pass { } ZWrite Off Pass { } } }", errors);
    ASSERT_TRUE(shader);
    EXPECT_EQ(1.0f, PassAt(*shader, 0, 0).state.zWrite.value);
    EXPECT_EQ(0.0f, PassAt(*shader, 0, 1).state.zWrite.value);
}

TEST(ShaderParser, TagsKeepTheFirstValue)
{
    ShaderErrors errors;
    auto shader = Parse("Shader \"A\" { SubShader { Tags { \"LightMode\" = \"A\" }\n"
                        "Pass { Tags { \"LightMode\" = \"B\" \"Queue\" = \"X\" \"Queue\" = \"Transparent\" } } } }",
                        errors);
    ASSERT_TRUE(shader);
    const ParserPass& pass = PassAt(*shader, 0, 0);
    EXPECT_EQ(ShaderTagId("A"), pass.state.tags.at(ShaderTagId("LightMode")));
    EXPECT_EQ(ShaderTagId("Transparent"), pass.state.tags.at(ShaderTagId("QUEUE")));
    EXPECT_EQ(ShaderTagId("A"), shader->subShaders[0]->tags.at(ShaderTagId("LIGHTMODE")));
    EXPECT_STREQ("LightMode", ShaderTagName(ShaderTagId("lightmode")));
    EXPECT_STREQ("<unknown tag>", ShaderTagName(1 << 20));
}

TEST(ShaderParser, FallbackForms)
{
    ShaderErrors errors;
    auto shader = Parse("Shader \"A\" { FallBack \"X\", 100 CustomEditor \"E\" Dependency \"D\" = \"S\" }", errors);
    ASSERT_TRUE(shader);
    EXPECT_EQ("X", shader->fallback);
    EXPECT_EQ(0, shader->fallbackOff);
    EXPECT_EQ("E", shader->customEditor);
    ASSERT_EQ(1u, shader->dependencies.size());
    EXPECT_EQ("S", shader->dependencies[0].second);

    shader = Parse("Shader \"A\" { Fallback Off }", errors);
    ASSERT_TRUE(shader);
    EXPECT_EQ("", shader->fallback);
    EXPECT_EQ(1, shader->fallbackOff);
}

TEST(ShaderParser, ProgramSlots)
{
    ShaderErrors errors;
    auto shader = Parse("Shader \"A\" { SubShader { Pass {\n"
                        "Program \"vp\" { SubProgram \"gles \" { \"first\" } }\n"
                        "Program \"vp\" { SubProgram \"gles \" { \"second\" } }\n"
                        "Program \"xp\" { SubProgram { \"third\" } } } } }",
                        errors);
    ASSERT_TRUE(shader);
    EXPECT_TRUE(HasErrorAtLine(errors, "Shader program of type 'vp' already exists", 3));
    EXPECT_TRUE(HasErrorAtLine(errors, "Shader program had errors", 4));
    const ParserPass& pass = PassAt(*shader, 0, 0);
    ASSERT_TRUE(pass.programs[1]);
    ASSERT_EQ(1u, pass.programs[1]->subPrograms.size());
    EXPECT_EQ("second", pass.programs[1]->subPrograms[0]->text);
    for (int slot : {0, 2, 3, 4, 5})
        EXPECT_FALSE(pass.programs[slot]);
}

TEST(ShaderParser, SubProgramsOfOtherPlatformsAreDropped)
{
    ShaderErrors errors;
    auto shader = Parse("Shader \"A\" { SubShader { Pass { Program \"vp\" {\n"
                        "SubProgram \"gles glesdesktop \" { Keywords { \"RED_ON\" \"SPOT\" } \"a\" }\n"
                        "SubProgram \"glesdesktop \" { Float 0 [_A] Vector 1 [_B] 3 \"b\" }\n"
                        "SubProgram { Bind \"vertex\" Vertex Matrix 0 [_M] 3 SetTexture [_T] 2D SetTexture [_U] 2D "
                        "SetTexture 5 [_V] 2D 7 VectorInt 2 [_I] 2 \"c\" } } } } }",
                        errors);
    ASSERT_TRUE(shader) << (errors.Empty() ? "" : errors.Entries().begin()->message);
    const ParserProgram& program = *PassAt(*shader, 0, 0).programs[1];
    ASSERT_EQ(2u, program.subPrograms.size());
    EXPECT_EQ("a", program.subPrograms[0]->text);
    const uint64_t red = 1ull << ShaderKeywordIndex("RED_ON");
    EXPECT_EQ(red | 1ull, program.subPrograms[0]->KeywordMask());
    const ParserSubProgram& c = *program.subPrograms[1];
    EXPECT_EQ("c", c.text);
    EXPECT_EQ(0, c.channels.source[1]);
    ASSERT_EQ(1u, c.matrices.size());
    EXPECT_EQ(3, c.matrices[0].rows);
    ASSERT_EQ(3u, c.textures.size());
    EXPECT_EQ(0, c.textures[0].index);
    EXPECT_EQ(1, c.textures[1].index);
    EXPECT_EQ(1, c.textures[1].sampler);
    EXPECT_EQ(5, c.textures[2].index);
    EXPECT_EQ(7, c.textures[2].sampler);
    ASSERT_EQ(1u, c.values.size());
    EXPECT_EQ(1, c.values[0].type);
    EXPECT_EQ(2, c.values[0].components);
}

TEST(ShaderParser, DeepNestingExhaustsTheStack)
{
    std::string text = "Shader \"A\" { ";
    for (int i = 0; i < 10000; ++i)
        text += "Category { ";
    ShaderErrors errors;
    EXPECT_FALSE(Parse(text, errors));
    EXPECT_EQ(kShaderParseExhausted, LastShaderParseResult());
    EXPECT_TRUE(errors.HasMessage("Parse error: memory exhausted"));

    // Moderate nesting is fine.
    text = "Shader \"A\" { ";
    for (int i = 0; i < 100; ++i)
        text += "Category { ";
    text += "SubShader { Pass { } }";
    for (int i = 0; i < 100; ++i)
        text += " }";
    text += " }";
    EXPECT_TRUE(Parse(text, errors));
}

TEST(ShaderParser, ByteOrderMarkIsSkipped)
{
    ShaderErrors errors;
    EXPECT_TRUE(Parse("\xEF\xBB\xBFShader \"A\" { }", errors));
}

TEST(ShaderParser, Properties)
{
    ShaderErrors errors;
    auto shader = Parse("Shader \"A\" { Properties {\n"
                        " [HideInInspector] [Header(Foo)] [perrendererdata] _C (\"Colour\", Color) = (1, 0.5, 0, 1)\n"
                        " _R (\"Range\", Range(0, 2)) = 1\n"
                        " _F (\"Float\", Float) = (1, 2, 3)\n"
                        " _G (\"Int\", Int) = 3\n"
                        " _T (\"Tex\", 2D) = \"white\" { TexGen CubeReflect Matrix [_M] }\n"
                        " _U (\"Cube\", Cube) = \"\" { }\n"
                        "} }",
                        errors);
    ASSERT_TRUE(shader);
    ASSERT_EQ(6u, shader->properties.size());
    const ParserProperty& c = shader->properties[0];
    EXPECT_EQ(3u, c.flags);
    ASSERT_EQ(1u, c.attributes.size());
    EXPECT_EQ("Header(Foo)", c.attributes[0]);
    EXPECT_EQ(kParserPropColor, c.kind);
    EXPECT_EQ(0.5f, c.values[1]);
    const ParserProperty& r = shader->properties[1];
    EXPECT_EQ(kParserPropRange, r.kind);
    EXPECT_EQ(1.0f, r.values[0]);
    EXPECT_EQ(0.0f, r.values[1]);
    EXPECT_EQ(2.0f, r.values[2]);
    EXPECT_EQ(kParserPropVector, shader->properties[2].kind);
    EXPECT_EQ(1.0f, shader->properties[2].values[3]);
    EXPECT_EQ(kParserPropFloat, shader->properties[3].kind);
    const ParserProperty& t = shader->properties[4];
    EXPECT_EQ(kParserPropTexture, t.kind);
    EXPECT_EQ("white", t.defaultTexture);
    EXPECT_EQ(2, t.dimension);
    EXPECT_EQ(4, t.texGen);
    EXPECT_EQ("_M", t.textureOption);
    EXPECT_EQ(4, shader->properties[5].dimension);
}

TEST(ShaderParser, GrabAndUsePasses)
{
    ShaderErrors errors;
    auto shader = Parse("Shader \"A\" { SubShader { GrabPass { \"a\" Name \"base\" \"b\" } UsePass \"X/BASE\" } }",
                        errors);
    ASSERT_TRUE(shader);
    const auto& passes = shader->subShaders[0]->passes;
    ASSERT_EQ(2u, passes.size());
    ASSERT_EQ(kParserPassGrab, passes[0]->kind);
    const auto& grab = static_cast<const ParserGrabPass&>(*passes[0]);
    EXPECT_EQ("BASE", grab.name);
    EXPECT_EQ("b", grab.textureName);
    ASSERT_EQ(kParserPassUse, passes[1]->kind);
    EXPECT_EQ("X/BASE", static_cast<const ParserUsePass&>(*passes[1]).name);
}

TEST(ShaderParser, TextureStageCombiners)
{
    ShaderErrors errors;
    auto shader = Parse("Shader \"A\" { SubShader { Pass {\n"
                        "SetTexture [_A] { Combine Texture * Primary Double }\n"
                        "SetTexture [_B] { Combine Previous Lerp(Texture) Constant ConstantColor (1, 0, 0, 1) }\n"
                        "SetTexture [_C] { Combine One - Texture Alpha }\n"
                        "SetTexture [_D] { Combine Texture * Primary, Texture Matrix [_TM] }\n"
                        "SetTexture [_E] } } }",
                        errors);
    ASSERT_TRUE(shader) << (errors.Empty() ? "" : errors.Entries().begin()->message);
    const auto& stages = PassAt(*shader, 0, 0).stages;
    ASSERT_EQ(5u, stages.size());
    EXPECT_EQ(0x2010103u, stages[0].colorCombiner);
    EXPECT_EQ(0x2010103u, stages[0].alphaCombiner);
    EXPECT_EQ(0x1008102u, stages[1].colorCombiner);
    EXPECT_EQ(1, stages[1].hasConstantColor);
    EXPECT_EQ(0x10d0000u, stages[2].colorCombiner);
    EXPECT_EQ(0x1050004u, stages[3].alphaCombiner);
    EXPECT_EQ(PropertyNameToId("_TM"), stages[3].matrix);
    EXPECT_EQ(0x1010000u, stages[4].colorCombiner);
    EXPECT_EQ(0x1050004u, stages[4].alphaCombiner);
    EXPECT_EQ(PropertyNameToId("_E"), stages[4].texture);
}
