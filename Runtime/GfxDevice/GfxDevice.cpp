#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "Runtime/GfxDevice/DeviceSkinJobList.h"
#include "Runtime/GfxDevice/DeviceBatchState.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
GfxDevice* s_Device = nullptr;
std::atomic<int> s_TextureIDCounter{10};
// Engine texture id -> native texture name, shared by every device of the process.
typedef std::unordered_map<int, int> NativeTextureMap;
NativeTextureMap* s_NativeTextures = nullptr;
} // namespace

BuiltinParamValues::BuiltinParamValues()
{
    std::memset(vectors, 0, sizeof(vectors));
    std::memset(matrices, 0, sizeof(matrices));
    for (int i = 0; i < 8; ++i)
        vectors[kVecLightPosition0 + i].x = 1.0f;
}

GfxDevice::GfxDevice()
{
    m_World.SetIdentity();
    if (s_NativeTextures == nullptr)
        s_NativeTextures = VEXIL_NEW(NativeTextureMap, kMemGfxDevice)();
}

GfxDevice::~GfxDevice()
{
    EndSkinning();
    DestroyDeviceSkinJobList(m_SkinJobs);
    DestroyDeviceBatchState(m_Batching);
    // Vertex buffers still listed are unlinked, not destroyed: their owners delete them.
    while (m_VBOList)
    {
        VBO* vbo = m_VBOList;
        m_VBOList = vbo->m_ListNext;
        vbo->m_ListPrev = vbo->m_ListNext = nullptr;
    }
    for (DeviceBlendState* s : m_NullBlend)
        VEXIL_DELETE(s, kMemGfxDevice);
    for (DeviceDepthState* s : m_NullDepth)
        VEXIL_DELETE(s, kMemGfxDevice);
    for (DeviceStencilState* s : m_NullStencil)
        VEXIL_DELETE(s, kMemGfxDevice);
    for (DeviceRasterState* s : m_NullRaster)
        VEXIL_DELETE(s, kMemGfxDevice);
}

void GfxDevice::InvalidateState()
{
    NoteStateChange();
    m_FogParams.mode = kFogUnknown;
    m_FogParams.color = ColorRGBAf(-1, -1, -1, -1);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
}

DeviceBlendState* GfxDevice::CreateBlendState(const GfxBlendState& state)
{
    m_NullBlend.push_back(VEXIL_NEW(DeviceBlendState, kMemGfxDevice){state});
    return m_NullBlend.back();
}

DeviceDepthState* GfxDevice::CreateDepthState(const GfxDepthState& state)
{
    m_NullDepth.push_back(VEXIL_NEW(DeviceDepthState, kMemGfxDevice){state, 0});
    return m_NullDepth.back();
}

DeviceStencilState* GfxDevice::CreateStencilState(const GfxStencilState& state)
{
    DeviceStencilState* s = VEXIL_NEW(DeviceStencilState, kMemGfxDevice)();
    s->sourceState = state;
    m_NullStencil.push_back(s);
    return s;
}

DeviceRasterState* GfxDevice::CreateRasterState(const GfxRasterState& state)
{
    m_NullRaster.push_back(VEXIL_NEW(DeviceRasterState, kMemGfxDevice){state});
    return m_NullRaster.back();
}

void GfxDevice::SetWorldMatrixAndType(const float matrix[16], int type)
{
    SetWorldMatrix(matrix);
    SetNormalizationBackface(type & 3, (type & 4) != 0);
}

void GfxDevice::SetWorldMatrix(const float matrix[16])
{
    std::memcpy(m_World.GetPtr(), matrix, sizeof(float) * 16);
}

void GfxDevice::SetViewMatrix(const float matrix[16])
{
    Matrix4x4f view(matrix);
    m_BuiltinParams.SetMatrix(kMatView, view);
    m_BuiltinParams.SetMatrix(kMatViewProjection, m_BuiltinParams.GetMatrix(kMatProjection) * view);
    m_World.SetIdentity();
}

void GfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParams.SetMatrix(kMatProjection, matrix);
}

void GfxDevice::GetWorldViewMatrix(Matrix4x4f& matrix)
{
    MultiplyMatrices4x4f(m_BuiltinParams.GetMatrix(kMatView), m_World, matrix);
}

void GfxDevice::SetInverseScale(float invScale)
{
    m_BuiltinParams.scale = Vector4f(0, 0, 0, invScale);
}

void GfxDevice::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}

void GfxDevice::GetViewport(int* rect) const
{
    std::memcpy(rect, m_Viewport, sizeof(m_Viewport));
}

void GfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    m_ScissorOn = true;
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
}

void GfxDevice::GetScissorRect(int* rect) const
{
    std::memcpy(rect, m_Scissor, sizeof(m_Scissor));
}

TextureCombinersHandle* GfxDevice::CreateTextureCombiners(int count, const TextureStageDesc* stages,
                                                          const PropertySheet* props, bool hasVertexColor,
                                                          bool specular)
{
    TextureCombinersHandle* handle = VEXIL_NEW(TextureCombinersHandle, kMemGfxDevice)();
    handle->count = count;
    handle->stages = stages;
    return handle;
}

int GfxDevice::DeleteTextureCombiners(TextureCombinersHandle*& combiners)
{
    VEXIL_DELETE(combiners, kMemGfxDevice);
    combiners = nullptr;
    return 0;
}

GpuProgram* GfxDevice::CreateGpuProgram(const std::string& source, GpuProgramCreationOutput& output)
{
    switch (ClassifyGpuProgramText(source))
    {
    case kProgramTextGLES:
        if (m_Renderer == kRendererOpenGLES20 || m_Renderer == 10)
            return CreateGlslProgram(source.substr(6), output);
        return nullptr;
    case kProgramTextRetired:
        LogPrintf("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
        return nullptr;
    case kProgramTextError:
        LogPrintf("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    case kProgramTextEmpty:
        output.errors.push_back("Empty program string");
        return nullptr;
    case kProgramTextUnknown:
        output.errors.push_back("Unrecognized program string: " + source.substr(0, 10) + " ...");
        return nullptr;
    default:
        return nullptr;
    }
}

int GfxDevice::IsGpuProgramTextUsable(const std::string& source) const
{
    if (m_Renderer == 4)
        return 1;
    switch (ClassifyGpuProgramText(source))
    {
    case kProgramTextGLES:
        return m_Renderer == kRendererOpenGLES20 || m_Renderer == 10 ? 1 : 0;
    case kProgramTextRetired:
        LogPrintf("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
        return 0;
    case kProgramTextUnsupported:
        return 0;
    default:
        return 1;
    }
}

void GfxDevice::DisableFog()
{
    NoteStateChange();
    if (m_FogParams.mode != kFogDisabled)
    {
        m_FogParams.mode = kFogDisabled;
        m_FogParams.density = 0.0f;
    }
}

void GfxDevice::RegisterVBO(VBO* vbo)
{
    vbo->m_ListNext = m_VBOList;
    vbo->m_ListPrev = nullptr;
    if (m_VBOList)
        m_VBOList->m_ListPrev = vbo;
    m_VBOList = vbo;
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    if (m_VBOList == vbo)
        m_VBOList = vbo->m_ListNext;
    VEXIL_DELETE(vbo, kMemGfxDevice); // unlinks itself
}

RenderSurfaceHandle GfxDevice::CreateRenderColorSurface(int textureID, int width, int height, int samples, int depth,
                                                        int dimension, int format, uint32_t flags)
{
    RenderSurfaceBase* surface = VEXIL_NEW(RenderSurfaceBase, kMemGfxDevice)();
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->flags = flags;
    surface->colorSurface = true;
    surface->format = format;
    surface->dimOrStencil = dimension;
    return surface;
}

RenderSurfaceHandle GfxDevice::CreateRenderDepthSurface(int textureID, int width, int height, int samples,
                                                        int dimension, uint32_t flags, int depthFormat)
{
    RenderSurfaceBase* surface = VEXIL_NEW(RenderSurfaceBase, kMemGfxDevice)();
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->flags = flags;
    surface->format = depthFormat;
    return surface;
}

void GfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (surface == nullptr || surface->backBuffer)
        return;
    if (m_ActiveColor == surface)
        m_ActiveColor = nullptr;
    if (m_ActiveDepth == surface)
        m_ActiveDepth = nullptr;
    VEXIL_DELETE(surface, kMemGfxDevice);
    surface = nullptr;
}

bool GfxDevice::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                 int face)
{
    const RenderSurfaceHandle color = count > 0 && colors ? colors[0] : nullptr;
    if (color == m_ActiveColor && depth == m_ActiveDepth)
        return false;
    m_ActiveColor = color;
    m_ActiveDepth = depth;
    ++m_Stats.Frame().renderTargetSwitches;
    return true;
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height) const
{
    const unsigned limit = (unsigned)GetGraphicsCaps().maxRenderTextureSize;
    return (unsigned)width <= limit && (unsigned)height <= limit;
}

int GfxDevice::CreateTextureID()
{
    return ++s_TextureIDCounter;
}

void GfxDevice::RegisterNativeTexture(int textureID, int nativeName)
{
    (*s_NativeTextures)[textureID] = nativeName;
}

void GfxDevice::UnregisterNativeTexture(int textureID)
{
    s_NativeTextures->erase(textureID);
}

int GfxDevice::GetNativeTextureID(int textureID) const
{
    auto it = s_NativeTextures->find(textureID);
    return it == s_NativeTextures->end() ? 0 : it->second;
}

void GfxDevice::BeginFrameStats(double now)
{
    m_Stats.timing = true;
    m_Stats.timingStart = now;
}

void GfxDevice::EndFrameStats(double now)
{
    m_Stats.timing = false;
    m_Stats.totalTime += now - m_Stats.timingStart;
}

void GfxDevice::SaveFrameStats()
{
    m_SavedStats.Frame() = m_Stats.Frame();
    m_SavedStats.totalTime = m_Stats.totalTime;
}

void GfxDevice::RestoreFrameStats()
{
    m_Stats.Frame() = m_SavedStats.Frame();
    m_Stats.totalTime = m_SavedStats.totalTime;
}

void GfxDevice::AddBatchingStats(int triangles, int vertices, int drawCalls)
{
    GfxDeviceStats::FrameCounters& f = m_Stats.Frame();
    ++f.batches;
    f.batchedObjects += drawCalls;
    f.batchedTriangles += triangles;
    f.batchedVertices += vertices;
}

void GfxDevice::SetupVertexLightParams(int light, const GfxVertexLight& data)
{
    const Matrix4x4f& view = m_BuiltinParams.GetMatrix(kMatView);
    m_BuiltinParams.SetVector(kVecLightColor0 + light, Vector4f(data.color.r, data.color.g, data.color.b,
                                                                data.color.a));
    const Vector3f p(data.position.x, data.position.y, data.position.z);
    if (data.type == kLightDirectional)
    {
        const Vector3f d = view.MultiplyVector3(Vector3f(-p.x, -p.y, -p.z));
        m_BuiltinParams.SetVector(kVecLightPosition0 + light, Vector4f(d.x, d.y, d.z, 0.0f));
    }
    else
    {
        const Vector3f q = view.MultiplyPoint3(p);
        m_BuiltinParams.SetVector(kVecLightPosition0 + light, Vector4f(q.x, q.y, q.z, 1.0f));
    }
    Vector4f spotDir(0, 0, 1, 0);
    Vector4f atten(-1, 1, data.quadAtten, data.range * data.range);
    if (data.spotAngle > 0.0f)
    {
        const Vector3f d = view.MultiplyVector3(
            Vector3f(-data.spotDirection.x, -data.spotDirection.y, -data.spotDirection.z));
        spotDir = Vector4f(d.x, d.y, d.z, 0.0f);
        const float a = data.spotAngle / 360.0f * 2.0f * 3.1415927f;
        const float cosHalf = std::cos(a / 2.0f);
        const float diff = std::cos(a / 4.0f) - cosHalf;
        atten.x = cosHalf;
        atten.y = diff != 0.0f ? 1.0f / diff : 1.0f;
    }
    m_BuiltinParams.SetVector(kVecSpotDirection0 + light, spotDir);
    m_BuiltinParams.SetVector(kVecLightAtten0 + light, atten);
}

void GfxDevice::ImmediateShape(float x, float y, float z, float size, int shape)
{
    if (shape != 0 && shape != 1)
    {
        ErrorString("Unknown ImmediateShape");
        return;
    }
    ImmediateNormal(0, 0, 0);
    if (shape == 0)
    {
        // Faces -z, +z, -x, +x, -y, +y, four corners each.
        static const float kFaces[6][4][3] = {
            {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
            {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
            {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}};
        ImmediateBegin(kPrimitiveQuads);
        for (const auto& face : kFaces)
            for (const auto& c : face)
                ImmediateVertex(x + c[0] * size, y + c[1] * size, z + c[2] * size);
        ImmediateEnd();
        return;
    }
    // A dodecahedron: its 20 corners are (+-1, +-1, +-1), (0, +-1/phi, +-phi) and cyclic, normalised to the unit
    // sphere; each pentagon is split into three triangles from its first corner.
    const float phi = (1.0f + std::sqrt(5.0f)) * 0.5f, inv = 1.0f / phi;
    Vector3f corners[20];
    int n = 0;
    for (int i = 0; i < 8; ++i)
        corners[n++] = Vector3f((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
    for (int i = 0; i < 4; ++i)
    {
        const float a = (i & 1) ? inv : -inv, b = (i & 2) ? phi : -phi;
        corners[n++] = Vector3f(0, a, b);
        corners[n++] = Vector3f(a, b, 0);
        corners[n++] = Vector3f(b, 0, a);
    }
    const float radius = std::sqrt(3.0f);
    for (Vector3f& c : corners)
        c = Vector3f(c.x / radius, c.y / radius, c.z / radius);
    // Faces: the 12 pentagons are the corner sets nearest to each face centre (the icosahedron's vertices).
    const Vector3f centres[12] = {Vector3f(0, 1, phi),  Vector3f(0, -1, phi),  Vector3f(0, 1, -phi),
                                  Vector3f(0, -1, -phi), Vector3f(1, phi, 0),   Vector3f(-1, phi, 0),
                                  Vector3f(1, -phi, 0), Vector3f(-1, -phi, 0), Vector3f(phi, 0, 1),
                                  Vector3f(-phi, 0, 1), Vector3f(phi, 0, -1),  Vector3f(-phi, 0, -1)};
    const float scale = size * 1.258408f;
    ImmediateBegin(kPrimitiveTriangles);
    for (const Vector3f& centre : centres)
    {
        // The five corners with the largest dot product, ordered around the centre.
        int picked[5];
        float dots[20];
        for (int i = 0; i < 20; ++i)
            dots[i] = corners[i].x * centre.x + corners[i].y * centre.y + corners[i].z * centre.z;
        for (int k = 0; k < 5; ++k)
        {
            int best = -1;
            for (int i = 0; i < 20; ++i)
            {
                bool used = false;
                for (int j = 0; j < k; ++j)
                    used = used || picked[j] == i;
                if (!used && (best < 0 || dots[i] > dots[best]))
                    best = i;
            }
            picked[k] = best;
        }
        // Order by angle in the face plane.
        const float len = std::sqrt(centre.x * centre.x + centre.y * centre.y + centre.z * centre.z);
        const Vector3f nrm(centre.x / len, centre.y / len, centre.z / len);
        const Vector3f& ref = corners[picked[0]];
        Vector3f u(ref.x - nrm.x * dots[picked[0]] / len, ref.y - nrm.y * dots[picked[0]] / len,
                   ref.z - nrm.z * dots[picked[0]] / len);
        const Vector3f v(nrm.y * u.z - nrm.z * u.y, nrm.z * u.x - nrm.x * u.z, nrm.x * u.y - nrm.y * u.x);
        float angles[5];
        for (int k = 0; k < 5; ++k)
        {
            const Vector3f& c = corners[picked[k]];
            angles[k] = std::atan2(c.x * v.x + c.y * v.y + c.z * v.z, c.x * u.x + c.y * u.y + c.z * u.z);
        }
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b)
                if (angles[b] < angles[a])
                {
                    std::swap(angles[a], angles[b]);
                    std::swap(picked[a], picked[b]);
                }
        for (int t = 0; t < 3; ++t)
            for (int corner : {picked[0], picked[t + 1], picked[t + 2]})
                ImmediateVertex(x + corners[corner].x * scale, y + corners[corner].y * scale,
                                z + corners[corner].z * scale);
    }
    ImmediateEnd();
}

GfxDevice& GetGfxDevice()
{
    return *s_Device;
}

GfxDevice* GetGfxDevicePtr()
{
    return s_Device;
}

bool IsGfxDeviceCreated()
{
    return s_Device != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    if (device == s_Device)
        return;
    VEXIL_DELETE(s_Device, kMemGfxDevice);
    s_Device = device;
}

void CreateGfxDevice()
{
    if (s_Device == nullptr)
        s_Device = VEXIL_NEW(GfxDevice, kMemGfxDevice)();
}

void DestroyGfxDevice()
{
    SetGfxDevice(nullptr);
}
