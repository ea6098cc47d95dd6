#include "Runtime/Particles/ParticleSystemRenderer.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/DrawBatchCollector.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Particles/ParticleMeshInstancing.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeTransfer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
ParticleSystem* SystemOf(const GameObject* go)
{
    return go != nullptr ? static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem)) : nullptr;
}

bool HasOwnRenderer(const ParticleSystem& system)
{
    const GameObject* go = system.GetGameObjectPtr();
    return go != nullptr && go->FindComponentByClass(kClassParticleSystemRenderer) != nullptr;
}

// Calls visit(system) for the system and every descendant system reached through systems without their own
// renderer, in the order the particles are counted.
template <class Visit> void WalkCountedSystems(ParticleSystem& system, bool root, Visit&& visit)
{
    if (!root && HasOwnRenderer(system))
        return;
    visit(system);
    const GameObject* go = system.GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
        if (ParticleSystem* child = SystemOf(transform->GetChild(i).GetGameObjectPtr()))
            WalkCountedSystems(*child, false, visit);
}

Matrix4x4f LocalToWorldNoScale(const ParticleSystem& system)
{
    const GameObject* go = system.GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->QueryTransform() : nullptr;
    return transform != nullptr ? transform->GetLocalToWorldMatrixNoScale() : Matrix4x4f::Identity();
}

ShaderChannelBindings DefaultQuadBindings()
{
    ShaderChannelBindings bindings;
    bindings.Bind(kShaderChannelVertex, kVertexInputVertex);
    bindings.Bind(kShaderChannelNormal, kVertexInputNormal);
    bindings.Bind(kShaderChannelColor, kVertexInputColor);
    bindings.Bind(kShaderChannelTexCoord0, kVertexInputTexCoord0);
    return bindings;
}

bool CurrentCameraData(ParticleCameraData& data)
{
    Camera* camera = GetRenderManagerPtr() != nullptr ? GetRenderManager().GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    const Rectf rect = camera->GetPixelRect();
    const float nearClip = camera->GetNear();
    const float y = rect.y + rect.height * 0.5f;
    const Vector3f left = camera->ScreenToWorldPoint(Vector3f(rect.x, y, nearClip));
    const Vector3f right = camera->ScreenToWorldPoint(Vector3f(rect.x + rect.width, y, nearClip));
    data.nearPlaneWidth = Magnitude(right - left);
    data.nearClip = nearClip;
    data.orthographic = camera->GetOrthographic();
    data.velocity = camera->GetVelocity();
    return true;
}

int SortKey(float v)
{
    // Keys beyond int range (far or very old particles) keep their order at the ends.
    if (!(v > -2147483520.0f))
        return std::numeric_limits<int>::min();
    if (!(v < 2147483520.0f))
        return std::numeric_limits<int>::max();
    return int(v);
}
} // namespace

void SortParticles(ParticleArrays& particles, int sortMode, const Matrix4x4f& sortMatrix, ColorRGBA32* colors,
                   float* sizes, float* frames)
{
    const size_t n = particles.GetParticleCount();
    if (n < 2 || sortMode == ParticleSystemRenderer::kSortNone)
        return;
    dynamic_array<std::pair<int, uint32_t>> keys(kMemTempAlloc);
    keys.resize_uninitialized(n);
    const Vector3f row(sortMatrix.m_Data[2], sortMatrix.m_Data[6], sortMatrix.m_Data[10]);
    for (size_t i = 0; i < n; ++i)
    {
        float v;
        if (sortMode == ParticleSystemRenderer::kSortByDistance)
            v = Dot(row, particles.position[i]) * 40000.0f;
        else
        {
            v = (particles.startLifetime[i] - particles.lifetime[i]) * 40000.0f;
            if (sortMode == ParticleSystemRenderer::kSortOldestFirst)
                v = -v;
        }
        keys[i] = std::make_pair(SortKey(v), uint32_t(i));
    }
    std::sort(keys.begin(), keys.end(),
              [](const std::pair<int, uint32_t>& a, const std::pair<int, uint32_t>& b) { return a.first < b.first; });
    // Position j takes the particle that was at keys[j].second: follow each cycle, swapping whole particles.
    dynamic_array<uint8_t> done(n, 0, kMemTempAlloc);
    for (size_t j = 0; j < n; ++j)
    {
        size_t k = j;
        while (!done[k])
        {
            done[k] = 1;
            const size_t next = keys[k].second;
            if (next == j)
                break;
            particles.SwapParticles(k, next);
            if (colors != nullptr)
                std::swap(colors[k], colors[next]);
            if (sizes != nullptr)
                std::swap(sizes[k], sizes[next]);
            if (frames != nullptr)
                std::swap(frames[k], frames[next]);
            k = next;
        }
    }
}

namespace
{
// The render loop's run of consecutive particle renderers drawn with one pass: grouped buffer locks.
void DrawParticleRendererRun(const DrawBatchEntry* entries, int count, const ShaderChannelBindings& channels)
{
    dynamic_array<ParticleSystemRenderer*> renderers(kMemTempAlloc);
    renderers.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        renderers.push_back(static_cast<ParticleSystemRenderer*>(entries[i].renderer));
    ParticleSystemRenderer::RenderMultiple(renderers.data(), count, &channels);
}

// Renderers drawing mesh particles keep their own buffer locks and are drawn one by one.
bool ParticleRendererMayBatch(BaseRenderer* renderer)
{
    return static_cast<ParticleSystemRenderer*>(renderer)->GetRenderMode() != kParticleMesh;
}
} // namespace

VEXIL_IMPLEMENT_OBJECT(ParticleSystemRenderer)
const int ParticleSystemRenderer::kClassID;

void ParticleSystemRenderer::InitializeClass()
{
    RegisterDrawBatchRun(kRendererParticleSystem, &DrawParticleRendererRun, &ParticleRendererMayBatch);
}

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererParticleSystem)
{
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

template <class TransferFunction> void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Quad.renderMode, "m_RenderMode");
    transfer.Transfer(m_Quad.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Quad.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Quad.velocityScale, "m_VelocityScale");
    transfer.Transfer(m_Quad.lengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Quad.normalDirection, "m_NormalDirection");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer)
INSTANTIATE_TEMPLATE_TRANSFER(ParticleSystemRenderer)

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (!(m_Quad.maxParticleSize > 0.0f))
        m_Quad.maxParticleSize = 0.0f;
    m_Quad.normalDirection = m_Quad.normalDirection > 0.0f ? std::min(m_Quad.normalDirection, 1.0f) : 0.0f;
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_Quad = ParticleQuadSettings();
    m_SortMode = kSortNone;
    m_SortingFudge = 0.0f;
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_Box = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_LocalAABB = m_Box;
}

void ParticleSystemRenderer::SetLocalAABB(const AABB& box)
{
    m_Box = box;
    JoinPendingList();
}

void ParticleSystemRenderer::UpdateRenderer()
{
    if (FindSystem() != nullptr)
    {
        m_VisibilitySwitch = true;
        SetBoundsDirty();
    }
    else
        LeavePendingList();
    Super::UpdateRenderer();
}

ParticleSystem* ParticleSystemRenderer::FindSystem() const
{
    return SystemOf(GetGameObjectPtr());
}

size_t ParticleSystemRenderer::CountParticles(const ParticleSystem& system, bool root)
{
    size_t total = 0;
    WalkCountedSystems(const_cast<ParticleSystem&>(system), root,
                       [&](ParticleSystem& s) { total += s.GetParticleCount(); });
    return total;
}

void ParticleSystemRenderer::CombineBounds(const ParticleSystem& system, Vector3f& boxMin, Vector3f& boxMax,
                                           bool root) const
{
    const GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->QueryTransform() : nullptr;
    const Matrix4x4f toRenderer =
        transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f::Identity();
    bool first = root;
    WalkCountedSystems(const_cast<ParticleSystem&>(system), root, [&](ParticleSystem& s) {
        Vector3f lo = s.GetState().boundsMin, hi = s.GetState().boundsMax;
        if (!s.GetSettings().moveWithTransform)
        {
            const float inf = std::numeric_limits<float>::infinity();
            Vector3f tlo(inf, inf, inf), thi(-inf, -inf, -inf);
            for (int c = 0; c < 8; ++c)
            {
                const Vector3f corner((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
                const Vector3f p = toRenderer.MultiplyPoint3(corner);
                tlo = Min(tlo, p);
                thi = Max(thi, p);
            }
            lo = tlo;
            hi = thi;
        }
        if (first)
        {
            boxMin = lo;
            boxMax = hi;
            first = false;
        }
        else
        {
            boxMin = Min(boxMin, lo);
            boxMax = Max(boxMax, hi);
        }
    });
}

void ParticleSystemRenderer::Render(int, const ShaderChannelBindings* channels)
{
    ParticleSystem::SyncJobs();
    ParticleSystem* system = FindSystem();
    if (system == nullptr || GetRenderManagerPtr() == nullptr || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    const size_t total = CountParticles(*system, true);
    if (total == 0)
        return;
    DrawParticles(*system, channels, nullptr, total);
}

void ParticleSystemRenderer::DrawParticles(ParticleSystem& system, const ShaderChannelBindings* channels,
                                           ParticleQuadVertex* target, size_t total)
{
    if (!IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    ParticleCameraData camera;
    if (!CurrentCameraData(camera))
        return;
    Matrix4x4f view;
    std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, view.m_Data);
    const bool own = total <= system.GetParticleCount();
    ParticleMeshSource meshes[4];
    int meshCount = 0;
    if (m_Quad.renderMode == kParticleMesh)
    {
        // The meshes from slot 0 on, up to the first slot without a usable mesh; none: nothing to draw.
        while (meshCount < 4)
        {
            const Mesh* mesh = m_Meshes[meshCount].Get();
            if (mesh == nullptr || !meshes[meshCount].Read(*mesh))
                break;
            ++meshCount;
        }
        if (meshCount == 0 || target != nullptr)
            return;
        system.UseAxisOfRotation();
    }

    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    dynamic_array<float> sizes(kMemTempAlloc);
    dynamic_array<float> frames(kMemTempAlloc);
    const bool sheet = system.HasSheetFrames();
    ParticleArrays gathered;
    ParticleArrays* source = &system.GetParticles();
    Matrix4x4f particleToWorld = Matrix4x4f::Identity();
    if (own)
    {
        if (system.GetSettings().moveWithTransform)
            particleToWorld = LocalToWorldNoScale(system);
        if (m_SortMode != kSortNone)
            SortParticles(system.GetParticles(), m_SortMode, Matrix4x4f(view) * particleToWorld, nullptr, nullptr,
                          nullptr);
        const size_t n = system.GetParticleCount();
        colors.resize_uninitialized(n);
        sizes.resize_uninitialized(n);
        if (sheet)
            frames.resize_initialized(n, 0.0f);
        system.ApplyRenderModules(colors.data(), sizes.data(), sheet ? frames.data() : nullptr, 0, n);
    }
    else
    {
        colors.resize_uninitialized(total);
        sizes.resize_uninitialized(total);
        if (sheet)
            frames.resize_initialized(total, 0.0f);
        WalkCountedSystems(system, true, [&](ParticleSystem& s) {
            const size_t start = gathered.GetParticleCount();
            const size_t n = s.GetParticleCount();
            if (start + n > total)
                return;
            gathered.AppendAt(s.GetParticles(), start);
            if (s.GetSettings().moveWithTransform)
            {
                const Matrix4x4f m = LocalToWorldNoScale(s);
                for (size_t i = start; i < start + n; ++i)
                {
                    gathered.position[i] = m.MultiplyPoint3(gathered.position[i]);
                    gathered.velocity[i] = m.MultiplyVector3(gathered.velocity[i]);
                    gathered.animatedVelocity[i] = m.MultiplyVector3(gathered.animatedVelocity[i]);
                }
            }
            s.ApplyRenderModules(colors.data() + start, sizes.data() + start, sheet ? frames.data() + start : nullptr,
                                 0, n);
        });
        total = gathered.GetParticleCount();
        if (m_SortMode != kSortNone)
            SortParticles(gathered, m_SortMode, view, colors.data(), sizes.data(), sheet ? frames.data() : nullptr);
        source = &gathered;
    }
    const size_t count = source->GetParticleCount();
    if (meshCount > 0)
    {
        const ShaderChannelBindings fallback = DefaultQuadBindings();
        DrawParticleMeshInstances(device, meshes, meshCount, *source, colors.data(), sizes.data(), count,
                                  channels != nullptr ? *channels : fallback, view, particleToWorld);
        device.SetViewMatrix(view.GetPtr());
        return;
    }
    int tilesX = 1, tilesY = 1;
    system.GetUVTiles(tilesX, tilesY);
    ParticleRenderSetup setup;
    Matrix4x4f particleToView, viewToWorld;
    BuildParticleRenderSetup(m_Quad, camera, view, particleToWorld, tilesX, tilesY, sheet, setup, particleToView,
                             viewToWorld);
    const float* frameValues = sheet ? frames.data() : nullptr;
    if (target != nullptr)
    {
        FillParticleQuads(m_Quad, setup, *source, colors.data(), sizes.data(), frameValues, 0, count, particleToView,
                          viewToWorld, target);
        return;
    }
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    const ShaderChannelBindings fallback = DefaultQuadBindings();
    if (channels == nullptr)
        channels = &fallback;
    const Matrix4x4f identity = Matrix4x4f::Identity();
    for (size_t first = 0; first < count; first += kMaxParticlesPerChunk)
    {
        const size_t chunk = std::min<size_t>(kMaxParticlesPerChunk, count - first);
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo->GetChunk(kParticleQuadChannels, int(chunk * 4), 0, kDrawQuads, &vertices, &indices))
            break;
        FillParticleQuads(m_Quad, setup, *source, colors.data(), sizes.data(), frameValues, first, first + chunk,
                          particleToView, viewToWorld, static_cast<ParticleQuadVertex*>(vertices));
        vbo->ReleaseChunk(int(chunk * 4), 0);
        device.SetViewMatrix(identity.GetPtr());
        vbo->DrawChunk(*channels);
        device.SetViewMatrix(view.GetPtr());
    }
}

void ParticleSystemRenderer::RenderMultiple(ParticleSystemRenderer* const* renderers, int count,
                                            const ShaderChannelBindings* channels)
{
    ParticleSystem::SyncJobs();
    if (!IsGfxDeviceCreated() || GetRenderManagerPtr() == nullptr || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const ShaderChannelBindings fallback = DefaultQuadBindings();
    if (channels == nullptr)
        channels = &fallback;

    struct Entry
    {
        ParticleSystemRenderer* renderer;
        ParticleSystem* system;
        size_t particles;
    };
    dynamic_array<Entry> group(kMemTempAlloc);
    size_t groupTotal = 0;
    auto drawGroup = [&]() {
        if (group.empty())
            return;
        if (group.size() == 1 && groupTotal > size_t(kMaxParticlesPerChunk))
        {
            group[0].renderer->DrawParticles(*group[0].system, channels, nullptr, group[0].particles);
        }
        else if (DynamicVBO* vbo = device.GetDynamicVBO())
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            if (vbo->GetChunk(kParticleQuadChannels, int(groupTotal * 4), 0, kDrawQuads, &vertices, &indices))
            {
                Matrix4x4f view;
                std::copy(device.GetViewMatrix(), device.GetViewMatrix() + 16, view.m_Data);
                ParticleQuadVertex* out = static_cast<ParticleQuadVertex*>(vertices);
                for (const Entry& e : group)
                {
                    e.renderer->DrawParticles(*e.system, channels, out, e.particles);
                    out += e.particles * 4;
                }
                vbo->ReleaseChunk(int(groupTotal * 4), 0);
                device.SetViewMatrix(Matrix4x4f::Identity().GetPtr());
                vbo->DrawChunk(*channels);
                if (group.size() > 1)
                    device.AddBatchingStats(int(groupTotal * 2), int(groupTotal * 4), int(group.size()));
                device.SetViewMatrix(view.GetPtr());
            }
        }
        group.clear();
        groupTotal = 0;
    };
    for (int i = 0; i < count; ++i)
    {
        ParticleSystemRenderer* renderer = renderers[i];
        ParticleSystem* system = renderer != nullptr ? renderer->FindSystem() : nullptr;
        if (system == nullptr)
            continue;
        // Mesh-mode renderers write no quads into a shared buffer: they draw their own batches between groups.
        if (renderer->m_Quad.renderMode == kParticleMesh)
        {
            const size_t n = CountParticles(*system, true);
            if (n != 0)
            {
                drawGroup();
                renderer->DrawParticles(*system, channels, nullptr, n);
            }
            continue;
        }
        const size_t n = CountParticles(*system, true);
        if (n == 0)
            continue;
        if (groupTotal + n > size_t(kMaxParticlesPerChunk))
            drawGroup();
        group.push_back(Entry{renderer, system, n});
        groupTotal += n;
    }
    drawGroup();
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    if (GameObject* go = GetGameObjectPtr())
        if (ParticleSystem* system = static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem)))
            system->OnRendererVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    if (GameObject* go = GetGameObjectPtr())
        if (ParticleSystem* system = static_cast<ParticleSystem*>(go->FindComponentByClass(kClassParticleSystem)))
            system->OnRendererInvisible();
}
