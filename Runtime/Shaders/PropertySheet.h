#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"

// What a shader pass knows of a texture property: the texture, how it is sampled and transformed.
struct TexEnv
{
    int32_t textureID = 0;
    int32_t dimension = 5; // 2 2D, 3 volume, 4 cube, 5 any
    float bias = 0.0f;
    int32_t texGen = -1;   // texture coordinate generation mode; -1 none given
    bool identityMatrix = true;
    Matrix4x4f matrix = Matrix4x4f::Identity();

    // The 80-byte record the graphics device takes for one texture: id, bias, a packed word (dimension in bits 0-3,
    // generation mode in bits 4-7, identity flag in bit 8) and the matrix.
    void FillDeviceRecord(uint8_t out[80]) const;
};

// The 80-byte texture binding record as the device reads it.
struct TextureBinding
{
    int32_t textureID;
    float bias;
    uint32_t packed;
    uint32_t pad;
    float matrix[16];

    int Dimension() const { return (int)(packed & 0xF); }
    int TexGen() const { return (int)((packed >> 4) & 0xF); }
    bool IsIdentity() const { return (packed & 0x100) != 0; }
};
static_assert(sizeof(TextureBinding) == 80, "texture binding record is 80 bytes");

// A process-wide counter: every sheet, and every change of one, gets a value no other sheet state had.
uint32_t NextPropertySheetVersion();

// Float, vector, matrix and texture values by property id. Lookups of missing ids give zero values.
class PropertySheet
{
public:
    void SetFloat(FastPropertyName id, float value)
    {
        m_Vectors[id] = Vector4f(value, 0, 0, 0);
        m_Floats.insert(id);
        m_Version = NextPropertySheetVersion();
    }
    void SetVector(FastPropertyName id, const Vector4f& value)
    {
        m_Vectors[id] = value;
        m_Floats.erase(id);
        m_Version = NextPropertySheetVersion();
    }
    void SetMatrix(FastPropertyName id, const Matrix4x4f& value)
    {
        m_Matrices[id] = value;
        m_Version = NextPropertySheetVersion();
    }
    void SetTexEnv(FastPropertyName id, const TexEnv& value)
    {
        m_Textures[id] = value;
        m_Version = NextPropertySheetVersion();
    }
    void AddColorProperty(FastPropertyName id) { m_Colors.insert(id); }
    bool IsColorProperty(FastPropertyName id) const { return m_Colors.count(id) != 0; }
    // Whether the id was set as a float (not as a vector, matrix or texture).
    bool HasFloat(FastPropertyName id) const { return m_Floats.count(id) != 0; }
    bool HasVector(FastPropertyName id) const { return m_Vectors.count(id) != 0; }
    bool HasProperty(FastPropertyName id) const
    {
        return m_Vectors.count(id) || m_Matrices.count(id) || m_Textures.count(id);
    }
    // Changes with every set: a holder of values computed from the sheet recomputes them when it differs.
    uint32_t GetVersion() const { return m_Version; }

    float GetFloatValue(FastPropertyName id) const;
    Vector4f GetVectorValue(FastPropertyName id) const;
    // At least 16 floats: a matrix, or a vector followed by zeros.
    void GetArrayValue(FastPropertyName id, float out[16]) const;
    TexEnv GetTexEnvValue(FastPropertyName id, int dimension) const;

private:
    std::map<FastPropertyName, Vector4f> m_Vectors;
    std::map<FastPropertyName, Matrix4x4f> m_Matrices;
    std::map<FastPropertyName, TexEnv> m_Textures;
    std::set<FastPropertyName> m_Floats;
    std::set<FastPropertyName> m_Colors;
    uint32_t m_Version = NextPropertySheetVersion();
};
