#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Shaders/Vitrel/ShaderErrors.h"
#include "Runtime/Shaders/Vitrel/ShaderScanner.h"

using namespace Vitrel;

namespace
{
struct Scanned
{
    int token;
    std::string text;
    float number;
    int integer;
    int line;
};

std::vector<Scanned> ScanAll(const std::string& text, ShaderErrors* errors = nullptr)
{
    ShaderScanSetErrors(errors);
    ShaderScanBegin(text.data(), text.size());
    std::vector<Scanned> tokens;
    for (;;)
    {
        const int token = ShaderScanNext();
        if (token == kTokEnd)
            break;
        const ShaderTokenValue& value = ShaderScanValue();
        tokens.push_back({token, value.text, value.number, value.integer, ShaderScanLine()});
    }
    ShaderScanEnd();
    ShaderScanSetErrors(nullptr);
    return tokens;
}
} // namespace

TEST(ShaderScanner, KeywordsIgnoreCaseAndLongerWordsAreIdentifiers)
{
    for (const char* text : {"SHADER", "shader", "ShAdEr"})
    {
        auto tokens = ScanAll(text);
        ASSERT_EQ(1u, tokens.size()) << text;
        EXPECT_EQ(kTokShader, tokens[0].token) << text;
    }
    auto tokens = ScanAll("Shader2 Passes");
    ASSERT_EQ(2u, tokens.size());
    EXPECT_EQ(kTokId, tokens[0].token);
    EXPECT_EQ("Shader2", tokens[0].text);
    EXPECT_EQ(kTokId, tokens[1].token);
}

TEST(ShaderScanner, DimensionKeywordBeforeIdentifier)
{
    auto tokens = ScanAll("2Dx");
    ASSERT_EQ(2u, tokens.size());
    EXPECT_EQ(kTokTexDim, tokens[0].token);
    EXPECT_EQ(2, tokens[0].integer);
    EXPECT_EQ(kTokId, tokens[1].token);
    EXPECT_EQ("x", tokens[1].text);
}

TEST(ShaderScanner, PropertyReferences)
{
    struct Case
    {
        const char* text;
        bool reference;
        const char* value;
    } cases[] = {
        {"[_MainTex]", true, "_MainTex"},
        {"[_Toggle(FOO, 1.5)]", true, "_Toggle(FOO, 1.5)"},
        {"[1a]", false, ""},
        {"[ a]", false, ""},
        {"[]", false, ""},
        {"[a-b]", false, ""},
    };
    for (const Case& c : cases)
    {
        auto tokens = ScanAll(c.text);
        ASSERT_FALSE(tokens.empty()) << c.text;
        if (c.reference)
        {
            ASSERT_EQ(1u, tokens.size()) << c.text;
            EXPECT_EQ(kTokPropRef, tokens[0].token) << c.text;
            EXPECT_EQ(c.value, tokens[0].text);
        }
        else
            EXPECT_EQ('[', tokens[0].token) << c.text;
    }
}

TEST(ShaderScanner, Numbers)
{
    auto tokens = ScanAll("-.5 1. 1.5.2 1e5 --1 +1");
    std::vector<std::pair<int, float>> expected = {{kTokNumber, -0.5f}, {kTokNumber, 1.0f}, {kTokNumber, 1.5f},
                                                   {kTokNumber, 0.2f},  {kTokNumber, 1.0f}, {kTokId, 0.0f},
                                                   {'-', 0.0f},         {kTokNumber, -1.0f}, {'+', 0.0f},
                                                   {kTokNumber, 1.0f}};
    ASSERT_EQ(expected.size(), tokens.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].first, tokens[i].token) << i;
        EXPECT_FLOAT_EQ(expected[i].second, tokens[i].number) << i;
    }
    EXPECT_EQ("e5", tokens[5].text);
}

TEST(ShaderScanner, ColorMaskValues)
{
    struct Case
    {
        const char* text;
        int token;
        int value;
    } cases[] = {
        {"COLORMASK RGBA", kTokColorMaskValue, 15}, {"COLORMASK rgb", kTokColorMaskValue, 14},
        {"COLORMASK A", kTokColorMaskValue, 1},     {"COLORMASK 0", kTokColorMaskValue, 0},
        {"COLORMASK RGBAX", kTokId, 0},             {"COLORMASK 0.5", kTokNumber, 0},
    };
    for (const Case& c : cases)
    {
        auto tokens = ScanAll(c.text);
        ASSERT_EQ(2u, tokens.size()) << c.text;
        EXPECT_EQ(kTokColorMask, tokens[0].token);
        EXPECT_EQ(c.token, tokens[1].token) << c.text;
        if (c.token == kTokColorMaskValue) {
            EXPECT_EQ(c.value, tokens[1].integer) << c.text;
        }
    }
}

TEST(ShaderScanner, CompareArgumentModeEndsAfterTheComparison)
{
    ShaderScanBegin("ZTEST LEQUAL LEQUAL", 19);
    EXPECT_EQ(kTokZTest, ShaderScanNext());
    EXPECT_EQ(kTokCompareFunc, ShaderScanNext());
    EXPECT_EQ(4, ShaderScanValue().integer);
    EXPECT_EQ(kModeNormal, ShaderScanMode());
    EXPECT_EQ(kTokId, ShaderScanNext());
    ShaderScanEnd();

    ShaderScanBegin("ZTEST OFF", 9);
    EXPECT_EQ(kTokZTest, ShaderScanNext());
    EXPECT_EQ(kTokOff, ShaderScanNext());
    EXPECT_EQ(kModeCompareArg, ShaderScanMode());
    ShaderScanEnd();
}

TEST(ShaderScanner, ModeDependentWords)
{
    // Texture blocks: two-word sources take exactly one blank.
    auto tokens = ScanAll("SETTEXTURE [_A] { COMBINE TEXTURE ALPHA * ONE - PRIMARY, TEXTURE  ALPHA }");
    std::vector<int> expected = {kTokSetTexture, kTokPropRef, '{',   kTokCombine,        kTokCombinerSource,
                                 '*',            kTokOne,     '-',   kTokCombinerSource, ',',
                                 kTokCombinerSource, kTokId,  '}'};
    ASSERT_EQ(expected.size(), tokens.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], tokens[i].token) << i;
    EXPECT_EQ(5, tokens[4].integer);
    EXPECT_EQ(1, tokens[10].integer);

    // Channel targets, stencil words and fog words.
    tokens = ScanAll("BIND \"normal\", NORMAL COLOR STENCIL { PASS ZERO } FOG { MODE OFF } OFF");
    ASSERT_EQ(16u, tokens.size());
    EXPECT_EQ(kTokChannel, tokens[3].token);
    EXPECT_EQ(3, tokens[3].integer);
    EXPECT_EQ(kTokColor, tokens[4].token);
    EXPECT_EQ(kTokStencilPass, tokens[7].token);
    EXPECT_EQ(kTokStencilOp, tokens[8].token);
    EXPECT_EQ(1, tokens[8].integer);
    EXPECT_EQ(kTokFogMode, tokens[13].token);
    EXPECT_EQ(kTokOff, tokens[15].token);

    tokens = ScanAll("BIND \"texcoord\", TEXCOORD7 BIND \"x\", ATTR15 COLORMATERIAL\n junk AmbientAndDiffuse");
    ASSERT_EQ(10u, tokens.size());
    EXPECT_EQ(12, tokens[3].integer);
    EXPECT_EQ(28, tokens[7].integer);
    EXPECT_EQ(kTokColorMaterialMode, tokens[9].token);
    EXPECT_EQ(2, tokens[9].integer);
    EXPECT_EQ(1, tokens[9].line); // line ends skipped there are not counted
}

TEST(ShaderScanner, CommentsLinesAndDirectives)
{
    auto tokens = ScanAll("/* a /* b */ c */ x");
    ASSERT_EQ(1u, tokens.size());
    EXPECT_EQ("x", tokens[0].text);

    tokens = ScanAll("a\n#LINE 40\nb\r\nc // d\n\"s\n\ns\" e");
    ASSERT_EQ(5u, tokens.size());
    EXPECT_EQ(1, tokens[0].line);
    EXPECT_EQ(40, tokens[1].line);
    EXPECT_EQ(41, tokens[2].line);
    EXPECT_EQ(44, tokens[3].line); // a string over three lines counts two
    EXPECT_EQ(44, tokens[4].line);

    tokens = ScanAll("#LINE\nx");
    ASSERT_EQ(1u, tokens.size());
    EXPECT_EQ(0, tokens[0].line);

    tokens = ScanAll("#LINE40 #LINEx");
    ASSERT_EQ(2u, tokens.size());
    EXPECT_EQ(kTokId, tokens[0].token);
    EXPECT_EQ(kTokId, tokens[1].token);
}

TEST(ShaderScanner, LexicalErrorsEndTheTokens)
{
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"x /* a", "Parse error: Block comment not closed (EOF in comment)"},
        {"x #LINE 4", "Parse error: EOF in #LINE directive"},
        {"x #warning\ny", "Parse error: #warning not terminated"},
        {"x #error oops", "Parse error: #error not terminated"},
    };
    for (const Case& c : cases)
    {
        ShaderErrors errors;
        auto tokens = ScanAll(c.text, &errors);
        EXPECT_EQ(1u, tokens.size()) << c.text;
        EXPECT_TRUE(errors.HasMessage(c.message)) << c.text;
        EXPECT_TRUE(errors.HasErrors());
    }

    ShaderErrors errors;
    auto tokens = ScanAll("a\n#warning careful\nb", &errors);
    ASSERT_EQ(2u, tokens.size());
    ASSERT_EQ(1u, errors.Entries().size());
    EXPECT_EQ("careful", errors.Entries().begin()->message);
    EXPECT_TRUE(errors.Entries().begin()->warning);
    EXPECT_EQ(2, errors.Entries().begin()->line);
}

TEST(ShaderScanner, UnclosedQuoteIsACharacter)
{
    auto tokens = ScanAll("\"abc");
    ASSERT_EQ(2u, tokens.size());
    EXPECT_EQ('"', tokens[0].token);
    EXPECT_EQ(kTokId, tokens[1].token);
}
