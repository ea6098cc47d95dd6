#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Cameras/ShadowCulling.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Camera;

// Light type codes of the shadow code: 0 spot, 1 directional, 2 point. Shadow kinds: 0 none, 1 hard, 2 soft.

// ---- device and quality checks ----

// Render textures, shader level 20, depth and cube render textures and non-power-of-two render textures.
bool SystemSupportsShadows();
// Never on a device flagged against soft shadows (the OpenGL ES 2.0 device); else quality "shadows" 2 or more with a
// shadow distance above 0.
bool ShouldUseSoftShadows();

// ---- shadow map size ----

struct ShadowMapSizeInput
{
    int lightType = 1;
    // The camera viewport in pixels and the light's screen rectangle as fractions of it.
    int cameraWidth = 0;
    int cameraHeight = 0;
    float rectWidth = 1.0f;
    float rectHeight = 1.0f;
    // 3 - the light's shadow resolution (0 highest .. 3 lowest).
    int resolutionShift = 0;
    float videoMemoryMB = 0.0f;
    int maxRenderTextureSize = 0;
    int maxCubeMapSize = 0;
    int cascadeCount = 1;
};
// The width and height of the light's shadow map before the memory budget.
void CalculateShadowMapSize(const ShadowMapSizeInput& in, int& width, int& height);
// Halves the size while the estimated bytes reach 30 % of the video memory left; false when it ends below 5 texels.
bool FitShadowMapToMemoryBudget(int& width, int& height, bool cube, float videoMemoryMB, int64_t usedBytes);

// ---- fading ----

// "_LightShadowData" = (1 - strength, far / d, 1 / fade length, -fade start / fade length) for the shadow distance
// d = min(far, quality distance), and the fade sphere's centre with 1 when the stable-fit cull sphere made it.
bool CalculateShadowFadeParams(const Camera& camera, float strength, Vector4f& lightShadowData,
                               Vector4f& fadeCenterAndType);

// ---- keywords ----

void InitShadowKeywords();
// "SHADOWS_OFF" on, every other shadow keyword off.
void ResetShadowKeywords();
void SetupShadowKeywords(int lightType, int shadowKind, bool screenSpace, bool softAllowed);

// ---- screen-space blur ----

// The blur radius scale for a window: (W / 640) x (H / 480), 1 below 1, at most 2.
float ShadowBlurScale(int windowWidth, int windowHeight);
// The eight offsets of the blur, in the unit disc.
extern const float kShadowBlurOffsets[8][2];

// ---- directional cascades ----

enum
{
    kMaxShadowCascades = 4
};

// Distance 0 = near, distance `count` = shadow distance; the inner ones from the fixed percentages of 2 and 4
// cascades.
void CalculateShadowSplitDistances(float nearPlane, float shadowDistance, int count, float distances[5],
                                   float percentages[5]);
// The split set-up every shadow map starts with: cascade count (1 on the OpenGL ES 2.0 device, for orthographic
// cameras and other light types), distances, percentages, the reset split spheres and the zeroed output matrices
// past the count.
void SetupShadowSplits(ShadowCullData& data, int lightType, bool orthographic, int rendererKind, int qualityCascades,
                       float nearPlane, Matrix4x4f outMatrices[kMaxShadowCascades]);

// Tiles of the packed cascade texture: 2 x 2 for four, one row of `count` otherwise.
void GetShadowCascadeTiles(int count, int& perRow, int& rows);

// One cascade's fitted light projection.
struct ShadowCascadeInfo
{
    bool enabled = false;
    Matrix4x4f lightMatrix = Matrix4x4f::Identity();
    Matrix4x4f view = Matrix4x4f::Identity();
    Matrix4x4f projection = Matrix4x4f::Identity();
    Matrix4x4f worldToShadow = Matrix4x4f::Identity();
    Vector3f sphereCenter = Vector3f(0, 0, 0);
    float sphereRadius = -1e9f;
    float splitNear = 0.0f;
    float splitFar = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
};

// The light-space box of a cascade: the basis (right, up, forward), the caster-and-receiver bounds that set its
// depth, and the lateral ranges (relative to the eye in front of those bounds).
struct ShadowCascadeFit
{
    Vector3f right = Vector3f(1, 0, 0);
    Vector3f up = Vector3f(0, 1, 0);
    Vector3f forward = Vector3f(0, 0, 1);
    Vector3f boundsMin = Vector3f(0, 0, 0);
    Vector3f boundsMax = Vector3f(0, 0, 0);
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int tileWidth = 1;
    int tileHeight = 1;
};
// The light's eye in front of the bounds (centre - forward x 1.2 r).
Vector3f ShadowCascadeEye(const ShadowCascadeFit& fit);
// The projection centre after snapping to whole texels along right and up (fmod, keeping the sign).
Vector3f SnapShadowCenter(const Vector3f& center, const Vector3f& right, const Vector3f& up, float width,
                          float height, int tileWidth, int tileHeight);
// Centre, snapping, eye, orthographic projection, view and world-to-shadow of a fitted cascade.
void FinishShadowCascade(const ShadowCascadeFit& fit, ShadowCascadeInfo& out);
// Stable fit: the bounding sphere of the camera-space slice between two distances along the view (the camera looking
// down -z of its own space, with the given vertical field of view and aspect); centre in camera space.
void CalculateSliceBoundingSphere(float fieldOfViewDegrees, float aspect, float sliceNear, float sliceFar,
                                  Vector3f& center, float& radius);
// T x world-to-shadow: the cascade's matrix moved into its tile of the packed texture.
Matrix4x4f ShadowCascadeTileMatrix(const Matrix4x4f& worldToShadow, int index, int perRow, int rows);
// The texture-space scale and bias: -1..1 to 0..1 on every axis.
Matrix4x4f ShadowTextureScaleBias();

// The scale k of the shadow distance that makes the corners of the stable-fit slice reach the shadow cull sphere
// (offset f forward, radius 1 - f, as fractions of the distance), for a view of that field of view and aspect.
float StableFitDistanceScale(float fieldOfViewDegrees, float aspect, float sphereOffset);

// ---- drawing ----

class BaseRenderer;
class Light;
class Material;
class RenderTexture;
class RenderLoopContext;
class Shader;
struct ActiveLight;
struct CullResults;
struct VisibleIndices;

// A culled renderer with at least one part to draw into the shadow map.
struct ShadowCaster
{
    BaseRenderer* renderer = nullptr;
    AABB bounds;
    uint32_t firstPart = 0;
    uint32_t endPart = 0;
    // Bit i: drawn into cascade i (for a point light, into the current cube face).
    uint32_t cascadeMask = 1;
};

// One material slot of a caster whose shader has a shadow-caster pass.
struct ShadowCasterPart
{
    int subMesh = 0;
    Shader* shader = nullptr;
    int subShader = 0;
    Material* material = nullptr;
};

// The light's shadow map for the camera of the cull data, given the bounds of everything that receives it: a
// temporary texture (the caller gives it back to the pool) and the world-to-shadow matrices (one per cascade for a
// directional light, the first only for the others; entries past the cascade count zeroed); null when nothing is
// shadowed (no receivers, no casters, no memory, no cube render textures for a point light). Spot and directional
// maps are depth textures; a point light's is a colour cube map of the distance to the light over its range.
RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& light, const MinMaxAABB& receivers,
                               Matrix4x4f outMatrices[kMaxShadowCascades]);
// The parts of the culled casters; the caster bounds grow by the casters inside the camera's frustum (directional
// lights) or by every caster.
void CollectShadowCasterParts(const ShadowCasterLight& light, ShadowCullData& data,
                              const VisibleIndices visible[kCullingGroupCount], MinMaxAABB& casterBounds,
                              std::vector<ShadowCaster>& casters, std::vector<ShadowCasterPart>& parts);
// Draws the casters whose mask has the cascade's bit with the device's view, projection and viewport: sorted by
// the material's caster state, then mesh, transform kind and near-first depth, batched while those stay the same.
void RenderShadowCasters(int cascade, const std::vector<ShadowCaster>& casters,
                         const std::vector<ShadowCasterPart>& parts, const ShadowCullData& data);
// The sort key of a caster: mesh key in bits 16-31, transform kind in 14-15, clip depth (0..1) x 16383 below.
uint32_t ShadowCasterPackedKey(int meshKey, int transformType, float clipDepth);
// A spot light's view: its unscaled world-to-local matrix looking down -z.
Matrix4x4f SpotShadowViewMatrix(const Matrix4x4f& worldToLocalNoScale);
// The view of cube face 0..5 (+x, -x, +y, -y, +z, -z) from the position.
Matrix4x4f CubeFaceViewMatrix(int face, const Vector3f& position);
// Each caster's cascade mask: all cascades, less those whose sphere it misses (stable fit) and, with several
// cascades, those whose caster volume it is outside.
void CullCastersPerCascade(std::vector<ShadowCaster>& casters, const ShadowCascadeInfo* cascades, int count,
                           const Quaternionf& lightRotation, const ShadowCullData& data, bool stableFit);
// The cascades' matrices, split distances and spheres for shaders that pick a cascade per pixel.
void SetCascadedShadowParams(const Matrix4x4f matrices[kMaxShadowCascades], const ShadowCullData& data);
// Binds a shadow map for the receivers drawn next: "_ShadowMapTexture", "_World2Shadow", the fade values
// ("_LightShadowData", with its fade terms 0 when asked), "_LightPositionRange" for a point light and the four
// half-texel offsets.
void SetupShadowReceiverParams(const Camera& camera, const Light& light, RenderTexture* texture,
                               const Matrix4x4f& worldToShadow, bool zeroFade);

// ---- screen-space blur ----

class Material;
// Replaces a collected screen shadow texture (a temporary, given back to the pool) by a blurred one of the screen's
// size: the rotated blur ("Hidden/Shadow-ScreenBlurRotated") at 0.8 of the radius when its shader is there and
// supported, else the plain one ("Hidden/Shadow-ScreenBlur"); without either the texture is returned as it is.
RenderTexture* BlurScreenShadowMap(RenderTexture* screenShadow, float farPlane, float softness, float softnessFade);
// The same with the two blur materials given (either may be null).
RenderTexture* BlurScreenShadowMapWith(RenderTexture* screenShadow, float farPlane, float softness,
                                       float softnessFade, Material* plain, Material* rotated);
