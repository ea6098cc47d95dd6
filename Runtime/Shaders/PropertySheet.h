#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"

class PropertySheet;

// What a texture assignment needs to know of a texture (the textures module fills it from its texture object).
struct TextureInfo
{
    int32_t textureID = 0;
    int32_t dimension = 2;
    int32_t width = 1, height = 1;         // the sizes the device uses
    float texelSizeX = 1.0f, texelSizeY = 1.0f; // 1 / width, 1 / height
    float uvScaleX = 1.0f, uvScaleY = 1.0f;
    float mipBias = 0.0f;
};

// The name of a texture dimension code ("NONE", "1D", "2D", "3D", "cubemap", "any").
const char* TextureDimensionName(int dimension);

// The device's default texture of a dimension, supplied by the textures module (0 while none is installed).
typedef int (*DefaultTextureIDFunction)(int dimension);
void SetDefaultTextureIDFunction(DefaultTextureIDFunction function);
int GetDefaultTextureIDForSheets(int dimension);

// What a shader pass knows of a texture property: the texture, how it is sampled, placed and transformed.
struct TexEnv
{
    int32_t textureID = 0;           // effective: the assigned texture, else the default texture's
    int32_t assignedID = 0;
    int32_t dimension = 5;           // of the texture last assigned: 2 2D, 3 volume, 4 cube, 5 any
    int32_t declaredDimension = 5;   // of the property in the shader source
    float bias = 0.0f;               // mip bias
    int32_t texGen = 0;              // texture coordinate generation mode, 0 none
    bool identityMatrix = true;
    Matrix4x4f matrix = Matrix4x4f::Identity();
    FastPropertyName matrixProperty = -1; // the matrix is read from this property when set
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    float texelScale[2] = {1.0f, 1.0f};
    FastPropertyName defaultTexture = -1; // a texture of the global sheet ("white" ...)

    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetPlacementComponent(int index, float value);
    void SetMatrix(const float values[16]);

    // The 80-byte record the graphics device takes for one texture: id, bias, a packed word (dimension in bits 0-3,
    // generation mode in bits 4-7, identity flag in bit 8) and the matrix. A texture id of 0 becomes the device's
    // default texture of the declared dimension.
    void FillDeviceRecord(uint8_t out[80]) const;
    // The same for a texture property of a sheet: the matrix comes from the stage's matrix property (-1: none) or
    // the environment's own, scaled by the texel scale.
    void FillDeviceRecord(FastPropertyName property, FastPropertyName stageMatrix, const PropertySheet* sheet,
                          uint8_t out[80]) const;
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

// Where a lookup found its value.
enum PropertySource
{
    kPropertySourceSheet = 0,
    kPropertySourceGlobal = 1,
    kPropertySourceBuiltin = 2,
    kPropertySourceNoProperty = 3,
    kPropertySourceDefault = 4,
};

// Float, vector, array (matrix), texture values by property id. Lookups of ids the sheet lacks fall back to the
// global sheet, then to defaults (0, the identity matrix, the default texture of the dimension).
class PropertySheet
{
public:
    PropertySheet() = default;
    PropertySheet(const PropertySheet& other) = default;
    PropertySheet& operator=(const PropertySheet& other) = default;

    void SetFloat(FastPropertyName id, float value)
    {
        m_Floats[id] = value;
        Changed();
    }
    // Returns whether the vector was new.
    bool SetVector(FastPropertyName id, const Vector4f& value)
    {
        const bool inserted = m_Vectors.find(id) == m_Vectors.end();
        m_Vectors[id] = value;
        Changed();
        return inserted;
    }
    void SetVectorComponent(FastPropertyName id, int component, float value);
    void SetArray(FastPropertyName id, int count, const float* values);
    void SetMatrix(FastPropertyName id, const Matrix4x4f& value) { SetArray(id, 16, value.GetPtr()); }
    void SetTexEnv(FastPropertyName id, const TexEnv& value)
    {
        m_Textures[id] = value;
        Changed();
    }
    // Assigns a texture (null: none) with its "_ST" and "_TexelSize" companions; a dimension that differs from the
    // declared one is reported and the assignment stays.
    void SetTexture(FastPropertyName id, const TextureInfo* texture);
    void SetTextureWithPlacement(FastPropertyName id, const TextureInfo* texture, float scaleX, float scaleY,
                                 float offsetX, float offsetY);
    void SetTextureOffset(FastPropertyName id, float x, float y);
    void SetTextureScale(FastPropertyName id, float x, float y);
    void AddColorProperty(FastPropertyName id) { m_Colors.insert(id); }

    bool IsColorProperty(FastPropertyName id) const { return m_Colors.count(id) != 0; }
    bool HasFloat(FastPropertyName id) const { return m_Floats.count(id) != 0; }
    bool HasVector(FastPropertyName id) const { return m_Vectors.count(id) != 0; }
    bool HasProperty(FastPropertyName id) const
    {
        return m_Floats.count(id) || m_Vectors.count(id) || m_Arrays.count(id) || m_Textures.count(id);
    }
    const TexEnv* FindTexEnv(FastPropertyName id) const;
    TexEnv& GetOrCreateTexEnv(FastPropertyName id);
    // The stored floats of an array and their count, or null.
    const float* GetArray(FastPropertyName id, int* count) const;
    const std::map<FastPropertyName, float>& GetFloats() const { return m_Floats; }
    const std::map<FastPropertyName, Vector4f>& GetVectors() const { return m_Vectors; }
    const std::map<FastPropertyName, TexEnv>& GetTexEnvs() const { return m_Textures; }
    // Changes with every set: a holder of values computed from the sheet recomputes them when it differs.
    uint32_t GetVersion() const { return m_Version; }

    // Lookups with fallback (the global sheet, then defaults).
    float GetFloatValue(FastPropertyName id, PropertySource* source = nullptr) const;
    Vector4f GetVectorValue(FastPropertyName id, PropertySource* source = nullptr) const;
    // Up to 16 floats into out; returns the count to use.
    int GetArrayValue(FastPropertyName id, int wanted, float out[16], PropertySource* source = nullptr) const;
    // At least 16 floats: a matrix, or the identity.
    void GetArrayValue(FastPropertyName id, float out[16]) const { GetArrayValue(id, 16, out); }
    TexEnv GetTexEnvValue(FastPropertyName id, int dimension, PropertySource* source = nullptr) const;

private:
    void Changed() { m_Version = NextPropertySheetVersion(); }
    void LinkCompanions(FastPropertyName id);
    void UpdateST(FastPropertyName id);

    std::map<FastPropertyName, float> m_Floats;
    std::map<FastPropertyName, Vector4f> m_Vectors;
    std::map<FastPropertyName, std::pair<uint32_t, uint32_t>> m_Arrays; // offset, count into the buffer
    std::vector<float> m_Buffer;
    std::map<FastPropertyName, TexEnv> m_Textures;
    std::set<FastPropertyName> m_Colors;
    uint32_t m_Version = NextPropertySheetVersion();
};

// Values set globally; lookups of every sheet fall back to it.
PropertySheet& GetGlobalPropertySheet();
