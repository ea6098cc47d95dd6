#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GLES20/FixedFunctionKey.h"
#include "Runtime/GfxDevice/GLES20/GlslGpuProgramGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"

class DynamicGLES2VBO;
struct GlesRenderSurface;

// The render-thread operations: take their input as plain values.
class GfxThreadableDevice : public GfxDevice
{
public:
    void SetTextureCombiners(TextureCombinersHandle* combiners, const PropertySheet* props) override;
    // Programs are bound through SetShadersThreadable here: this reports the misuse and binds nothing.
    void SetShadersMainThread(GpuProgram* vertex, GpuProgram* fragment, const PropertySheet* props) override;
};

// One texture unit as the device last set it.
struct TextureUnitStateGLES2
{
    int texID;
    int texDim;
    int combColor;
    int combAlpha;
    float color[4];
    int texGen;
    Matrix4x4f matrix;
    bool identityMatrix;
    bool projectedTexCoords;
    bool posForTexGen;
    bool nrmForTexGen;

    void Invalidate();
};

// The GL state the device mirrors; unset sentinels force the next set through to GL.
struct DeviceStateGLES20
{
    unsigned framebuffers[2];
    int depthFunc; // GL enum; GL_NEVER means the test is off
    int depthWrite;
    int blending;
    int srcBlend, destBlend, srcBlendAlpha, destBlendAlpha;
    int blendOp, blendOpAlpha;
    int alphaTest;
    float alphaValue;
    int culling;
    bool worldFlip, userFlip;
    int normalization;
    int scissor;
    bool lighting, separateSpecular;
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4];
    float ambient[4];
    float matShininess;
    int colorMaterial;
    float offsetFactor, offsetUnits;
    int colorWriteMask;
    float color[4];
    TextureUnitStateGLES2 textures[8];
    int textureCount;
    int activeTextureUnit;
    uint32_t positionTexGen, normalTexGen;
    int vertexLightCount;
    int vertexLightTypes[8];
    Matrix4x4f worldMatrix, projectionMatrix;
    Matrix4x4f worldViewMatrix;
    Matrix4x4f mvpMatrix; // projection x world-view, as last sent
    int matrixDirty;      // bit 0 world, bit 1 view, bit 2 projection, bit 3 the product of the three
    bool vertexColorsOn;
    int viewport[4];
    int scissorRect[4];
    int primitiveType;
    GlslGpuProgramGLES20* activeProgram;
    GpuProgramParameters* activeParams;
    std::vector<uint8_t> activeValues;
    bool activeValuesChanged; // since the last draw sent them
    GlslAppliedValues appliedValues;
    int activeGLProgram;
};

// The immediate-mode vertex: 124 bytes.
struct ImmediateVertexGLES20
{
    float vertex[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[8][3];
};
static_assert(sizeof(ImmediateVertexGLES20) == 124, "immediate vertices are 124 bytes");

struct ImmediateModeGLES20
{
    std::vector<ImmediateVertexGLES20> vertices;
    ImmediateVertexGLES20 current;
    int mode = 0;
    std::vector<uint16_t> quadIndices; // 2048 quads
    unsigned quadsIndexBuffer = 0;

    ImmediateModeGLES20();
};

// A generated fixed-function program: linked from two cached shaders, with its uniforms as built-in parameters.
class FixedFunctionProgramGLES20
{
public:
    FixedFunctionProgramGLES20(unsigned vertexShader, unsigned fragmentShader);
    ~FixedFunctionProgramGLES20();
    void ApplyBuiltinParameters(const BuiltinParamValues& values);
    unsigned GetGLProgram() const { return m_Program; }
    GpuProgramParameters& GetParameters() { return m_Params; }

private:
    GlesUniformValueCache m_Cache;
    unsigned m_Program = 0;
    unsigned m_VertexShader;
    unsigned m_FragmentShader;
    GpuProgramParameters m_Params;
};

class GfxDeviceGLES20 final : public GfxThreadableDevice
{
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    // The state objects are shared per descriptor: setting the current one again costs one comparison.
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override
    {
        NoteStateChange();
        if (state != m_CurrBlend || alphaRef != m_State.alphaValue)
            ApplyBlendState(state, alphaRef);
    }
    void SetRasterState(const DeviceRasterState* state) override
    {
        NoteStateChange();
        if (state != m_CurrRaster)
            ApplyRasterState(state);
    }
    void SetDepthState(const DeviceDepthState* state) override
    {
        NoteStateChange();
        if (state != m_CurrDepth)
            ApplyDepthState(state);
    }
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override
    {
        NoteStateChange();
        if (state != m_CurrStencil || stencilRef != m_StencilRef)
            ApplyStencilState(state, stencilRef);
    }
    void SetUserBackfaceMode(bool enable) override;

    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& matrix) override;
    const float* GetWorldMatrix() const override { return m_State.worldMatrix.GetPtr(); }
    const float* GetProjectionMatrix() const override { return m_State.projectionMatrix.GetPtr(); }
    void SetNormalizationBackface(int mode, bool backface) override;

    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int* rect) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissor == 1; }
    void GetScissorRect(int* rect) const override;

    TextureCombinersHandle* CreateTextureCombiners(int count, const TextureStageDesc* stages,
                                                   const PropertySheet* props, bool hasVertexColor,
                                                   bool specular) override;
    void SetTexture(int shaderKind, int unit, int samplerUnit, int textureID, int dimension, float bias) override;
    void SetTextureParams(int textureID, int dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMaps) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) override;
    void DeleteTexture(int textureID) override;
    void UploadTexture2D(int textureID, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(int textureID, const uint8_t* data, int mipLevel, int x, int y, int width, int height,
                                int format, int colorSpace) override;
    void UploadTextureCube(int textureID, const uint8_t* data, int dataSize, int faceDataSize, int size, int format,
                           int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(int textureID, const uint8_t* data, int dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t uploadFlags) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    // The mapped GL name of a texture id; generates one when there is none.
    unsigned GetOrCreateGLTexture(int textureID);

    bool IsShaderActive(int kind) const override { return m_State.activeProgram != nullptr; }
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float color[4]) override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO* GetDynamicVBO() override;

    RenderSurfaceHandle CreateRenderColorSurface(int textureID, int width, int height, int samples, int depth,
                                                 int dimension, int format, uint32_t flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(int textureID, int width, int height, int samples, int dimension,
                                                 uint32_t flags, int depthFormat) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    bool SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() const override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    // Surfaces around GL objects a display made: a texture (its name mapped to the surface's texture id, or a new
    // id) or a renderbuffer. 32-bit colour (format 0) or 16-bit (format 4); 24-bit depth (format 2) or 16-bit (1).
    // The display frees such records with ReleaseSurfaceRecord, which touches no GL object.
    RenderSurfaceHandle CreateColorSurfaceFromGL(RenderSurfaceHandle surface, unsigned texture, unsigned renderbuffer,
                                                 int width, int height, bool color32);
    RenderSurfaceHandle CreateDepthSurfaceFromGL(RenderSurfaceHandle surface, unsigned texture, unsigned renderbuffer,
                                                 int width, int height, bool depth24);
    static void ReleaseSurfaceRecord(RenderSurfaceHandle& surface);
    // Makes the screen's records the bound pair and binds the default framebuffer.
    void BindBackbuffer();
    // Whether the current target takes colour (the back buffer or a non-depth format).
    bool CurrentTargetHasColor() const;
    // Whether the current target is multisampled: colour surface 0 has samples, or the screen is bound and the
    // display says its surface is multisampled.
    bool CurrentTargetMultisampled() const;
    // The display layer's main colour surface (size, renderbuffer, samples) and whether it is multisampled; the
    // display installs them (none and false by default: the headless screen is single-sampled).
    static void SetMainDisplayFunctions(RenderSurfaceHandle (*colorSurface)(), bool (*multisampled)());
    // Resolves the multisampled main surface into a new main-sized colour surface of the format and leaves the
    // first framebuffer bound with it as colour 0; the caller destroys the surface. Null without Apple
    // multisampling or a main surface.
    RenderSurfaceHandle ResolveMainToTexture(RenderSurfaceHandle main, int format);
    // The number of framebuffer objects cached for surface pairs.
    size_t GetFramebufferCacheSize() const { return m_FramebufferCache.size(); }
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;

    void BeginFrame() override;
    void PresentFrame() override;
    void FinishRendering() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int mode) override;
    void ImmediateEnd() override;

    void PrepareDrawCall() override;
    bool UnitTexGenNeedsPositions(int unit) const override;
    bool UnitTexGenNeedsNormals(int unit) const override;
    bool TexGenNeedsPositions() const override;
    bool TexGenNeedsNormals() const override;

    void ReloadResources() override;

    void SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const TextureBinding* bindings,
                                       const Vector4f* colors) override;
    void SetShadersThreadable(GpuProgram* programs[], GpuProgramParameters* params[],
                              const uint8_t* values[]) override
    {
        NoteStateChange();
        // The program applied last with the same block and the same values: everything is in force already.
        const GlslGpuProgramGLES20* active = m_State.activeProgram;
        if (active && programs[1] == static_cast<const GpuProgram*>(active) && params[1] == m_State.activeParams &&
            (size_t)params[1]->GetValueBufferSize() == m_State.activeValues.size() &&
            SameValueBytes(m_State.activeValues.data(), values[1], m_State.activeValues.size()))
            return;
        ApplyShaders(programs, params, values);
    }
    int CreateShaderParameters(GpuProgram* program, int fogMode, GpuProgramParameters* perFogParams[4],
                               ShaderChannelBindings* channels) override;

    // Used by the vertex buffers and programs.
    void UseProgramCached(unsigned program)
    {
        if ((int)program != m_State.activeGLProgram)
            UseProgram(program);
    }
    // Called when a program object goes away: a draw no longer repeats its pass without applying it again.
    void ForgetProgram(const GlslGpuProgramGLES20* program)
    {
        if (m_Repeat.program == program)
            m_Repeat = RepeatDraw();
    }
    void SetCurrentPrimitiveType(int type) { m_State.primitiveType = type; }
    void SetHasVertexColors(bool on) { m_State.vertexColorsOn = on; }
    // Disables every generic vertex attribute array the device may have enabled.
    void ResetVertexAttributes();
    uint32_t& EnabledVertexInputs() { return m_EnabledInputs; }
    // The screen's present step (the platform layer's; glFlush by default).
    static void SetPresentFunction(void (*present)());
    // Depth test off: used by the splash screen.
    void DisableDepthTest();
    // Fills a fixed-function key from the current state (used by the draw preparation; also by tests).
    void FillFixedFunctionKey(FixedFunctionKey& key);
    const DeviceStateGLES20& GetState() const { return m_State; }
    // The number of generated vertex shaders, fragment shaders and programs in the process-wide caches.
    static void GetFixedFunctionCacheSizes(size_t& vertex, size_t& fragment, size_t& programs);
    unsigned GetFramebufferName(int which);
    int GetDefaultFramebuffer();
    // Binds the framebuffer a display renders into and makes it the back buffer the device returns to.
    void SetDefaultFramebuffer(unsigned framebuffer);

    friend class GLES2VBO;
    friend class DynamicGLES2VBO;

protected:
    GpuProgram* CreateGlslProgram(const std::string& source, GpuProgramCreationOutput& output) override;

private:
    // The slow halves of the setters above: the state differs from the one in force.
    void ApplyBlendState(const DeviceBlendState* state, float alphaRef);
    void ApplyRasterState(const DeviceRasterState* state);
    void ApplyDepthState(const DeviceDepthState* state);
    void ApplyStencilState(const DeviceStencilState* state, int stencilRef);
    void ApplyShaders(GpuProgram* programs[], GpuProgramParameters* params[], const uint8_t* values[]);
    void UseProgram(unsigned program);
    void PrepareFullDrawCall();
    // A repeated draw after the matrices changed or another program was made current.
    void PrepareRepeatedDrawCall();
    void UpdateDrawMatrices();
    // A pass's value buffer against the one applied last: usually a few dozen bytes, compared in place.
    static bool SameValueBytes(const uint8_t* a, const uint8_t* b, size_t size)
    {
        size_t i = 0;
        for (; i + 8 <= size; i += 8)
        {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return false;
        }
        for (; i < size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    void ResetDeviceState();
    void ApplyFrontFace();
    void SetFixedFunctionBuiltins();
    void SendMVPMatrix(const GpuProgramParameters::BuiltinIndices& indices);
    void SendBuiltinMatrices(const GpuProgramParameters::BuiltinIndices& indices, GlesUniformValueCache* cache);
    // Sends the pending property overrides that name value parameters of the bound program; true when any was sent.
    bool ApplyPropertyOverrides(GpuProgramParameters& params, GlesUniformValueCache& cache);
    static void EmptyFixedFunctionCaches();

    DeviceStateGLES20 m_State;
    // Set by a draw of a GLSL pass whose values all sit in its program's cache and that reads no built-in value
    // but the model-view-projection matrix; cleared by every change that could make the next draw send more. While
    // it is set, a draw makes the program current and sends that matrix, after checking what can change elsewhere
    // (the fog, pending overrides, the program's cache and parameter block).
    struct RepeatDraw
    {
        GlslGpuProgramGLES20* program = nullptr;
        const GpuProgramParameters* params = nullptr;
        const GlesUniformValueCache* cache = nullptr;
        uint32_t serial = 0;
        uint32_t usedMatrices = 0;
        int mvpLocation = -1;
    };
    RepeatDraw m_Repeat;
    struct BytesLess
    {
        template <typename T> bool operator()(const T& a, const T& b) const
        {
            return std::memcmp(&a, &b, sizeof(T)) < 0;
        }
    };
    std::map<GfxBlendState, DeviceBlendState, BytesLess> m_BlendCache;
    std::map<GfxDepthState, DeviceDepthState, BytesLess> m_DepthCache;
    std::map<GfxStencilState, DeviceStencilState, BytesLess> m_StencilCache;
    std::map<GfxRasterState, DeviceRasterState, BytesLess> m_RasterCache;
    const DeviceBlendState* m_CurrBlend = nullptr;
    const DeviceDepthState* m_CurrDepth = nullptr;
    const DeviceStencilState* m_CurrStencil = nullptr;
    const DeviceRasterState* m_CurrRaster = nullptr;
    int m_StencilRef = -1;
    ImmediateModeGLES20 m_Imm;
    DynamicGLES2VBO* m_DynamicVBO = nullptr;
    uint32_t m_EnabledInputs = 0;
    int m_DefaultFramebuffer = -1;
    // The bound render target and the framebuffer objects made for (colour key, depth key) pairs.
    struct BoundTarget
    {
        int colorCount = 1;
        RenderSurfaceBase* colors[4] = {nullptr, nullptr, nullptr, nullptr};
        RenderSurfaceBase* depth = nullptr;
        int mipLevel = 0;
        int face = -1;
    };
    BoundTarget m_Bound;
    RenderSurfaceBase m_BackColor;
    RenderSurfaceBase m_BackDepth;
    std::map<std::pair<uint64_t, uint64_t>, unsigned> m_FramebufferCache;
    void InitBackbufferSurfaces();
    void ProcessPendingDiscard(bool color, bool depth);
    void ProcessPendingClear(bool color, bool depth);
    // Resolves a multisampled renderbuffer into a GL texture through the two framebuffers (Apple multisampling).
    void ResolveIntoTexture(unsigned texture, unsigned renderbuffer);
};

// Runs the capability detection on the global record: GL strings, extension entry points, limits, format probes.
void InitGLES20Caps();
// Creates the device after the capability detection; logs "Creating OpenGLES2.0 graphics device".
GfxDeviceGLES20* CreateGLES20Device();
// The current device when it is the OpenGL ES 2.0 device, else null.
GfxDeviceGLES20* GetGLES20DevicePtr();
// The engine's compare function and blend tables in GL.
unsigned GLCompareFunction(int engineFunction);
