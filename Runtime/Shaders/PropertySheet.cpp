#include "Runtime/Shaders/PropertySheet.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

uint32_t NextPropertySheetVersion()
{
    static std::atomic<uint32_t> counter{0};
    return ++counter;
}

namespace
{
DefaultTextureIDFunction s_DefaultTextureID = nullptr;

const Matrix4x4f& Identity()
{
    static const Matrix4x4f identity = Matrix4x4f::Identity();
    return identity;
}

// The entries of DefaultTexEnvs: one per dimension code, no texture.
TexEnv DefaultTexEnv(int dimension)
{
    TexEnv env;
    env.dimension = env.declaredDimension = dimension < 0 || dimension > 5 ? 5 : dimension;
    return env;
}

bool DimensionMatches(const TexEnv& env, int wanted)
{
    return wanted == 5 || env.dimension == wanted;
}
} // namespace

const char* TextureDimensionName(int dimension)
{
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= 5 ? kNames[dimension] : "NONE";
}

void SetDefaultTextureIDFunction(DefaultTextureIDFunction function)
{
    s_DefaultTextureID = function;
}

int GetDefaultTextureIDForSheets(int dimension)
{
    return s_DefaultTextureID ? s_DefaultTextureID(dimension) : 0;
}

PropertySheet& GetGlobalPropertySheet()
{
    static PropertySheet* global = VEXIL_NEW(PropertySheet, kMemShader)(); // lives as long as the process
    return *global;
}

// ------------------------------------------------------------------------------------------------ texture environment

void TexEnv::SetScale(float x, float y)
{
    if (std::fabs(x - 1.0f) <= 1e-6f && std::fabs(y - 1.0f) <= 1e-6f)
    {
        scale[0] = scale[1] = 1.0f;
        matrix.GetPtr()[0] = matrix.GetPtr()[5] = 1.0f;
        return;
    }
    scale[0] = x;
    scale[1] = y;
    matrix.GetPtr()[0] = x;
    matrix.GetPtr()[5] = y;
    identityMatrix = false;
}

void TexEnv::SetOffset(float x, float y)
{
    if (std::fabs(x) <= 1e-6f && std::fabs(y) <= 1e-6f)
    {
        offset[0] = offset[1] = 0.0f;
        matrix.GetPtr()[12] = matrix.GetPtr()[13] = 0.0f;
        return;
    }
    offset[0] = x;
    offset[1] = y;
    matrix.GetPtr()[12] = x;
    matrix.GetPtr()[13] = y;
    identityMatrix = false;
}

void TexEnv::SetPlacementComponent(int index, float value)
{
    identityMatrix = false;
    if (index >= 0 && index < 2)
        scale[index] = value;
    else if (index >= 2 && index < 4)
        offset[index - 2] = value;
    float* m = matrix.GetPtr();
    m[0] = scale[0];
    m[5] = scale[1];
    m[12] = offset[0];
    m[13] = offset[1];
}

void TexEnv::SetMatrix(const float values[16])
{
    std::memcpy(matrix.GetPtr(), values, sizeof(float) * 16);
    matrixProperty = -1;
    identityMatrix = false;
}

void TexEnv::FillDeviceRecord(uint8_t out[80]) const
{
    TextureBinding record;
    std::memset(&record, 0, sizeof(record));
    record.textureID = textureID != 0 ? textureID : GetDefaultTextureIDForSheets(declaredDimension);
    int dim = dimension;
    if (textureID == 0 && (dim == 0 || dim == 5))
        dim = 2;
    record.bias = bias;
    record.packed = ((uint32_t)dim & 0xF) | (((uint32_t)(texGen < 0 ? 0 : texGen) & 0xF) << 4) |
                    (identityMatrix ? 0x100u : 0u);
    std::memcpy(record.matrix, matrix.GetPtr(), sizeof(record.matrix));
    std::memcpy(out, &record, sizeof(record));
}

void TexEnv::FillDeviceRecord(FastPropertyName property, FastPropertyName stageMatrix, const PropertySheet* sheet,
                              uint8_t out[80]) const
{
    TexEnv env = *this;
    const PropertySheet& s = sheet ? *sheet : GetGlobalPropertySheet();
    if (stageMatrix != -1 || matrixProperty != -1)
    {
        float m[16];
        s.GetArrayValue(stageMatrix != -1 ? stageMatrix : matrixProperty, 16, m);
        std::memcpy(env.matrix.GetPtr(), m, sizeof(m));
        env.identityMatrix = false;
    }
    if (texelScale[0] != 1.0f || texelScale[1] != 1.0f)
    {
        float* m = env.matrix.GetPtr();
        for (int i : {0, 4, 8, 12})
            m[i] *= texelScale[0];
        for (int i : {1, 5, 9, 13})
            m[i] *= texelScale[1];
        env.identityMatrix = false;
    }
    env.FillDeviceRecord(out);
    std::memcpy(out + 12, &property, 4); // the property id travels in the pad word
}

// ------------------------------------------------------------------------------------------------ sheet

void PropertySheet::SetVectorComponent(FastPropertyName id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    Vector4f& v = m_Vectors[id];
    float* f = &v.x;
    f[component] = value;
    Changed();
}

void PropertySheet::SetArray(FastPropertyName id, int count, const float* values)
{
    if (count < 0)
        return;
    auto it = m_Arrays.find(id);
    if (it != m_Arrays.end() && (int)it->second.second >= count)
    {
        if (count)
            std::memcpy(&m_Buffer[it->second.first], values, sizeof(float) * (size_t)count);
        it->second.second = (uint32_t)count;
    }
    else
    {
        const uint32_t offset = (uint32_t)m_Buffer.size();
        m_Buffer.insert(m_Buffer.end(), values, values + count);
        m_Arrays[id] = std::make_pair(offset, (uint32_t)count);
    }
    Changed();
}

const float* PropertySheet::GetArray(FastPropertyName id, int* count) const
{
    auto it = m_Arrays.find(id);
    if (it == m_Arrays.end())
        return nullptr;
    if (count)
        *count = (int)it->second.second;
    return it->second.second ? &m_Buffer[it->second.first] : Identity().GetPtr();
}

const TexEnv* PropertySheet::FindTexEnv(FastPropertyName id) const
{
    auto it = m_Textures.find(id);
    return it == m_Textures.end() ? nullptr : &it->second;
}

TexEnv& PropertySheet::GetOrCreateTexEnv(FastPropertyName id)
{
    auto it = m_Textures.find(id);
    if (it == m_Textures.end())
    {
        TexEnv env;
        env.dimension = 0;
        env.declaredDimension = 5;
        it = m_Textures.emplace(id, env).first;
        LinkCompanions(id);
        Changed();
    }
    return it->second;
}

void PropertySheet::LinkCompanions(FastPropertyName id)
{
    const char* name = PropertyIdToName(id);
    const FastPropertyName st = PropertyNameToId((std::string(name) + "_ST").c_str());
    const FastPropertyName texel = PropertyNameToId((std::string(name) + "_TexelSize").c_str());
    if (!m_Vectors.count(st))
        m_Vectors[st] = Vector4f(1, 1, 0, 0);
    if (!m_Vectors.count(texel))
        m_Vectors[texel] = Vector4f(1, 1, 1, 1);
}

void PropertySheet::UpdateST(FastPropertyName id)
{
    const TexEnv& env = m_Textures[id];
    const FastPropertyName st = PropertyNameToId((std::string(PropertyIdToName(id)) + "_ST").c_str());
    m_Vectors[st] = Vector4f(env.scale[0] * env.texelScale[0], env.scale[1] * env.texelScale[1], env.offset[0],
                             env.offset[1]);
    Changed();
}

void PropertySheet::SetTexture(FastPropertyName id, const TextureInfo* texture)
{
    TexEnv& env = GetOrCreateTexEnv(id);
    const FastPropertyName texel = PropertyNameToId((std::string(PropertyIdToName(id)) + "_TexelSize").c_str());
    env.assignedID = texture ? texture->textureID : 0;
    env.textureID = env.assignedID;
    if (env.textureID == 0 && env.defaultTexture != -1 && this != &GetGlobalPropertySheet())
        if (const TexEnv* fallback = GetGlobalPropertySheet().FindTexEnv(env.defaultTexture))
            env.textureID = fallback->textureID;
    env.texelScale[0] = env.texelScale[1] = 1.0f;
    env.bias = 0.0f;
    if (texture)
    {
        env.dimension = texture->dimension;
        env.texelScale[0] = texture->uvScaleX;
        env.texelScale[1] = texture->uvScaleY;
        env.bias = texture->mipBias;
        m_Vectors[texel] = Vector4f(texture->texelSizeX, texture->texelSizeY, (float)texture->width,
                                    (float)texture->height);
        if (env.declaredDimension != 5 && env.declaredDimension != texture->dimension)
        {
            char message[256];
            snprintf(message, sizeof(message), "Error assigning %s texture to %s texture property: Dimensions must match",
                     TextureDimensionName(texture->dimension), TextureDimensionName(env.declaredDimension));
            ErrorString(message);
            snprintf(message, sizeof(message),
                     "Error assigning %s texture to %s texture property '%s': Dimensions must match",
                     TextureDimensionName(texture->dimension), TextureDimensionName(env.declaredDimension),
                     PropertyIdToName(id));
            ErrorString(message);
        }
    }
    else
    {
        env.dimension = 0;
        m_Vectors[texel] = Vector4f(1, 1, 1, 1);
    }
    UpdateST(id);
}

void PropertySheet::SetTextureWithPlacement(FastPropertyName id, const TextureInfo* texture, float scaleX,
                                            float scaleY, float offsetX, float offsetY)
{
    SetTexture(id, texture);
    TexEnv& env = m_Textures[id];
    env.SetOffset(offsetX, offsetY);
    env.SetScale(scaleX, scaleY);
    UpdateST(id);
}

void PropertySheet::SetTextureOffset(FastPropertyName id, float x, float y)
{
    GetOrCreateTexEnv(id).SetOffset(x, y);
    UpdateST(id);
}

void PropertySheet::SetTextureScale(FastPropertyName id, float x, float y)
{
    GetOrCreateTexEnv(id).SetScale(x, y);
    UpdateST(id);
}

float PropertySheet::GetFloatValue(FastPropertyName id, PropertySource* source) const
{
    PropertySource where = kPropertySourceDefault;
    float value = 0.0f;
    if (id == -1)
        where = kPropertySourceNoProperty;
    else
    {
        const PropertySheet& global = GetGlobalPropertySheet();
        for (const PropertySheet* s : {this, &global})
        {
            auto f = s->m_Floats.find(id);
            if (f != s->m_Floats.end())
            {
                value = f->second;
                where = s == this ? kPropertySourceSheet : kPropertySourceGlobal;
                break;
            }
            // A float read of a vector property takes its first component.
            auto v = s->m_Vectors.find(id);
            if (v != s->m_Vectors.end())
            {
                value = v->second.x;
                where = s == this ? kPropertySourceSheet : kPropertySourceGlobal;
                break;
            }
            if (s == &global)
                break;
        }
    }
    if (source)
        *source = where;
    return value;
}

Vector4f PropertySheet::GetVectorValue(FastPropertyName id, PropertySource* source) const
{
    PropertySource where = kPropertySourceDefault;
    Vector4f value(0, 0, 0, 0);
    if (id == -1)
        where = kPropertySourceNoProperty;
    else
    {
        const PropertySheet& global = GetGlobalPropertySheet();
        for (const PropertySheet* s : {this, &global})
        {
            auto v = s->m_Vectors.find(id);
            if (v != s->m_Vectors.end())
            {
                value = v->second;
                where = s == this ? kPropertySourceSheet : kPropertySourceGlobal;
                break;
            }
            auto f = s->m_Floats.find(id);
            if (f != s->m_Floats.end())
            {
                value = Vector4f(f->second, 0, 0, 0);
                where = s == this ? kPropertySourceSheet : kPropertySourceGlobal;
                break;
            }
            if (s == &global)
                break;
        }
    }
    if (source)
        *source = where;
    return value;
}

int PropertySheet::GetArrayValue(FastPropertyName id, int wanted, float out[16], PropertySource* source) const
{
    const int capped = wanted < 16 ? (wanted < 0 ? 0 : wanted) : 16;
    std::memcpy(out, Identity().GetPtr(), sizeof(float) * 16);
    PropertySource where = kPropertySourceDefault;
    int count = capped;
    if (id == -1)
        where = kPropertySourceNoProperty;
    else
    {
        const PropertySheet& global = GetGlobalPropertySheet();
        bool found = false;
        for (const PropertySheet* s : {this, &global})
        {
            int stored = 0;
            const float* values = s->GetArray(id, &stored);
            if (values && (wanted > 16 || stored >= wanted))
            {
                count = stored < wanted ? stored : wanted;
                std::memcpy(out, values, sizeof(float) * (size_t)(count < 16 ? count : 16));
                where = s == this ? kPropertySourceSheet : kPropertySourceGlobal;
                found = true;
                break;
            }
            if (values && s == &global)
            {
                count = wanted; // too short: the identity with the wanted count
                break;
            }
            if (s == &global)
                break;
        }
        if (!found)
            where = kPropertySourceDefault;
    }
    if (source)
        *source = where;
    return count;
}

TexEnv PropertySheet::GetTexEnvValue(FastPropertyName id, int dimension, PropertySource* source) const
{
    const PropertySheet& global = GetGlobalPropertySheet();
    auto usable = [dimension](const TexEnv* env) { return env && env->assignedID != 0 && DimensionMatches(*env, dimension); };
    const TexEnv* own = id != -1 ? FindTexEnv(id) : nullptr;
    if (usable(own))
    {
        if (source)
            *source = kPropertySourceSheet;
        return *own;
    }
    if (own && own->defaultTexture != -1)
    {
        const TexEnv* fallback = global.FindTexEnv(own->defaultTexture);
        if (usable(fallback))
        {
            if (source)
                *source = kPropertySourceGlobal;
            TexEnv env = *own;
            env.textureID = fallback->textureID;
            env.dimension = fallback->dimension;
            return env;
        }
    }
    const TexEnv* globalEnv = id != -1 && this != &global ? global.FindTexEnv(id) : nullptr;
    if (usable(globalEnv))
    {
        if (source)
            *source = kPropertySourceGlobal;
        TexEnv env = *globalEnv;
        // The sheet's own entry, though it holds no texture, still says how its property is sampled: a mip bias
        // set there goes with the texture the global sheet supplies.
        if (own && own->bias != 0.0f)
            env.bias = own->bias;
        return env;
    }
    if (source)
        *source = kPropertySourceDefault;
    // Environments that say how to sample but have no texture keep their placement and generation mode.
    TexEnv env = own ? *own : DefaultTexEnv(dimension);
    env.textureID = 0;
    env.declaredDimension = own ? (own->declaredDimension == 5 ? dimension : own->declaredDimension) : dimension;
    if (!own)
        env.dimension = dimension;
    return env;
}
