#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::vector<std::string>& Messages()
{
    static std::vector<std::string> lines;
    return lines;
}
void Collect(const std::string& message, const std::string&, LogType)
{
    Messages().push_back(message);
}

bool IsIdentity(const float m[16])
{
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return std::memcmp(m, identity, sizeof(identity)) == 0;
}
} // namespace

TEST(PropertySheet, TextureCompanionsAndDimensionMessages)
{
    Messages().clear();
    SetLogMessageHook(&Collect, true);
    PropertySheet sheet;
    const FastPropertyName tex = PropertyNameToId("_Undeclared");
    TexEnv& env = sheet.GetOrCreateTexEnv(tex);
    EXPECT_EQ(5, env.declaredDimension);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), sheet.GetVectorValue(PropertyNameToId("_Undeclared_ST")));
    EXPECT_EQ(Vector4f(1, 1, 1, 1), sheet.GetVectorValue(PropertyNameToId("_Undeclared_TexelSize")));

    TextureInfo info;
    info.textureID = 21;
    info.dimension = 2;
    info.width = 64;
    info.height = 32;
    info.texelSizeX = 1.0f / 64;
    info.texelSizeY = 1.0f / 32;
    info.uvScaleX = 0.5f;
    sheet.SetTextureWithPlacement(tex, &info, 2, 3, 0.25f, 0);
    EXPECT_EQ(Vector4f(1.0f / 64, 1.0f / 32, 64, 32), sheet.GetVectorValue(PropertyNameToId("_Undeclared_TexelSize")));
    EXPECT_EQ(Vector4f(1, 3, 0.25f, 0), sheet.GetVectorValue(PropertyNameToId("_Undeclared_ST")));
    EXPECT_TRUE(Messages().empty());

    // A cube map on a property declared 2D: both messages, and the cube map stays.
    const FastPropertyName mainTex = PropertyNameToId("_MainTex");
    TexEnv declared;
    declared.declaredDimension = declared.dimension = 2;
    sheet.SetTexEnv(mainTex, declared);
    TextureInfo cube;
    cube.textureID = 33;
    cube.dimension = 4;
    sheet.SetTexture(mainTex, &cube);
    ASSERT_EQ(2u, Messages().size());
    EXPECT_EQ("Error assigning cubemap texture to 2D texture property: Dimensions must match", Messages()[0]);
    EXPECT_EQ("Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match", Messages()[1]);
    EXPECT_EQ(33, sheet.GetTexEnvValue(mainTex, 5).textureID);
    SetLogMessageHook(nullptr);
}

TEST(PropertySheet, Placement)
{
    TexEnv env;
    env.SetScale(1.0000005f, 0.9999995f);
    EXPECT_TRUE(env.identityMatrix);
    env.SetScale(1.01f, 1);
    EXPECT_FALSE(env.identityMatrix);
    EXPECT_FLOAT_EQ(1.01f, env.matrix.GetPtr()[0]);
}

TEST(PropertySheet, ArraysAndTheirFallback)
{
    PropertySheet sheet;
    const FastPropertyName nine = PropertyNameToId("_Nine");
    const float values[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    sheet.SetArray(nine, 9, values);
    float out[16];
    PropertySource source;
    EXPECT_EQ(16, sheet.GetArrayValue(nine, 16, out, &source));
    EXPECT_EQ(kPropertySourceDefault, source);
    EXPECT_TRUE(IsIdentity(out));
    EXPECT_EQ(4, sheet.GetArrayValue(nine, 4, out, &source));
    EXPECT_EQ(kPropertySourceSheet, source);
    EXPECT_EQ(2.0f, out[3]);

    // Fewer floats reuse the place; more move to the end of the buffer.
    int count = 0;
    const float* first = sheet.GetArray(nine, &count);
    sheet.SetArray(nine, 4, values);
    EXPECT_EQ(first, sheet.GetArray(nine, &count));
    EXPECT_EQ(4, count);
    sheet.SetArray(nine, 16, values);
    EXPECT_NE(first, sheet.GetArray(nine, &count));
    EXPECT_EQ(16, count);

    // The global sheet answers what the sheet lacks.
    const FastPropertyName global = PropertyNameToId("_GlobalOnly");
    GetGlobalPropertySheet().SetFloat(global, 7.0f);
    EXPECT_EQ(7.0f, sheet.GetFloatValue(global, &source));
    EXPECT_EQ(kPropertySourceGlobal, source);
    EXPECT_EQ(0.0f, sheet.GetFloatValue(-1, &source));
    EXPECT_EQ(kPropertySourceNoProperty, source);
}

TEST(PropertySheet, MissingTexturesUseTheDefaultOfTheirDimension)
{
    SetDefaultTextureIDFunction([](int dimension) { return dimension == 4 ? 404 : 202; });
    PropertySheet sheet;
    PropertySource source;
    const TexEnv env = sheet.GetTexEnvValue(PropertyNameToId("_Nowhere"), 4, &source);
    EXPECT_EQ(kPropertySourceDefault, source);
    EXPECT_EQ(4, env.dimension);
    uint8_t record[80];
    env.FillDeviceRecord(record);
    TextureBinding binding;
    std::memcpy(&binding, record, sizeof(binding));
    EXPECT_EQ(404, binding.textureID);
    EXPECT_EQ(4, binding.Dimension());
    SetDefaultTextureIDFunction(nullptr);
}

// A texture the global sheet supplies is sampled with the bias of the sheet's own entry when that entry sets one
// (the entry holds no texture of its own); without one the global entry's bias stays.
TEST(PropertySheet, GlobalTextureTakesTheOwnEntrysBias)
{
    const FastPropertyName cookie = PropertyNameToId("_BiasedGlobalCookie");
    TextureInfo info;
    info.textureID = 77;
    info.dimension = 2;
    info.mipBias = 0.5f;
    GetGlobalPropertySheet().SetTexture(cookie, &info);
    PropertySheet sheet;
    PropertySource source;
    EXPECT_EQ(0.5f, sheet.GetTexEnvValue(cookie, 2, &source).bias);
    sheet.GetOrCreateTexEnv(cookie);
    EXPECT_EQ(0.5f, sheet.GetTexEnvValue(cookie, 2, &source).bias);
    TexEnv biased = *sheet.FindTexEnv(cookie);
    biased.bias = -8.0f;
    sheet.SetTexEnv(cookie, biased);
    const TexEnv env = sheet.GetTexEnvValue(cookie, 2, &source);
    EXPECT_EQ(kPropertySourceGlobal, source);
    uint8_t record[80];
    env.FillDeviceRecord(record);
    TextureBinding binding;
    std::memcpy(&binding, record, sizeof(binding));
    EXPECT_EQ(77, binding.textureID);
    EXPECT_EQ(-8.0f, binding.bias);
    GetGlobalPropertySheet().SetTexture(cookie, nullptr);
}
