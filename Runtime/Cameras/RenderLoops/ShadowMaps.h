#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Camera;
struct ShadowCullData;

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

// ---- drawing ----

class RenderTexture;
class RenderLoopContext;
struct ActiveLight;
struct CullResults;
struct MinMaxAABB;

// The directional light's shadow map for the camera of the cull data: a temporary depth texture (the caller gives
// it back to the pool) and the world-to-shadow matrix of each cascade; null when nothing is shadowed (no receivers,
// no casters, no memory).
RenderTexture* RenderDirectionalShadowMap(ShadowCullData& data, const ActiveLight& light, const MinMaxAABB& receivers,
                                          Matrix4x4f outMatrices[kMaxShadowCascades]);
// The cascades' matrices, split distances and spheres for shaders that pick a cascade per pixel.
void SetCascadedShadowParams(const Matrix4x4f matrices[kMaxShadowCascades], const ShadowCullData& data);
// Before the opaque queue of a forward camera: the shadow map of its main directional light when that light casts
// hard or soft shadows and the quality level has them; it is bound for the receivers ("_ShadowMapTexture",
// "_World2Shadow", "_LightShadowData") with the shadow keywords set, and the camera's target and matrices are set up
// again. EndMainLightShadows puts the keywords back to "SHADOWS_OFF" and returns the texture.
RenderTexture* BeginMainLightShadows(RenderLoopContext& context, CullResults& cullResults);
void EndMainLightShadows(RenderTexture* texture);
