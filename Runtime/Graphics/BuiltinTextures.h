#pragma once

#include <cstdint>

class Texture2D;

// The small textures the engine makes in code once (plain colours, a flat normal map, a grey ramp, a light
// falloff, a halo, a random-rotation pattern and the neutral grey texture of each dimension).
void InitializeBuiltinTextures();
// Forgets the stored textures (the objects stay; tests that recreate the object system call it).
void ResetBuiltinTexturesForTests();

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetLightFalloffTexture();
Texture2D* GetHaloTexture();
int GetBlackTextureID();
// The neutral grey texture's id for a texture dimension code 0-5 (0 for none: dimensions 0 and 1, and 3 without
// 3D textures); dimension 5 (any) is the 2D one.
int GetDefaultTextureID(int dimension);
// The texture id shown under a built-in texture name ("white", "black", ... in the built-in name order); 0 when
// none.
int GetBuiltinTextureID(int entry);
// The instance id of the texture behind a built-in entry; 0 when none.
int GetBuiltinTextureInstanceID(int entry);

typedef void (*BuiltinFill2D)(uint8_t* pixel, int x, int y, int width, int height);
typedef void (*BuiltinFillCube)(uint8_t* pixel, float x, float y, float z);
Texture2D* CreateBuiltinTexture2D(int width, int height, int format, BuiltinFill2D fill, bool mipMaps);
class Cubemap;
Cubemap* CreateBuiltinCubemap(int size, int format, BuiltinFillCube fill);
typedef void (*BuiltinFill3D)(uint8_t* voxel, int x, int y, int z, int width, int height, int depth);
class Texture3D;
// Only on devices with volume textures; the object lives for the process (the class is not registered).
Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, int format, BuiltinFill3D fill);

// Pixel rules of the generated textures (also used by tests).
uint8_t HaloPixel(int x, int y, int width, int height);
uint8_t LightFalloffPixel(int x);
// The next random-rotation pixel (advances the pattern's generator).
void NextRandomRotationPixel(uint8_t rgba[4]);
void ResetRandomRotationGenerator();
// The light attenuation curve at a normalised squared distance: 1 / (1 + 25 x), faded to 0 over the last 36 %.
float LightAttenuationCurve(float distance);
