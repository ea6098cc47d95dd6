#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertyOverrideList.h"
#include "Runtime/Shaders/PropertySheet.h"

class VBO;
class DynamicVBO;
class PropertySheet;
class GpuSkinningInfo;
struct SkinJob;
struct DeviceSkinJobList;
struct DeviceBatchState;
struct SpriteGeometry;
struct VertexBufferData;
struct ShaderLab_TextureStage;

// The values of the built-in shader parameters, indexed like the built-in name lists.
struct BuiltinParamValues
{
    Vector4f vectors[kBuiltinVectorCount];
    Matrix4x4f matrices[kBuiltinMatrixCount];
    Vector4f scale; // "vexil_Scale"

    BuiltinParamValues();
    void SetVector(int index, const Vector4f& v) { vectors[index] = v; }
    const Vector4f& GetVector(int index) const { return vectors[index]; }
    void SetMatrix(int index, const Matrix4x4f& m) { matrices[index] = m; }
    const Matrix4x4f& GetMatrix(int index) const { return matrices[index]; }
};

// A fixed-function texture stage of a pass: its texture property, its two combiner words and its constant colour
// (four literal components, four float properties, or one vector property).
struct TextureStageDesc
{
    FastPropertyName texture = -1;
    uint32_t colorCombiner = 0x1010000u;
    uint32_t alphaCombiner = 0x1050004u;
    float constant[4] = {0, 0, 0, 0};
    FastPropertyName constantProps[4] = {-1, -1, -1, -1};
    FastPropertyName constantVector = -1;
};

struct TextureCombinersHandle
{
    int count = 0;
    const TextureStageDesc* stages = nullptr;
};

// The graphics device front. This base device is the null device: always ready, every drawing operation does
// nothing, every creation hands out an object. The OpenGL ES 2.0 device derives from it.
class GfxDevice
{
public:
    GfxDevice();
    virtual ~GfxDevice();

    // --- state
    virtual void InvalidateState();
    virtual void Clear(uint32_t flags, const float color[4], float depth, int stencil) {}
    // Flips the projection vertically while rendering into a render texture. Render textures and the screen share
    // one orientation on OpenGL ES, so nothing is flipped and the flag reads false.
    virtual void SetInvertProjectionMatrix(bool enable) {}
    virtual bool GetInvertProjectionMatrix() const { return false; }
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state);
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state);
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state);
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) {}
    virtual void SetRasterState(const DeviceRasterState* state) {}
    virtual void SetDepthState(const DeviceDepthState* state) {}
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) {}
    // Linear-to-sRGB conversion of written colour: not available here, so ignored and read as false.
    virtual void SetSRGBWrite(bool enable) {}
    virtual bool GetSRGBWrite() const { return false; }
    virtual void SetUserBackfaceMode(bool enable) {}
    // The drawing-mode switch that full-screen passes save, turn off and restore; ignored and read as false.
    virtual void SetAlternateDrawMode(bool enable) {}
    virtual bool GetAlternateDrawMode() const { return false; }

    // --- matrices
    // Bits 0-1 of the type are the normalization mode, bit 2 the winding flip.
    void SetWorldMatrixAndType(const float matrix[16], int type);
    virtual void SetWorldMatrix(const float matrix[16]);
    virtual void SetViewMatrix(const float matrix[16]);
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix);
    virtual void GetWorldViewMatrix(Matrix4x4f& matrix);
    virtual const float* GetWorldMatrix() const { return m_World.GetPtr(); }
    virtual const float* GetViewMatrix() const { return m_BuiltinParams.GetMatrix(kMatView).GetPtr(); }
    virtual const float* GetProjectionMatrix() const { return m_BuiltinParams.GetMatrix(kMatProjection).GetPtr(); }
    virtual const float* GetDeviceProjectionMatrix() const { return GetProjectionMatrix(); }
    void SetInverseScale(float invScale);
    // A renderer's property overrides for the next draw: applied over the pass's values while its program is bound,
    // then forgotten (after every draw, applied or not). The copy's storage grows and is kept.
    void SetMaterialProperties(const PropertyOverrideList& overrides) { m_PendingOverrides = overrides; }
    const PropertyOverrideList& GetPendingMaterialProperties() const { return m_PendingOverrides; }
    void ClearPendingMaterialProperties() { m_PendingOverrides.Clear(); }
    virtual void SetNormalizationBackface(int mode, bool backface) {}

    // --- fixed function
    virtual void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) {}
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess)
    {
    }
    virtual void SetColor(const float color[4]) {}
    virtual void SetViewport(int x, int y, int width, int height);
    virtual void GetViewport(int* rect) const;
    virtual void SetScissorRect(int x, int y, int width, int height);
    virtual void DisableScissor() { m_ScissorOn = false; }
    virtual bool IsScissorEnabled() const { return m_ScissorOn; }
    virtual void GetScissorRect(int* rect) const;

    virtual TextureCombinersHandle* CreateTextureCombiners(int count, const TextureStageDesc* stages,
                                                           const PropertySheet* props, bool hasVertexColor,
                                                           bool specular);
    virtual int DeleteTextureCombiners(TextureCombinersHandle*& combiners);
    virtual void SetTextureCombiners(TextureCombinersHandle* combiners, const PropertySheet* props) {}
    virtual void SetTexture(int shaderKind, int unit, int samplerUnit, int textureID, int dimension, float bias) {}
    virtual void SetTextureParams(int textureID, int dimension, int filter, int wrap, int anisoLevel,
                                  bool hasMipMaps)
    {
    }
    virtual void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) {}

    // --- programs
    // Creates a program by the text's kind; null for kinds this device cannot run (the errors go to the output).
    GpuProgram* CreateGpuProgram(const std::string& source, GpuProgramCreationOutput& output);
    // 1 when a program can be made from the text on this device, else 0 (a device of kind 4 takes every text).
    int IsGpuProgramTextUsable(const std::string& source) const;
    // Binds the programs of a pass from the main thread; a device that renders on its own path refuses.
    virtual void SetShadersMainThread(GpuProgram* vertex, GpuProgram* fragment, const PropertySheet* props) {}
    virtual bool IsShaderActive(int kind) const { return false; }
    virtual void DestroySubProgram(GpuProgram* program) { VEXIL_DELETE(program, kMemGfxDevice); }

    // --- lights and fog
    virtual void DisableLights(int startLight) {}
    virtual void SetLight(int light, const GfxVertexLight& data) {}
    virtual void SetAmbient(const float color[4]) {}
    virtual void EnableFog(const GfxFogParams& fog)
    {
        NoteStateChange();
        m_FogParams = fog;
    }
    virtual void DisableFog();
    const GfxFogParams& GetFogParams() const { return m_FogParams; }

    // --- vertex buffers
    virtual VBO* CreateVBO() { return nullptr; }
    virtual void DeleteVBO(VBO* vbo);
    virtual DynamicVBO* GetDynamicVBO() { return nullptr; }

    // --- skinning on the GPU: none here, so meshes are skinned on the CPU
    virtual GpuSkinningInfo* CreateGpuSkinningInfo() { return nullptr; }
    virtual void DeleteGpuSkinningInfo(GpuSkinningInfo* info) {}
    virtual void SkinOnGpu(GpuSkinningInfo* info, VBO* destination, bool lastThisFrame) {}
    virtual void UpdateSkinSourceData(GpuSkinningInfo* info, const void* vertices, const void* boneWeights,
                                      bool dirty)
    {
    }
    virtual void UpdateSkinBonePoses(GpuSkinningInfo* info, int boneCount, const Matrix4x4f* poses) {}

    // --- skinning on the CPU, one frame's jobs on the job scheduler's workers
    // Opens the frame's job list with room for jobCount jobs (more may follow).
    void BeginSkinning(int jobCount);
    // Copies the job into the list and queues it. With a vertex buffer, the copy writes into that buffer's mapped
    // stream 0; without one, where the job's outVertices points. When the buffer cannot be mapped, the job's memory
    // block is freed, nothing is queued and the answer is false.
    bool SkinMesh(const SkinJob& job, VBO* vertexBuffer);
    // Waits for every queued job, unmaps the buffers and frees the jobs' memory blocks.
    void EndSkinning();

    // --- batching: several meshes drawn with one call
    // Static batches draw sub-meshes of one combined buffer from the device's shared index buffer.
    bool BeginStaticBatching(const ShaderChannelBindings& channels, int topology);
    // Appends indexCount indices starting firstIndexByte bytes into indexData; returns the batch's mesh count.
    int StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData, size_t firstIndexByte,
                        int indexCount);
    void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType);
    int GetStaticBatchIndexCapacity() const { return 0xC000; }
    // Dynamic batches transform small meshes into one chunk of the dynamic buffer. False (and the batch draws
    // nothing) when no chunk could be had.
    bool BeginDynamicBatching(const ShaderChannelBindings& channels, uint32_t channelMask, int vertexLimit,
                              int indexLimit, int topology);
    int DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, int firstVertex,
                         int vertexCount, const uint16_t* indexData, size_t firstIndexByte, int indexCount);
    int DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteGeometry& sprite, uint32_t packedColor);
    void EndDynamicBatching(int transformType);
    // What the open batches hold (tests and drivers).
    const DeviceBatchState* GetBatchState() const { return m_Batching; }

    // --- render targets
    // Surfaces of render textures: null when the format or size cannot be rendered into.
    virtual RenderSurfaceHandle CreateRenderColorSurface(int textureID, int width, int height, int samples, int depth,
                                                         int dimension, int format, uint32_t flags);
    virtual RenderSurfaceHandle CreateRenderDepthSurface(int textureID, int width, int height, int samples,
                                                         int dimension, uint32_t flags, int depthFormat);
    // Destroys the surface (null is ignored) and clears the reference.
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface);
    // Binds the surfaces as the render target; false when they already were.
    virtual bool SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                  int face);
    bool SetRenderTarget(RenderSurfaceHandle color, RenderSurfaceHandle depth, int mipLevel = 0, int face = -1)
    {
        return SetRenderTargets(1, &color, depth, mipLevel, face);
    }
    // The flags say what the caller means to do with the old contents; binding does not depend on them.
    virtual bool SetRenderTarget(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                 int face, uint32_t flags)
    {
        return SetRenderTargets(count, colors, depth, mipLevel, face);
    }
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) {}
    virtual void DiscardContents(RenderSurfaceHandle& surface) {}
    // Said before drawing into a target that is already prepared, and after depth was rendered; nothing to do.
    virtual void NotifyRenderTargetChange() {}
    virtual void ResolveDepthSurface(RenderSurfaceHandle depth) {}
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) const { return m_ActiveColor; }
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() const { return m_ActiveDepth; }
    // Copies a rectangle of the current target into the render texture's colour surface.
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                                       int height)
    {
    }
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) { return false; }
    // Reads a rectangle of the current target into the image at (destX, destY); false when it cannot.
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                               int destY)
    {
        return false;
    }
    virtual int GetDefaultRTFormat() const { return 0; }
    virtual int GetDefaultHDRRTFormat() const { return 2; }
    bool IsRenderTargetSizeSupported(int width, int height) const;
    virtual void SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask) {}

    // --- textures
    // Uploads the levels of a 2D texture (levels one after another, rows bottom first). Flags: 1 a new texture,
    // 2 keep the old contents' storage; skipLevels top levels are left out; colour space 1 or 2 samples as sRGB.
    virtual void UploadTexture2D(int textureID, int dimension, const uint8_t* data, int dataSize, int width,
                                 int height, int format, int mipCount, uint32_t uploadFlags, int skipLevels,
                                 int usageMode, int colorSpace)
    {
    }
    virtual void UploadTextureSubData2D(int textureID, const uint8_t* data, int mipLevel, int x, int y, int width,
                                        int height, int format, int colorSpace)
    {
    }
    // Six faces one after another, each with its levels.
    virtual void UploadTextureCube(int textureID, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                   int format, int mipCount, uint32_t uploadFlags, int colorSpace)
    {
    }
    virtual void UploadTexture3D(int textureID, const uint8_t* data, int dataSize, int width, int height, int depth,
                                 int format, int mipCount, uint32_t uploadFlags)
    {
    }
    // Frees the GPU texture, unbinds it and forgets its native name.
    virtual void DeleteTexture(int textureID) { UnregisterNativeTexture(textureID); }
    int CreateTextureID();
    void FreeTextureID(int textureID) {}
    // The native name a texture adopting an outside native texture registers (the handle itself here).
    virtual intptr_t ConvertNativeTextureHandle(intptr_t nativeHandle) { return nativeHandle; }
    void RegisterNativeTexture(int textureID, int nativeName);
    void UnregisterNativeTexture(int textureID);
    // The native name of a texture id, 0 when none.
    virtual int GetNativeTextureID(int textureID) const;

    // --- frames
    virtual bool IsDeviceReady() { return true; }
    // False when the device cannot be used this frame.
    virtual bool TryRecoverDevice() { return true; }
    // Whether the per-frame statistics are cleared at the end of the player loop (true) or at its start (false).
    virtual bool ClearsStatsAtLoopEnd() { return true; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    virtual void PresentFrame() {}
    virtual void FinishRendering() {}
    // Fences on the CPU side: work is finished in order on this device, so every fence id is 0 and waiting on
    // one returns at once.
    virtual uint32_t InsertCpuFence() { return 0; }
    virtual uint32_t GetNextCpuFence() { return 0; }
    virtual void WaitOnCpuFence(uint32_t fence) {}
    bool IsInsideFrame() const { return m_InsideFrame; }

    // --- immediate mode
    // Draws a built-in shape: 0 a cube, 1 a sphere (a dodecahedron); others report "Unknown ImmediateShape".
    void ImmediateShape(float x, float y, float z, float size, int shape);
    virtual void ImmediateVertex(float x, float y, float z) {}
    virtual void ImmediateNormal(float x, float y, float z) {}
    virtual void ImmediateColor(float r, float g, float b, float a) {}
    virtual void ImmediateTexCoordAll(float x, float y, float z) {}
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) {}
    virtual void ImmediateBegin(int mode) {}
    virtual void ImmediateEnd() {}

    virtual void PrepareDrawCall() {}
    virtual bool UnitTexGenNeedsPositions(int unit) const { return false; }
    virtual bool UnitTexGenNeedsNormals(int unit) const { return false; }
    virtual bool TexGenNeedsPositions() const { return false; }
    virtual bool TexGenNeedsNormals() const { return false; }

    // --- statistics
    virtual void ResetFrameStats() { m_Stats.ResetFrame(); }
    void BeginFrameStats(double now);
    void EndFrameStats(double now);
    void SaveFrameStats();
    void RestoreFrameStats();
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    void AddBatchingStats(int triangles, int vertices, int drawCalls);

    // After the rendering context was lost: recreate every GPU resource.
    virtual void ReloadResources() {}

    // --- the threadable path
    virtual void SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const TextureBinding* bindings,
                                               const Vector4f* colors)
    {
    }
    virtual void SetShadersThreadable(GpuProgram* programs[], GpuProgramParameters* params[],
                                      const uint8_t* values[])
    {
    }
    // The fog mode that the program can use for the requested one (the requested mode or 0).
    virtual int CreateShaderParameters(GpuProgram* program, int fogMode, GpuProgramParameters* perFogParams[4],
                                       ShaderChannelBindings* channels)
    {
        return 0;
    }

    BuiltinParamValues& GetBuiltinParamValues() { return m_BuiltinParams; }
    // Counts the calls that may change render state (states, colours, fog, programs, textures, combiners): a caller
    // that finds the count unchanged since its own last setting knows that setting is still in force.
    uint32_t GetStateSerial() const { return m_StateSerial; }
    void NoteStateChange() { ++m_StateSerial; }
    int GetRenderer() const { return m_Renderer; }
    void SetRenderer(int kind) { m_Renderer = kind; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    RenderSurfaceHandle GetBackBufferColorSurface() const { return m_BackBufferColor; }
    RenderSurfaceHandle GetBackBufferDepthSurface() const { return m_BackBufferDepth; }
    // The head of the list of every VBO this device created.
    VBO* GetVBOList() const { return m_VBOList; }

protected:
    // Links a VBO made by CreateVBO into the list.
    void RegisterVBO(VBO* vbo);
    // Creates the program object of an "!!GLES" text (without its prefix); null on devices without GLSL ES.
    virtual GpuProgram* CreateGlslProgram(const std::string& source, GpuProgramCreationOutput& output)
    {
        return nullptr;
    }
    // The light values of a vertex light (light index 0-3) from the current view matrix.
    void SetupVertexLightParams(int light, const GfxVertexLight& data);

    BuiltinParamValues m_BuiltinParams;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    Matrix4x4f m_World;
    int m_Renderer = 4;
    bool m_UsesOpenGLTextureCoords = false;
    bool m_UsesHalfTexelOffset = false;
    bool m_InsideFrame = false;
    uint32_t m_StateSerial = 0;
    RenderSurfaceHandle m_BackBufferColor = nullptr;
    RenderSurfaceHandle m_BackBufferDepth = nullptr;
    RenderSurfaceHandle m_ActiveColor = nullptr;
    RenderSurfaceHandle m_ActiveDepth = nullptr;
    VBO* m_VBOList = nullptr;
    DeviceSkinJobList* m_SkinJobs = nullptr;
    DeviceBatchState* m_Batching = nullptr;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_Scissor[4] = {0, 0, 0, 0};
    bool m_ScissorOn = false;
    PropertyOverrideList m_PendingOverrides;

private:
    std::vector<DeviceBlendState*> m_NullBlend;
    std::vector<DeviceDepthState*> m_NullDepth;
    std::vector<DeviceStencilState*> m_NullStencil;
    std::vector<DeviceRasterState*> m_NullRaster;
};

// The device; null before creation.
GfxDevice& GetGfxDevice();
GfxDevice* GetGfxDevicePtr();
// The device that executes the commands: the same object.
inline GfxDevice& GetExecutingGfxDevice()
{
    return GetGfxDevice();
}
bool IsGfxDeviceCreated();
// Installs a device (the platform layer's choice, or a test's); the previous one is deleted. Null destroys it.
void SetGfxDevice(GfxDevice* device);
// Creates the base (null) device when none exists.
void CreateGfxDevice();
void DestroyGfxDevice();
