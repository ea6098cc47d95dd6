#pragma once
// Particles as camera-space quads: the per-draw setup (size limit on screen, axes, normal bending, texture sheet)
// and the four quad forms (billboard, stretched, horizontal and vertical), written straight into a vertex buffer of
// 52-byte vertices: position, normal, colour, texture coordinate and a tangent slot holding the next sheet frame's
// coordinate and the blend towards it.

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

struct ParticleArrays;

enum ParticleRenderMode
{
    kParticleBillboard = 0,
    kParticleStretched = 1,
    kParticleHorizontal = 2,
    kParticleVertical = 3,
    kParticleMesh = 4
};

struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    float tangent[4];
};
static_assert(sizeof(ParticleQuadVertex) == 52, "particle quad vertices are 52 bytes");

// The channels of a quad vertex: position, normal, colour, first texture coordinate, tangent.
const uint32_t kParticleQuadChannels = 0x2F;
// Particles per lock of the dynamic vertex buffer (4 vertices each, within the shared quad index buffer).
const int kMaxParticlesPerChunk = 5333;

// What a quad needs of the renderer's settings.
struct ParticleQuadSettings
{
    int renderMode = kParticleBillboard;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float normalDirection = 1.0f;
};

// What a quad needs of the camera.
struct ParticleCameraData
{
    float nearPlaneWidth = 1.0f; // world width of the pixel rectangle at the near plane
    float nearClip = 0.3f;
    bool orthographic = false;
    Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
};

struct ParticleRenderSetup
{
    Matrix4x4f view = Matrix4x4f::Identity();
    Vector3f cameraVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    int tilesX = 1, tilesY = 1;
    float maxSizeSlope = 0.0f, maxSizeOffset = 0.0f;
    float tileCount = 1.0f;
    float tileWidth = 1.0f, tileHeight = 1.0f;
    Vector3f axisR = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f axisU = Vector3f(0.0f, 0.0f, 0.0f);
    bool hasSheetFrames = false;
    float normalBend = 0.0f;
    Vector3f normalBase = Vector3f(0.0f, 0.0f, 0.0f);
};

// Fills the setup for one draw; particleToView gets V x P and viewToWorld the affine inverse of V.
void BuildParticleRenderSetup(const ParticleQuadSettings& settings, const ParticleCameraData& camera,
                              const Matrix4x4f& view, const Matrix4x4f& particleToWorld, int tilesX, int tilesY,
                              bool hasSheetFrames, ParticleRenderSetup& setup, Matrix4x4f& particleToView,
                              Matrix4x4f& viewToWorld);

// Writes 4 x (end - first) vertices for particles [first, end) in the setup's quad form.
void FillParticleQuads(const ParticleQuadSettings& settings, const ParticleRenderSetup& setup,
                       const ParticleArrays& particles, const ColorRGBA32* colors, const float* sizes,
                       const float* frames, size_t first, size_t end, const Matrix4x4f& particleToView,
                       const Matrix4x4f& viewToWorld, ParticleQuadVertex* out);
