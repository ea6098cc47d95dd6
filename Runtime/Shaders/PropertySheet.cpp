#include "Runtime/Shaders/PropertySheet.h"

#include <atomic>
#include <cstring>

uint32_t NextPropertySheetVersion()
{
    static std::atomic<uint32_t> counter{0};
    return ++counter;
}

void TexEnv::FillDeviceRecord(uint8_t out[80]) const
{
    TextureBinding record;
    std::memset(&record, 0, sizeof(record));
    record.textureID = textureID;
    record.bias = bias;
    record.packed = ((uint32_t)dimension & 0xF) | (((uint32_t)(texGen < 0 ? 0 : texGen) & 0xF) << 4) |
                    (identityMatrix ? 0x100u : 0u);
    std::memcpy(record.matrix, matrix.GetPtr(), sizeof(record.matrix));
    std::memcpy(out, &record, sizeof(record));
}

float PropertySheet::GetFloatValue(FastPropertyName id) const
{
    auto it = m_Vectors.find(id);
    return it == m_Vectors.end() ? 0.0f : it->second.x;
}

Vector4f PropertySheet::GetVectorValue(FastPropertyName id) const
{
    auto it = m_Vectors.find(id);
    return it == m_Vectors.end() ? Vector4f() : it->second;
}

void PropertySheet::GetArrayValue(FastPropertyName id, float out[16]) const
{
    std::memset(out, 0, 16 * sizeof(float));
    auto m = m_Matrices.find(id);
    if (m != m_Matrices.end())
    {
        std::memcpy(out, m->second.GetPtr(), 16 * sizeof(float));
        return;
    }
    const Vector4f v = GetVectorValue(id);
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = v.w;
}

TexEnv PropertySheet::GetTexEnvValue(FastPropertyName id, int dimension) const
{
    auto it = m_Textures.find(id);
    TexEnv env = it == m_Textures.end() ? TexEnv() : it->second;
    if (it == m_Textures.end())
        env.dimension = dimension;
    return env;
}
