#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Cameras/CullResults.h"
#include "Runtime/Cameras/RenderLoops/ImageFilters.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class DrawBatchCollector;
class Material;
class RenderTexture;
class Shader;
struct ActiveLights;

// Render queues up to this value draw in the opaque phase, above it in the transparent phase.
enum
{
    kQueueIndexMin = 0,
    kGeometryQueueIndexMax = 2500,
    kQueueIndexMax = 5000,
    kMaxRenderLoopTemporaries = 8
};

// Rendering paths of a camera.
enum RenderingPath
{
    kRenderPathVertex = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2
};

// One material slot of one visible renderer, as the render loops draw it.
struct RenderQueueEntry
{
    Material* material = nullptr;
    int16_t queueIndex = 0;
    int16_t subsetIndex = 0;
    // The replacement shader's sub-shader, -1 to draw with the material's own shader.
    int16_t subShaderIndex = -1;
    int16_t materialIndex = 0;
    int16_t lightmapIndex = 255;
    int32_t staticBatchKey = 0;
    float sortDistance = 0.0f;
    float viewDepth = 0.0f;
    const VisibleNode* node = nullptr;
    Shader* shader = nullptr;
    int16_t sortingLayer = 0;
    int16_t sortingOrder = 0;
};

typedef std::vector<RenderQueueEntry> RenderQueue;

// A camera's working state for one render: its snapshot, the two queues and the temporaries the loops took.
class RenderLoopContext
{
public:
    explicit RenderLoopContext(Camera* camera) : m_Camera(camera) {}
    ~RenderLoopContext();
    RenderLoopContext(const RenderLoopContext&) = delete;
    RenderLoopContext& operator=(const RenderLoopContext&) = delete;

    // Takes the camera's matrices, rectangle and position and empties both queues.
    void SetupForCamera(int callerFlag, bool replacement);
    // Keeps a temporary render texture to give back after the render; false when the table is full.
    bool RegisterTemporary(RenderTexture* texture);
    void ReleaseTemporaries();

    Camera* m_Camera;
    CullResults* m_CullResults = nullptr;
    ShadowCullData* m_ShadowCullData = nullptr;
    Matrix4x4f m_WorldToCamera = Matrix4x4f::Identity();
    Rectf m_RenderRect;
    Vector3f m_CameraPosition = Vector3f(0, 0, 0);
    bool m_SortOrthographic = false;
    int m_CallerFlag = 0;
    bool m_Replacement = false;
    int m_FirstQueue = 0;
    int m_EndQueue = 0;
    RenderQueue m_OpaqueQueue;
    RenderQueue m_TransparentQueue;
    ImageFilters m_ImageFilters;
    RenderTexture* m_Temporaries[kMaxRenderLoopTemporaries] = {};
    int m_TemporaryCount = 0;
    // The camera's depth and depth-normals textures of the current render (temporaries, released after it).
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
};

// Turns a camera's visible nodes into its opaque and transparent queues and runs the loop of the rendering path on
// each, with the skybox in between.
void RenderLoopDispatch(RenderLoopContext& context, int renderingPath, CullResults& cullResults, int callerFlag);
// Fills the queues from the visible nodes (the first part of the dispatch; exposed for the loops' tests).
void BuildRenderQueues(RenderLoopContext& context, CullResults& cullResults);

// The forward loop: a base pass per object with the main light and one additive pass per further pixel light.
void RenderForwardQueue(RenderLoopContext& context, RenderQueue& queue, bool opaque, bool fromPrePass,
                        RenderTexture* prePassShadowTexture, const ActiveLights* lights, bool linearOutput,
                        bool clearFirst);
// The light pre-pass: sorts the opaque queue, draws the objects with pre-pass passes (normals and depth, the lights
// into a light buffer, the objects lit by it) and appends the others to forwardQueue; answers the light buffer
// (released with the render's temporaries).
RenderTexture* RenderPrePassQueue(RenderLoopContext& context, RenderQueue& queue, RenderQueue& forwardQueue,
                                  const ActiveLights* lights, bool hdr);
// The stencil bits of layers some light leaves out: bits[layer] is 3, 2, 1, 0 for the first four such layers and -1
// for all others; count is the number of such layers; the answer is their mask. Lights of culling mask 0 count not.
class Light;
uint32_t BuildLayerStencilMap(const std::vector<const Light*>& lights, int bits[32], int& count);
// The built-in mesh a point light's volume is drawn with, by its screen rectangle (viewport units).
const char* PointLightVolumeName(const Rectf& screenRect);

// The vertex-lit loop: the vertex-lit sub-shader's passes, lit per vertex.
void RenderVertexLitQueue(RenderLoopContext& context, RenderQueue& queue, bool opaque, const ActiveLights* lights,
                          bool linearOutput, bool clearFirst);

// Draws the visible nodes with a replacement shader chosen per material by the tag (every material when empty).
void RenderWithReplacement(const std::vector<VisibleNode>& nodes, Shader* shader, const char* tag);
// Hands the matrix and transform type to the device.
void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);

// The camera's sky (its enabled skybox component's material, else the render settings' one) around it, just
// inside its far plane; only for cameras that clear to the skybox. A shader of six passes draws face i with pass i;
// any other draws every face per pass.
void RenderCameraSkybox(Camera& camera);
Material* GetCameraSkyboxMaterial(const Camera& camera);
// The sky's projection (the camera's with a near plane of 0.01 x its own and depth pinned just inside the far
// plane) and view (the camera's rotation, scaled to put the faces at 10 x the far distance).
Matrix4x4f CalculateSkyboxProjection(const Camera& camera);
Matrix4x4f CalculateSkyboxView(const Camera& camera);

// Renders the depth textures the camera's depth-texture mode asks for ("_CameraDepthTexture" with
// "Hidden/Camera-DepthTexture", "_CameraDepthNormalsTexture" with "Hidden/Camera-DepthNormalTexture") and publishes
// them as global textures; a missing shader or format skips its texture.
void UpdateCameraDepthTextures(RenderLoopContext& context, CullResults& cullResults);
void ReleaseCameraDepthTextures(RenderLoopContext& context);
// The built-in shader of that name (the script mapper's, else the built-in resource of that file name, else a loaded
// shader of that name); null when none.
Shader* FindCameraDepthShader(const char* shaderName, const char* resourceName);
// A loaded object of the class with that name, or null.
class Object;
Object* FindLoadedObjectNamed(int classID, const std::string& name);

// Gives cameras their render-loop contexts and dispatch (once; later calls do nothing).
void InstallRenderLoops();

// Draws the camera's skybox between the opaque and transparent queues (installed by the render settings).
typedef void (*RenderLoopSkyboxHook)(Camera& camera);
void SetRenderLoopSkyboxHook(RenderLoopSkyboxHook hook);
RenderLoopSkyboxHook GetRenderLoopSkyboxHook();


// Calls the render manager's render-queue callbacks as a loop walks its sorted passes: those up to each new queue
// before it draws, the rest of the context's queue range at the end (none while rendering with replacement).
class RenderQueueCallbackCursor
{
public:
    explicit RenderQueueCallbackCursor(const RenderLoopContext& context);
    // A pass of this queue is next: flushes the batch and calls the callbacks not above it when the queue is new.
    void Reach(int queue, DrawBatchCollector& batch);
    // After the last pass: the callbacks left in the range.
    void Finish(DrawBatchCollector& batch);

private:
    void CallUpTo(int queue, bool inclusive);

    const RenderLoopContext& m_Context;
    int m_Current;
    int m_NextCallbackQueue;
    bool m_Enabled;
};

// Lightmap keywords, textures and tiling-offset for a renderer's lightmap index; false (lightmaps off) when the
// index names no lightmap.
bool SetupLightmaps(int lightmapIndex, const float tilingOffset[4], bool setTextureMatrix);
