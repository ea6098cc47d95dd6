#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

const char* const kPerObjectVectorName = "vexil_Scale";

namespace
{
struct NameList
{
    std::vector<std::string> names;
    // (name, index) including aliases, sorted by name.
    std::vector<std::pair<std::string, int>> lookup;

    void Sort()
    {
        for (size_t i = 0; i < names.size(); ++i)
            lookup.emplace_back(names[i], (int)i);
        std::sort(lookup.begin(), lookup.end());
    }
    int Find(const char* name) const
    {
        auto it = std::lower_bound(lookup.begin(), lookup.end(), std::make_pair(std::string(name), -1));
        return it != lookup.end() && it->first == name ? it->second : -1;
    }
};

void AddNumbered(std::vector<std::string>& out, const char* prefix, int count, const char* suffix = "")
{
    for (int i = 0; i < count; ++i)
        out.push_back(std::string(prefix) + std::to_string(i) + suffix);
}

struct BuiltinLists
{
    NameList vectors, matrices, textures, objectMatrices;

    BuiltinLists()
    {
        std::vector<std::string>& v = vectors.names;
        AddNumbered(v, "vexil_LightColor", 8);
        AddNumbered(v, "vexil_LightPosition", 8);
        AddNumbered(v, "vexil_SpotDirection", 8);
        AddNumbered(v, "vexil_LightAtten", 8);
        for (const char* n : {"glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0",
                              "_WorldSpaceCameraPos", "_ProjectionParams", "_ScreenParams", "_ZBufferParams",
                              "_LightPositionRange", "vexil_Ambient", "vexil_LightmapFade"})
            v.push_back(n);
        AddNumbered(v, "_ShadowOffsets", 4);
        for (const char* n : {"_LightShadowData", "vexil_LightShadowBias", "_LightSplitsNear", "_LightSplitsFar"})
            v.push_back(n);
        AddNumbered(v, "vexil_ShadowSplitSpheres", 4);
        for (const char* n : {"vexil_ShadowSplitSqRadii", "vexil_ShadowFadeCenterAndType", "vexil_SHAr",
                              "vexil_SHAg", "vexil_SHAb", "vexil_SHBr", "vexil_SHBg", "vexil_SHBb", "vexil_SHC",
                              "_Time", "_SinTime", "_CosTime", "_PiTime", "vexil_DeltaTime", "vexil_4LightPosX0",
                              "vexil_4LightPosY0", "vexil_4LightPosZ0", "vexil_4LightAtten0", "vexil_LightmapST",
                              "vexil_FogStart", "vexil_FogEnd", "vexil_FogDensity", "vexil_FogColor",
                              "vexil_ColorSpaceGrey", "vexil_NPOTScale"})
            v.push_back(n);
        AddNumbered(v, "vexil_CameraWorldClipPlanes", 6);
        for (const char* n : {"white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump",
                              "lightmap", "vexil_Lightmap", "vexil_LightmapInd", "vexil_LightmapThird",
                              "_LightTextureB0", "_GUIClipTexture", "_DitherMaskLOD", "vexil_RandomRotation16"})
            v.push_back(std::string(n) + "_TexelSize");
        v.push_back("_glesFFColor");
        AddNumbered(v, "_glesTextureEnvColor", 8);
        for (const char* n : {"_glesFrontMaterial.emission", "_glesFrontMaterial.ambient",
                              "_glesFrontMaterial.diffuse", "_glesFrontMaterial.specular",
                              "_glesFrontMaterial.shininess", "_glesAlphaTestReference", "_glesFogColor",
                              "_glesFogParams"})
            v.push_back(n);
        vectors.Sort();
        for (int i = 0; i < 4; ++i)
        {
            const std::string light = "glstate_light" + std::to_string(i);
            vectors.lookup.emplace_back(light + "_diffuse", kVecLightColor0 + i);
            vectors.lookup.emplace_back(light + "_position", kVecLightPosition0 + i);
            vectors.lookup.emplace_back(light + "_attenuation", kVecLightAtten0 + i);
            vectors.lookup.emplace_back(light + "_spotDirection", kVecSpotDirection0 + i);
        }
        std::sort(vectors.lookup.begin(), vectors.lookup.end());

        matrices.names = {"vexil_MatrixV",        "glstate_matrix_projection", "vexil_MatrixVP",
                          "_WorldToCamera",       "_CameraToWorld",            "_World2Shadow",
                          "_World2Shadow1",       "_World2Shadow2",            "_World2Shadow3",
                          "vexil_LightmapMatrix", "_Projector",                "_ProjectorDistance",
                          "_ProjectorClip",       "_GUIClipTextureMatrix",     "_LightMatrix0"};
        matrices.Sort();
        matrices.lookup.emplace_back("vexil_World2Shadow", 5);
        matrices.lookup.emplace_back("vexil_World2Shadow0", 5);
        matrices.lookup.emplace_back("vexil_World2Shadow1", 6);
        matrices.lookup.emplace_back("vexil_World2Shadow2", 7);
        matrices.lookup.emplace_back("vexil_World2Shadow3", 8);
        std::sort(matrices.lookup.begin(), matrices.lookup.end());

        textures.names = {"white",          "black",          "red",
                          "gray",           "grey",           "grayscaleRamp",
                          "greyscaleRamp",  "bump",           "lightmap",
                          "vexil_Lightmap", "vexil_LightmapInd", "vexil_LightmapThird",
                          "_DitherMaskLOD", "vexil_RandomRotation16"};
        textures.Sort();

        objectMatrices.names = {"glstate_matrix_mvp", "glstate_matrix_modelview0", "_Object2World",
                                "_World2Object", "glstate_matrix_transpose_modelview0",
                                "glstate_matrix_invtrans_modelview0"};
        AddNumbered(objectMatrices.names, "glstate_matrix_texture", 8);
        objectMatrices.names.push_back("_glesNormalMatrix");
        objectMatrices.Sort();
    }
};

struct NameTable
{
    BuiltinLists lists;
    std::map<std::string, FastPropertyName> names;
};

NameTable* s_Table = nullptr;
int32_t s_NextOrdinaryId = 0;

NameTable& Table()
{
    if (s_Table == nullptr)
        s_Table = VEXIL_NEW(NameTable, kMemShader)();
    return *s_Table;
}

const BuiltinLists& Lists()
{
    return Table().lists;
}

const char* NameAt(const NameList& list, int index)
{
    return index >= 0 && index < (int)list.names.size() ? list.names[index].c_str() : "<noninit>";
}
} // namespace

FastPropertyName PropertyNameToId(const char* name)
{
    NameTable& table = Table();
    auto it = table.names.find(name);
    if (it != table.names.end())
        return it->second;
    FastPropertyName id;
    int index;
    if ((index = table.lists.vectors.Find(name)) >= 0)
        id = (FastPropertyName)(kBuiltinVectorTag | (uint32_t)index);
    else if ((index = table.lists.matrices.Find(name)) >= 0)
        id = (FastPropertyName)(kBuiltinMatrixTag | (uint32_t)index);
    else if ((index = table.lists.textures.Find(name)) >= 0)
        id = (FastPropertyName)(kBuiltinTextureTag | (uint32_t)index);
    else
        id = s_NextOrdinaryId++;
    table.names.emplace(name, id);
    return id;
}

const char* PropertyIdToName(FastPropertyName id)
{
    if (id == -1)
        return "<noninit>";
    const uint32_t tag = (uint32_t)id & kPropertyKindMask;
    const int index = (int)((uint32_t)id & kPropertyIndexMask);
    if (tag == kBuiltinMatrixTag)
        return NameAt(Lists().matrices, index);
    if (tag == kBuiltinTextureTag)
        return NameAt(Lists().textures, index);
    if (tag == kBuiltinVectorTag)
        return NameAt(Lists().vectors, index);
    if (s_Table == nullptr)
        return "<noninit>";
    for (const auto& entry : s_Table->names)
        if (entry.second == id)
            return entry.first.c_str();
    return "<noninit>";
}

uint32_t PropertyNameHash(const char* name)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char* p = (const unsigned char*)name; *p; ++p)
    {
        crc ^= *p;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc & 0x0FFFFFFFu;
}

FastPropertyName PropertyIdFromNameHash(uint32_t hash)
{
    FastPropertyName result = -1;
    if (s_Table == nullptr)
        return result;
    for (const auto& entry : s_Table->names)
        if (PropertyNameHash(entry.first.c_str()) == hash)
            result = entry.second;
    return result;
}

void ClearPropertyNames()
{
    VEXIL_DELETE(s_Table, kMemShader);
    s_Table = nullptr;
}

const char* GetBuiltinVectorName(int index)
{
    return NameAt(Lists().vectors, index);
}

const char* GetBuiltinMatrixName(int index)
{
    return NameAt(Lists().matrices, index);
}

const char* GetBuiltinTextureName(int index)
{
    return NameAt(Lists().textures, index);
}

const char* GetPerObjectMatrixName(int index)
{
    return NameAt(Lists().objectMatrices, index);
}

int FindPerObjectMatrix(const char* name)
{
    return Lists().objectMatrices.Find(name);
}
