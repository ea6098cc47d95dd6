#pragma once

#include <cstdint>

// Shader properties are addressed by a 32-bit id obtained once from their name. Ordinary names get the next value
// of a process-wide counter (0 to 0x3FFFFFFF); the names whose values the graphics device supplies itself carry a
// kind tag in the two top bits and their index in a fixed list, so the device's value arrays are indexed directly.
typedef int32_t FastPropertyName;

enum BuiltinPropertyKind : uint32_t
{
    kPropertyKindMask = 0xC0000000u,
    kPropertyIndexMask = 0x3FFFFFFFu,
    kBuiltinVectorTag = 0x40000000u,
    kBuiltinMatrixTag = 0x80000000u,
    kBuiltinTextureTag = 0xC0000000u,
};

enum
{
    kBuiltinVectorCount = 118,
    kBuiltinMatrixCount = 15,
    kBuiltinTextureCount = 14,
    kPerObjectMatrixCount = 15,
};

// Indices of the built-in vectors the graphics device writes.
enum BuiltinVectorIndex
{
    kVecLightColor0 = 0,
    kVecLightPosition0 = 8,
    kVecSpotDirection0 = 16,
    kVecLightAtten0 = 24,
    kVecLightModelAmbient = 32,
    kVecFFColor = 101,
    kVecTextureEnvColor0 = 102,
    kVecFrontMaterialEmission = 110,
    kVecFrontMaterialAmbient = 111,
    kVecFrontMaterialDiffuse = 112,
    kVecFrontMaterialSpecular = 113,
    kVecFrontMaterialShininess = 114,
    kVecAlphaTestReference = 115,
    kVecFogColor = 116,
    kVecFogParams = 117,
};

enum BuiltinMatrixIndex
{
    kMatView = 0,
    kMatProjection = 1,
    kMatViewProjection = 2,
};

// Per-object matrices (locations kept per program, never property ids), in this order.
enum PerObjectMatrixIndex
{
    kObjMatrixMVP = 0,
    kObjMatrixModelView = 1,
    kObjMatrixObject2World = 2,
    kObjMatrixWorld2Object = 3,
    kObjMatrixTransposeModelView = 4,
    kObjMatrixInvTransModelView = 5,
    kObjMatrixTexture0 = 6,
    kObjMatrixNormal = 14,
};

// Registers the name on first use; never fails.
FastPropertyName PropertyNameToId(const char* name);
// "<noninit>" for -1 and for an ordinary id that no name has.
const char* PropertyIdToName(FastPropertyName id);
// CRC-32 of the name's bytes, low 28 bits.
uint32_t PropertyNameHash(const char* name);
// The id of a registered name with that hash (the last in name order wins), or -1.
FastPropertyName PropertyIdFromNameHash(uint32_t hash);
// Frees the table and the built-in lists; the ordinary-id counter keeps its value.
void ClearPropertyNames();

inline bool IsBuiltinPropertyId(FastPropertyName id)
{
    return (uint32_t)id >= kBuiltinVectorTag;
}

// The fixed name lists (index = position).
const char* GetBuiltinVectorName(int index);
const char* GetBuiltinMatrixName(int index);
const char* GetBuiltinTextureName(int index);
const char* GetPerObjectMatrixName(int index);
// Index of a per-object matrix name, or -1.
int FindPerObjectMatrix(const char* name);
// "vexil_Scale".
extern const char* const kPerObjectVectorName;
