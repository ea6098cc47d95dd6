#include "Runtime/Meshes/Asset/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Kernels/VertexKernels.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(Mesh)

namespace
{
const uint32_t kVertexBit = 1u << kShaderChannelVertex;

std::mutex gInternalIdLock;
std::vector<int>& FreeInternalIds()
{
    static std::vector<int> ids;
    return ids;
}
int gNextInternalId = 1;

void ReportMeshError(const char* message, const Object* object)
{
    ErrorStringObject(message, object ? object->GetInstanceID() : 0);
}
} // namespace

int AllocateMeshInternalID()
{
    std::lock_guard<std::mutex> lock(gInternalIdLock);
    std::vector<int>& ids = FreeInternalIds();
    if (!ids.empty())
    {
        const int id = ids.back();
        ids.pop_back();
        return id;
    }
    return gNextInternalId++;
}

void FreeMeshInternalID(int id)
{
    if (id <= 0)
        return;
    std::lock_guard<std::mutex> lock(gInternalIdLock);
    FreeInternalIds().push_back(id);
}

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_SubMeshes.resize(1);
}

Mesh::~Mesh()
{
    ReleaseSharedResources();
    m_Users.clear();
}

namespace
{
MeshCollisionServices g_MeshCollisionServices;
bool g_HasMeshCollisionServices = false;
} // namespace

void SetMeshCollisionServices(const MeshCollisionServices* services)
{
    g_HasMeshCollisionServices = services != nullptr;
    g_MeshCollisionServices = services != nullptr ? *services : MeshCollisionServices();
}

const MeshCollisionServices* GetMeshCollisionServices()
{
    return g_HasMeshCollisionServices ? &g_MeshCollisionServices : nullptr;
}

bool Mesh::ReleaseSharedResources()
{
    WaitForDeviceFence();
    NotifyUsers(kOnDidModifyMeshDelete);
    ReleaseCollisionShapes();
    DestroyVBO();
    FreeMeshInternalID(m_InternalID);
    m_InternalID = 0;
    return true;
}

void Mesh::DestroyVBO()
{
    if (m_VBO)
        if (GfxDevice* device = GetGfxDevicePtr())
            device->DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_VBOChannels = 0;
    m_VerticesDirty = m_IndicesDirty = true;
}

void Mesh::ReleaseCollisionShapes()
{
    const MeshCollisionServices* services = GetMeshCollisionServices();
    if (services != nullptr)
    {
        if (m_CollisionTriangle != nullptr && services->releaseTriangleMesh != nullptr)
            services->releaseTriangleMesh(m_CollisionTriangle);
        if (m_CollisionConvex != nullptr && services->releaseConvexMesh != nullptr)
            services->releaseConvexMesh(m_CollisionConvex);
        for (void* stream : {m_CollisionStreamTriangle, m_CollisionStreamConvex})
            if (stream != nullptr && services->deleteStream != nullptr)
                services->deleteStream(stream);
    }
    m_CollisionTriangle = m_CollisionConvex = nullptr;
    m_CollisionStreamTriangle = m_CollisionStreamConvex = nullptr;
}

void* Mesh::GetCollisionShape(bool convex)
{
    const MeshCollisionServices* services = GetMeshCollisionServices();
    if (services == nullptr || services->createMeshFromMesh == nullptr)
        return nullptr;
    // Shapes cooked from older geometry are dropped; each is cooked again when asked for.
    if (m_CollisionStale)
    {
        if (m_CollisionTriangle != nullptr && services->releaseTriangleMesh != nullptr)
            services->releaseTriangleMesh(m_CollisionTriangle);
        if (m_CollisionConvex != nullptr && services->releaseConvexMesh != nullptr)
            services->releaseConvexMesh(m_CollisionConvex);
        m_CollisionTriangle = m_CollisionConvex = nullptr;
        m_CollisionStale = false;
    }
    void*& shape = convex ? m_CollisionConvex : m_CollisionTriangle;
    if (shape == nullptr)
        shape = services->createMeshFromMesh(*this, convex);
    return shape;
}

void* Mesh::GetCollisionTriangleMesh()
{
    return GetCollisionShape(false);
}

void* Mesh::GetCollisionConvexMesh()
{
    return GetCollisionShape(true);
}

void Mesh::AwakeFromLoadThreaded()
{
    const MeshCollisionServices* services = GetMeshCollisionServices();
    if (services == nullptr || services->createStreamFromMesh == nullptr)
        return;
    if ((m_MeshUsageFlags & 4) && m_CollisionStreamTriangle == nullptr)
        m_CollisionStreamTriangle = services->createStreamFromMesh(*this, false);
    if ((m_MeshUsageFlags & 2) && m_CollisionStreamConvex == nullptr)
        m_CollisionStreamConvex = services->createStreamFromMesh(*this, true);
}

void Mesh::AwakeFromLoad(int mode)
{
    // Collision shapes: an awake other than a load from disk makes held shapes stale; after a threaded load the
    // streams cooked on the loading thread become the shapes.
    if ((m_CollisionTriangle != nullptr || m_CollisionConvex != nullptr) && !(mode & 1))
        m_CollisionStale = true;
    if (mode & 2)
    {
        const MeshCollisionServices* services = GetMeshCollisionServices();
        void** streams[2] = {&m_CollisionStreamTriangle, &m_CollisionStreamConvex};
        for (int convex = 0; convex < 2; ++convex)
        {
            void*& stream = *streams[convex];
            if (stream == nullptr || services == nullptr)
                continue;
            void*& shape = convex ? m_CollisionConvex : m_CollisionTriangle;
            if (shape == nullptr && services->createMeshFromStream != nullptr)
            {
                shape = services->createMeshFromStream(convex != 0, stream);
                m_CollisionStale = false;
            }
            if (services->deleteStream != nullptr)
                services->deleteStream(stream);
            stream = nullptr;
        }
    }
    UploadMeshData(!m_IsReadable);
    if (m_InternalID == 0)
        m_InternalID = AllocateMeshInternalID();
}

// ---- vertex channels ----

void Mesh::WaitForDeviceFence()
{
    if (!m_FencePending)
        return;
    if (GfxDevice* device = GetGfxDevicePtr())
        device->WaitOnCpuFence(m_DeviceFence);
    m_FencePending = false;
}

void Mesh::SetDeviceFence(uint32_t fence)
{
    m_DeviceFence = fence;
    m_FencePending = true;
}

void Mesh::SetVertices(const Vector3f* positions, size_t count)
{
    if (m_StreamCompression)
        return;
    if (count >= 65536)
    {
        ReportMeshError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", this);
        return;
    }
    const uint32_t n = uint32_t(count), old = m_VertexData.GetVertexCount();
    if (n < old && !IndicesInRange(n))
    {
        ReportMeshError("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced "
                        "by the triangles array.",
                        this);
        return;
    }
    WaitForDeviceFence();
    if (n != old)
    {
        const uint32_t others = GetAvailableChannels() & ~kVertexBit;
        ResizeVertices(n, GetAvailableChannels() | kVertexBit);
        if (old != 0 && n > old && others)
            InitChannelsToDefault(old, n - old, others);
    }
    if (n && positions)
    {
        StrideIterator<Vector3f> out = m_VertexData.GetVector3fChannel(kShaderChannelVertex);
        for (uint32_t i = 0; i < n; ++i)
            out[i] = positions[i];
    }
    SetChannelsDirty(kVertexBit, false);
    if (n != old)
        RecalculateBounds();
}

template<class T> bool Mesh::SetChannel(int channel, const char* name, const T* data, size_t count)
{
    if (m_StreamCompression)
        return false;
    WaitForDeviceFence();
    const uint32_t bit = 1u << channel;
    if (data && count)
    {
        if (count != m_VertexData.GetVertexCount())
        {
            char message[256];
            std::snprintf(message, sizeof(message),
                          "Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                          "Mesh.vertices array.",
                          name);
            ReportMeshError(message, this);
            return false;
        }
        if (!HasChannel(channel))
            ResizeVertices(m_VertexData.GetVertexCount(), GetAvailableChannels() | bit);
        uint8_t* out = m_VertexData.GetChannelDataPtr(channel);
        const int stride = m_VertexData.GetChannelStride(channel);
        for (size_t i = 0; i < count; ++i)
            std::memcpy(out + i * size_t(stride), &data[i], sizeof(T));
    }
    else
        ResizeVertices(m_VertexData.GetVertexCount(), GetAvailableChannels() & ~bit);
    SetChannelsDirty(bit, false);
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, size_t count)
{
    SetChannel(kShaderChannelNormal, "normals", normals, count);
}

void Mesh::SetTangents(const Vector4f* tangents, size_t count)
{
    SetChannel(kShaderChannelTangent, "tangents", tangents, count);
}

void Mesh::SetUV(int index, const Vector2f* uv, size_t count)
{
    if (index == 0)
        SetChannel(kShaderChannelTexCoord0, "uv", uv, count);
    else if (index == 1)
        SetChannel(kShaderChannelTexCoord1, "uv2", uv, count);
}

void Mesh::SetColors32(const ColorRGBA32* colors, size_t count)
{
    if (SetChannel(kShaderChannelColor, "colors", colors, count))
        m_ColorsInDeviceOrder = true;
}

void Mesh::SetColors(const ColorRGBAf* colors, size_t count)
{
    std::vector<ColorRGBA32> bytes;
    if (colors && count)
    {
        bytes.resize(count);
        auto toByte = [](float c) -> uint8_t {
            if (c > 1.0f)
                return 255;
            if (!(c > 0.0f))
                return 0;
            return uint8_t(std::floor(c * 255.0f + 0.5f));
        };
        for (size_t i = 0; i < count; ++i)
            bytes[i] = ColorRGBA32(toByte(colors[i].r), toByte(colors[i].g), toByte(colors[i].b), toByte(colors[i].a));
    }
    SetColors32(bytes.empty() ? nullptr : bytes.data(), count);
}

namespace
{
template<class T> void ExtractChannel(const VertexData& data, int channel, T* out)
{
    const uint8_t* in = data.GetChannelDataPtr(channel);
    if (!in || !out || data.GetChannel(channel).format != (channel == kShaderChannelColor ? kChannelFormatColor
                                                                                           : kChannelFormatFloat))
        return;
    const int stride = data.GetChannelStride(channel);
    for (uint32_t i = 0; i < data.GetVertexCount(); ++i)
        std::memcpy(&out[i], in + size_t(i) * size_t(stride), sizeof(T));
}
} // namespace

void Mesh::ExtractVertices(Vector3f* out) const
{
    ExtractChannel(m_VertexData, kShaderChannelVertex, out);
}
void Mesh::ExtractNormals(Vector3f* out) const
{
    ExtractChannel(m_VertexData, kShaderChannelNormal, out);
}
void Mesh::ExtractTangents(Vector4f* out) const
{
    ExtractChannel(m_VertexData, kShaderChannelTangent, out);
}
void Mesh::ExtractUV(int index, Vector2f* out) const
{
    ExtractChannel(m_VertexData, index == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1, out);
}
void Mesh::ExtractColors32(ColorRGBA32* out) const
{
    ExtractChannel(m_VertexData, kShaderChannelColor, out);
}
void Mesh::ExtractColors(ColorRGBAf* out) const
{
    std::vector<ColorRGBA32> bytes(m_VertexData.GetVertexCount());
    ExtractColors32(bytes.data());
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = ColorRGBAf(bytes[i].r / 255.0f, bytes[i].g / 255.0f, bytes[i].b / 255.0f, bytes[i].a / 255.0f);
}

void Mesh::InitChannelsToDefault(uint32_t first, uint32_t count, uint32_t channelMask)
{
    const uint32_t end = std::min(first + count, m_VertexData.GetVertexCount());
    const uint32_t mask = channelMask & GetAvailableChannels();
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!(mask & (1u << c)))
            continue;
        uint8_t* base = m_VertexData.GetChannelDataPtr(c);
        const int stride = m_VertexData.GetChannelStride(c);
        const ChannelInfo& info = m_VertexData.GetChannel(c);
        const size_t size = size_t(GetVertexFormatSize(info.format)) * info.dimension;
        const bool copyUV0 = c == kShaderChannelTexCoord1 && HasChannel(kShaderChannelTexCoord0) &&
                             m_VertexData.GetChannel(kShaderChannelTexCoord0).format == info.format;
        for (uint32_t v = first; v < end; ++v)
        {
            uint8_t* out = base + size_t(v) * size_t(stride);
            if (c == kShaderChannelColor)
                std::memset(out, 255, size);
            else if (copyUV0)
                std::memcpy(out,
                            m_VertexData.GetChannelDataPtr(kShaderChannelTexCoord0) +
                                size_t(v) * size_t(m_VertexData.GetChannelStride(kShaderChannelTexCoord0)),
                            size);
            else
                std::memset(out, 0, size);
        }
    }
}

// ---- indices and sub-meshes ----

bool Mesh::IndicesInRange(uint32_t vertexCount, const uint16_t* indices, size_t count) const
{
    if (!indices)
    {
        indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
        count = m_IndexBuffer.size() / 2;
    }
    for (size_t i = 0; i < count; ++i)
    {
        uint16_t index;
        std::memcpy(&index, indices + i, 2);
        if (index >= vertexCount)
            return false;
    }
    return true;
}

void Mesh::SetSubMeshCount(int count)
{
    WaitForDeviceFence();
    if (count < 0)
        return;
    const size_t n = size_t(count);
    if (n == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
    }
    else if (n < m_SubMeshes.size())
    {
        m_IndexBuffer.resize(std::min<size_t>(m_SubMeshes[n].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize(n);
    }
    else if (n > m_SubMeshes.size())
    {
        SubMesh fresh;
        fresh.firstByte = uint32_t(m_IndexBuffer.size());
        m_SubMeshes.resize(n, fresh);
        RecalculateBounds();
        return;
    }
    else
        return;
    SetChannelsDirty(0, true);
}

bool Mesh::SetIndices(const uint32_t* indices, size_t count, int subMesh, int topology)
{
    return SetIndicesWithFlags(indices, count, subMesh, topology, kMeshMarkCollisionStale);
}

bool Mesh::SetIndicesWithFlags(const void* indices, size_t count, int subMesh, int topology, int flags)
{
    WaitForDeviceFence();
    if (!indices && count && !(flags & kMeshOnlySizeIndices))
    {
        ReportMeshError("failed setting triangles. triangles is NULL", this);
        return false;
    }
    if (subMesh < 0 || size_t(subMesh) >= m_SubMeshes.size())
    {
        ReportMeshError("Failed setting triangles. Submesh index is out of bounds.", this);
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ReportMeshError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                        this);
        return false;
    }
    if (!(flags & kMeshOnlySizeIndices))
    {
        const uint32_t vertices = m_VertexData.GetVertexCount();
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t index = (flags & kMeshIndices16Bit) ? static_cast<const uint16_t*>(indices)[i]
                                                                : static_cast<const uint32_t*>(indices)[i];
            if (index >= vertices)
            {
                ReportMeshError("Failed setting triangles. Some indices are referencing out of bounds vertices.", this);
                return false;
            }
        }
    }
    SetIndexData(subMesh, count, indices, flags);
    SubMesh& sub = m_SubMeshes[size_t(subMesh)];
    sub.topology = topology;
    if (flags & kMeshWholeRangeFirstSubMesh)
    {
        m_SubMeshes[0].firstVertex = 0;
        m_SubMeshes[0].vertexCount = m_VertexData.GetVertexCount();
        m_SubMeshes[0].localAABB = m_LocalAABB;
    }
    else
    {
        UpdateSubMeshVertexRange(subMesh);
        RecalculateSubMeshBounds(subMesh);
        NotifyUsers(kOnDidModifyMeshBounds);
    }
    if (flags & kMeshMarkCollisionStale)
        m_CollisionStale = true;
    SetChannelsDirty(0, true);
    return true;
}

void Mesh::SetIndexData(int subMesh, size_t count, const void* indices, int flags)
{
    SubMesh& sub = m_SubMeshes[size_t(subMesh)];
    const size_t start = std::min<size_t>(sub.firstByte, m_IndexBuffer.size());
    const size_t oldBytes = std::min<size_t>(size_t(sub.indexCount) * 2, m_IndexBuffer.size() - start);
    const size_t newBytes = count * 2;
    if (newBytes > oldBytes)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + std::ptrdiff_t(start + oldBytes), newBytes - oldBytes, 0);
    else
        m_IndexBuffer.erase(m_IndexBuffer.begin() + std::ptrdiff_t(start + newBytes),
                            m_IndexBuffer.begin() + std::ptrdiff_t(start + oldBytes));
    sub.indexCount = uint32_t(count);
    for (size_t i = size_t(subMesh) + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + 2 * m_SubMeshes[i - 1].indexCount;
    if (flags & kMeshOnlySizeIndices)
        return;
    uint8_t* out = m_IndexBuffer.data() + start;
    for (size_t i = 0; i < count; ++i)
    {
        const uint16_t index = (flags & kMeshIndices16Bit) ? static_cast<const uint16_t*>(indices)[i]
                                                            : uint16_t(static_cast<const uint32_t*>(indices)[i]);
        std::memcpy(out + 2 * i, &index, 2);
    }
}

const uint16_t* Mesh::GetSubMeshIndices(int subMesh) const
{
    if (m_IndexBuffer.empty() || subMesh < 0 || size_t(subMesh) >= m_SubMeshes.size() ||
        m_SubMeshes[size_t(subMesh)].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[size_t(subMesh)].firstByte);
}

namespace
{
// The sub-mesh's indices when its range lies inside the buffer, else null.
const uint8_t* SubMeshRange(const std::vector<uint8_t>& buffer, const SubMesh& sub)
{
    if (uint64_t(sub.firstByte) + uint64_t(sub.indexCount) * 2 > buffer.size())
        return nullptr;
    return buffer.data() + sub.firstByte;
}

uint16_t IndexAt(const uint8_t* data, size_t i)
{
    uint16_t index;
    std::memcpy(&index, data + 2 * i, 2);
    return index;
}
} // namespace

void StripToTriangles(const uint16_t* strip, size_t count, std::vector<uint32_t>& out)
{
    for (size_t i = 0; i + 2 < count; ++i)
    {
        uint16_t a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || b == c || a == c)
            continue;
        if (i & 1)
            std::swap(a, b);
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
}

bool Mesh::AppendSubMeshTriangles(std::vector<uint32_t>& out, int subMesh) const
{
    if (subMesh < 0 || size_t(subMesh) >= m_SubMeshes.size())
    {
        ReportMeshError("Failed getting triangles. Submesh index is out of bounds.", this);
        return false;
    }
    const SubMesh& sub = m_SubMeshes[size_t(subMesh)];
    if (sub.topology == kPrimitiveLines || sub.topology == kPrimitiveLineStrip || sub.topology == kPrimitivePoints)
    {
        ReportMeshError("Failed getting triangles. Submesh topology is lines or points.", this);
        return false;
    }
    const uint8_t* data = SubMeshRange(m_IndexBuffer, sub);
    if (!data)
        return false;
    if (sub.topology == kPrimitiveTriangles)
        for (uint32_t i = 0; i < sub.indexCount; ++i)
            out.push_back(IndexAt(data, i));
    else if (sub.topology == kPrimitiveTriangleStrip)
    {
        std::vector<uint16_t> strip(sub.indexCount);
        std::memcpy(strip.data(), data, strip.size() * 2);
        StripToTriangles(strip.data(), strip.size(), out);
    }
    else if (sub.topology == kPrimitiveQuads)
        for (uint32_t q = 0; q + 3 < sub.indexCount; q += 4)
        {
            const uint32_t a = IndexAt(data, q), b = IndexAt(data, q + 1), c = IndexAt(data, q + 2),
                           d = IndexAt(data, q + 3);
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    return true;
}

void Mesh::GetTriangles(std::vector<uint32_t>& out) const
{
    out.clear();
    for (int s = 0; s < GetSubMeshCount(); ++s)
        AppendSubMeshTriangles(out, s);
}

void Mesh::GetSubMeshTriangles(std::vector<uint32_t>& out, int subMesh) const
{
    out.clear();
    AppendSubMeshTriangles(out, subMesh);
}

void Mesh::GetIndices(std::vector<uint32_t>& out, int subMesh) const
{
    out.clear();
    if (subMesh < 0 || size_t(subMesh) >= m_SubMeshes.size())
    {
        ReportMeshError("Failed getting indices. Submesh index is out of bounds.", this);
        return;
    }
    const SubMesh& sub = m_SubMeshes[size_t(subMesh)];
    if (const uint8_t* data = SubMeshRange(m_IndexBuffer, sub))
        for (uint32_t i = 0; i < sub.indexCount; ++i)
            out.push_back(IndexAt(data, i));
}

int Mesh::GetPrimitiveCount() const
{
    int total = 0;
    for (const SubMesh& sub : m_SubMeshes)
    {
        const int n = int(sub.indexCount);
        switch (sub.topology)
        {
        case kPrimitiveTriangles: total += n / 3; break;
        case kPrimitiveTriangleStrip: total += std::max(n - 2, 0); break;
        case kPrimitiveQuads: total += (n / 4) * 2; break;
        case kPrimitiveLines: total += n / 2; break;
        case kPrimitiveLineStrip: total += std::max(n - 1, 0); break;
        case kPrimitivePoints: total += n; break;
        default: break;
        }
    }
    return total;
}

// ---- bounds and normals ----

void Mesh::UpdateSubMeshVertexRange(int subMesh)
{
    SubMesh& sub = m_SubMeshes[size_t(subMesh)];
    const uint8_t* data = SubMeshRange(m_IndexBuffer, sub);
    if (sub.indexCount == 0 || !data)
    {
        sub.firstVertex = sub.vertexCount = 0;
        return;
    }
    uint16_t low = 0xFFFF, high = 0;
    for (uint32_t i = 0; i < sub.indexCount; ++i)
    {
        const uint16_t index = IndexAt(data, i);
        low = std::min(low, index);
        high = std::max(high, index);
    }
    sub.firstVertex = low;
    sub.vertexCount = uint32_t(high - low) + 1;
}

void Mesh::RecalculateSubMeshBounds(int subMesh)
{
    SubMesh& sub = m_SubMeshes[size_t(subMesh)];
    const uint8_t* data = SubMeshRange(m_IndexBuffer, sub);
    StrideIterator<Vector3f> positions = m_VertexData.GetVector3fChannel(kShaderChannelVertex);
    if (sub.indexCount == 0 || !data || positions.IsNull())
    {
        sub.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    MinMaxAABB box;
    const uint32_t vertices = m_VertexData.GetVertexCount();
    for (uint32_t i = 0; i < sub.indexCount; ++i)
    {
        const uint16_t index = IndexAt(data, i);
        if (index < vertices)
            box.Encapsulate(positions[index]);
    }
    sub.localAABB = box.IsValid() ? box.ToAABB() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void Mesh::RecalculateBoundsNoNotify()
{
    MinMaxAABB box;
    StrideIterator<Vector3f> positions = m_VertexData.GetVector3fChannel(kShaderChannelVertex);
    const uint32_t n = m_VertexData.GetVertexCount();
    if (!positions.IsNull())
    {
        for (uint32_t i = 0; i < n; ++i)
            box.Encapsulate(positions[i]);
        for (const BlendShapeVertex& v : m_Shapes.vertices)
            if (v.index < n)
                box.Encapsulate(positions[v.index] + v.vertex);
    }
    m_LocalAABB = n && box.IsValid() ? box.ToAABB() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    for (int s = 0; s < GetSubMeshCount(); ++s)
        RecalculateSubMeshBounds(s);
}

void Mesh::RecalculateBounds()
{
    RecalculateBoundsNoNotify();
    NotifyUsers(kOnDidModifyMeshBounds);
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyUsers(kOnDidModifyMeshBounds);
}

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression)
        return;
    WaitForDeviceFence();
    const uint32_t n = m_VertexData.GetVertexCount();
    if (n)
    {
        if (!HasChannel(kShaderChannelNormal))
            ResizeVertices(n, GetAvailableChannels() | (1u << kShaderChannelNormal));
        std::vector<uint32_t> triangles;
        GetTriangles(triangles);
        StrideIterator<Vector3f> positions = m_VertexData.GetVector3fChannel(kShaderChannelVertex);
        StrideIterator<Vector3f> normals = m_VertexData.GetVector3fChannel(kShaderChannelNormal);
        if (m_VertexData.GetChannel(kShaderChannelNormal).format == kChannelFormatFloat)
            CalculateVertexNormals(positions, normals, triangles.data(), n, triangles.size() / 3);
    }
    SetChannelsDirty(1u << kShaderChannelNormal, false);
}

// ---- life cycle ----

void Mesh::AddUser(Object* user)
{
    if (user && std::find(m_Users.begin(), m_Users.end(), user) == m_Users.end())
        m_Users.push_back(user);
}

void Mesh::RemoveUser(Object* user)
{
    m_Users.erase(std::remove(m_Users.begin(), m_Users.end(), user), m_Users.end());
}

void Mesh::NotifyUsers(const EngineMessage& message)
{
    if (m_Users.empty())
        return;
    const std::vector<Object*> users = m_Users;
    for (Object* user : users)
    {
        MessageData data;
        data.SetPointer(this, kClassID);
        SendMessageToObject(user, message, data);
    }
}

void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged)
{
    m_VerticesDirty |= changedChannels != 0;
    m_IndicesDirty |= indicesChanged;
    if ((changedChannels & kVertexBit) || indicesChanged)
    {
        m_CollisionStale = true;
        m_BoneBounds.clear();
    }
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::DropSkinCaches()
{
    m_BoneBounds.clear();
    m_Skin2.clear();
    m_Skin1.clear();
    m_MaxBoneIndex = -1;
}

void Mesh::Clear(bool keepVertexLayout)
{
    WaitForDeviceFence();
    const uint32_t held = GetAvailableChannels();
    m_SubMeshes.assign(1, SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    if (m_VertexData.GetVertexCount())
    {
        if (keepVertexLayout)
            ResizeVertices(0, held);
        else
            m_VertexData.Clear();
    }
    m_Skin.clear();
    DropSkinCaches();
    m_ColorsInDeviceOrder = false;
    SetChannelsDirty(held, true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    WaitForDeviceFence();
    const uint32_t n = source.m_VertexData.GetVertexCount(), mask = source.GetAvailableChannels();
    m_VertexData.Resize(n, mask, SelectStreamsLayout(), SelectChannelsLayout());
    CopyVertexDataChannels(n, mask & ~((1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                       (1u << kShaderChannelTangent)),
                           source.m_VertexData, m_VertexData);
    Matrix3x3f normalMatrix;
    {
        Matrix4x4f inverse;
        InvertMatrix4x4(matrix, inverse);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                normalMatrix.Get(r, c) = inverse.Get(c, r);
    }
    auto direction = [&](const Vector3f& v) {
        Vector3f d = normalMatrix.MultiplyVector3(v);
        const float length = Magnitude(d);
        return length > 1e-5f ? d / length : Vector3f(0, 0, 0);
    };
    if (mask & kVertexBit)
    {
        StrideIterator<Vector3f> in = source.m_VertexData.GetVector3fChannel(kShaderChannelVertex);
        StrideIterator<Vector3f> out = m_VertexData.GetVector3fChannel(kShaderChannelVertex);
        for (uint32_t i = 0; i < n; ++i)
            out[i] = matrix.MultiplyPoint3(in[i]);
    }
    if (HasChannel(kShaderChannelNormal) && source.HasChannel(kShaderChannelNormal) &&
        source.m_VertexData.GetChannel(kShaderChannelNormal).format == kChannelFormatFloat)
    {
        StrideIterator<Vector3f> in = source.m_VertexData.GetVector3fChannel(kShaderChannelNormal);
        StrideIterator<Vector3f> out = m_VertexData.GetVector3fChannel(kShaderChannelNormal);
        for (uint32_t i = 0; i < n; ++i)
            out[i] = direction(in[i]);
    }
    if (HasChannel(kShaderChannelTangent) && source.HasChannel(kShaderChannelTangent) &&
        source.m_VertexData.GetChannel(kShaderChannelTangent).format == kChannelFormatFloat)
    {
        StrideIterator<Vector4f> in = source.m_VertexData.GetVector4fChannel(kShaderChannelTangent);
        StrideIterator<Vector4f> out = m_VertexData.GetVector4fChannel(kShaderChannelTangent);
        for (uint32_t i = 0; i < n; ++i)
        {
            const Vector3f d = direction(Vector3f(in[i].x, in[i].y, in[i].z));
            out[i] = Vector4f(d.x, d.y, d.z, in[i].w);
        }
    }
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_Skin = source.m_Skin;
    m_LocalAABB = source.m_LocalAABB;
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    DropSkinCaches();
    SetChannelsDirty(mask, true);
}

// ---- skin ----

void Mesh::SetBindposes(const Matrix4x4f* poses, size_t count)
{
    m_BindPose.assign(poses, poses + (poses ? count : 0));
}

bool Mesh::SetBoneWeights(const BoneInfluence* influences, size_t count)
{
    WaitForDeviceFence();
    DropSkinCaches();
    if (influences && count > 0)
    {
        if (count != m_VertexData.GetVertexCount())
        {
            ReportMeshError("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                            "Mesh.vertices array.",
                            this);
            return false;
        }
        m_Skin.assign(influences, influences + count);
        NotifyUsers(kOnDidModifyMesh);
    }
    else
        m_Skin.clear();
    ResizeVertices(m_VertexData.GetVertexCount(), GetAvailableChannels());
    return true;
}

const void* Mesh::GetBoneInfluences(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return m_Skin.data();
    if (bonesPerVertex == 2)
    {
        if (m_Skin2.empty())
        {
            m_Skin2.resize(m_Skin.size());
            for (size_t i = 0; i < m_Skin.size(); ++i)
            {
                const BoneInfluence& in = m_Skin[i];
                BoneInfluence2& out = m_Skin2[i];
                const float sum = in.weight[0] + in.weight[1];
                if (sum > 0.0f)
                {
                    const float scale = 1.0f / sum;
                    out.weight[0] = in.weight[0] * scale;
                    out.weight[1] = in.weight[1] * scale;
                }
                else
                {
                    // Both weights 0: the first bone carries the vertex.
                    out.weight[0] = 1.0f;
                    out.weight[1] = 0.0f;
                }
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_Skin2.data();
    }
    if (bonesPerVertex == 1)
    {
        if (m_Skin1.empty())
        {
            m_Skin1.resize(m_Skin.size());
            for (size_t i = 0; i < m_Skin.size(); ++i)
                m_Skin1[i] = m_Skin[i].boneIndex[0];
        }
        return m_Skin1.data();
    }
    return nullptr;
}

int Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex != -1)
        return m_MaxBoneIndex;
    int largest = 0;
    for (const BoneInfluence& b : m_Skin)
        for (int k = 0; k < 4; ++k)
            largest = std::max(largest, int(b.boneIndex[k]));
    m_MaxBoneIndex = largest;
    return largest;
}

const std::vector<MinMaxAABB>& Mesh::GetBoneBounds()
{
    if (m_BoneBounds.size() != m_BindPose.size())
    {
        m_BoneBounds.assign(m_BindPose.size(), MinMaxAABB());
        if (!m_Skin.empty() && m_Skin.size() == m_VertexData.GetVertexCount())
            ComputeBonesBounds(m_BindPose.data(), m_BindPose.size(),
                               m_VertexData.GetVector3fChannel(kShaderChannelVertex), m_Skin.data(), m_Skin.size(),
                               m_Shapes, m_BoneBounds.data());
    }
    return m_BoneBounds;
}

void ComputeBonesBounds(const Matrix4x4f* bindPoses, size_t bindPoseCount, StrideIterator<Vector3f> positions,
                        const BoneInfluence* influences, size_t vertexCount, const BlendShapeData& blendShapes,
                        MinMaxAABB* boxes)
{
    if (positions.IsNull())
        return;
    std::vector<Vector3f> low, high;
    const bool shapes = !blendShapes.vertices.empty();
    if (shapes)
    {
        low.resize(vertexCount);
        for (size_t v = 0; v < vertexCount; ++v)
            low[v] = positions[v];
        high = low;
        for (const BlendShapeVertex& b : blendShapes.vertices)
            if (b.index < vertexCount)
            {
                const Vector3f p = positions[b.index] + b.vertex;
                low[b.index] = Min(low[b.index], p);
                high[b.index] = Max(high[b.index], p);
            }
    }
    for (size_t v = 0; v < vertexCount; ++v)
        for (int k = 0; k < 4; ++k)
        {
            const int bone = influences[v].boneIndex[k];
            // Influences naming no bind pose (negative or too large) are skipped.
            if (!(influences[v].weight[k] > 0.0f) || bone < 0 || size_t(bone) >= bindPoseCount)
                continue;
            if (shapes)
            {
                boxes[bone].Encapsulate(bindPoses[bone].MultiplyPoint3(low[v]));
                boxes[bone].Encapsulate(bindPoses[bone].MultiplyPoint3(high[v]));
            }
            else
                boxes[bone].Encapsulate(bindPoses[bone].MultiplyPoint3(positions[v]));
        }
}

void Mesh::SetBlendShapeData(const BlendShapeData& shapes)
{
    WaitForDeviceFence();
    m_Shapes = shapes;
    UpdateVertexFormat();
}

// ---- device buffers ----

VertexStreamsLayout Mesh::SelectStreamsLayout() const
{
    return !m_Skin.empty() || m_Shapes.GetChannelCount() > 0 ? kSplitStreamLayout : kSingleStreamLayout;
}

VertexChannelsLayout Mesh::SelectChannelsLayout() const
{
    if (GetGraphicsCaps().hasVertexHalfFloat)
    {
        if (m_StreamCompression == 1)
            return kHalfChannelsLayout;
        if (m_StreamCompression == 2)
            return kCompactChannelsLayout;
    }
    return kFloatChannelsLayout;
}

uint32_t Mesh::ResizeVerticesWithLayout(uint32_t vertexCount, uint32_t channelMask,
                                        const VertexStreamsLayout& streams, const VertexChannelsLayout& channels)
{
    const uint32_t old = GetAvailableChannels();
    if (vertexCount == m_VertexData.GetVertexCount() && channelMask == old &&
        m_VertexData.ConformsToStreamsLayout(streams) && m_VertexData.ConformsToChannelsLayout(channels))
        return 0;
    WaitForDeviceFence();
    m_VertexData.Resize(vertexCount, channelMask, streams, channels);
    if (!m_Skin.empty())
        m_Skin.resize(vertexCount);
    return GetAvailableChannels() & ~old;
}

uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channelMask)
{
    return ResizeVerticesWithLayout(vertexCount, channelMask, SelectStreamsLayout(), SelectChannelsLayout());
}

void Mesh::UpdateVertexFormat()
{
    ResizeVertices(m_VertexData.GetVertexCount(), GetAvailableChannels());
}

void Mesh::UploadMeshData(bool markUnreadable)
{
    if (markUnreadable)
        m_IsReadable = false;
    m_BoneBounds.clear();
    m_Skin2.clear();
    m_Skin1.clear();
    m_MaxBoneIndex = -1;
    ResizeVertices(m_VertexData.GetVertexCount(), GetAvailableChannels());
    if (m_Skin.empty())
        UpdateSharedVBO(GetAvailableChannels());
}

VBO* Mesh::GetSharedVBO(uint32_t channelMask)
{
    if (channelMask == 0)
        channelMask = kVertexBit;
    if (m_VBO)
    {
        if (m_VBO->VertexBufferNeedsRestore())
            m_VerticesDirty = true;
        if (m_VBO->IndexBufferNeedsRestore())
            m_IndicesDirty = true;
    }
    if ((channelMask & ~m_VBOChannels) || m_VerticesDirty || m_IndicesDirty || !m_VBO)
        UpdateSharedVBO(channelMask);
    return m_VBO;
}

void Mesh::UpdateSharedVBO(uint32_t channelMask)
{
    if (m_IndexBuffer.empty() || m_VertexData.GetVertexCount() == 0)
    {
        DestroyVBO();
        return;
    }
    GfxDevice* device = GetGfxDevicePtr();
    if (!device)
        return;
    if (!m_VBO)
    {
        m_VBO = device->CreateVBO();
        if (!m_VBO)
            return;
        m_VBOChannels = 0;
        m_VerticesDirty = m_IndicesDirty = true;
    }
    const uint32_t built = m_VBOChannels;
    const uint32_t wanted = channelMask | built;
    if (m_VerticesDirty || (channelMask & ~built))
    {
        if (m_Dynamic)
            m_VBO->SetStreamMode(0, kStreamModeChanging);
        m_VBO->UploadVertexData(GetChannelLayout(wanted));
    }
    if (m_IndicesDirty)
    {
        if (m_Dynamic)
            m_VBO->SetIndicesDynamic(true);
        const IndexBufferData info = GetIndexBufferInfo();
        m_VBO->UploadIndexData(info.indices, int(info.count));
    }
    m_VerticesDirty = m_IndicesDirty = false;
    m_VBOChannels = wanted;
}

void Mesh::AddMissingChannels(uint32_t channelMask)
{
    const uint32_t colorBit = 1u << kShaderChannelColor;
    if ((channelMask & colorBit) && !HasChannel(kShaderChannelColor) && m_VertexData.GetVertexCount())
    {
        ResizeVertices(m_VertexData.GetVertexCount(), GetAvailableChannels() | colorBit);
        InitChannelsToDefault(0, m_VertexData.GetVertexCount(), colorBit);
    }
}

VertexBufferData Mesh::GetChannelLayout(uint32_t channelMask)
{
    AddMissingChannels(channelMask);
    VertexBufferData out = m_VertexData.GetBufferData();
    if (!out.channels[kShaderChannelTexCoord1].IsValid() && out.channels[kShaderChannelTexCoord0].IsValid())
    {
        out.channels[kShaderChannelTexCoord1] = out.channels[kShaderChannelTexCoord0];
        out.streams[out.channels[kShaderChannelTexCoord0].stream].channelMask |= 1u << kShaderChannelTexCoord1;
    }
    return out;
}

IndexBufferData Mesh::GetIndexBufferInfo() const
{
    IndexBufferData out;
    out.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    out.count = uint32_t(m_IndexBuffer.size() / 2);
    for (const SubMesh& sub : m_SubMeshes)
        if (sub.topology >= 0 && sub.topology < 32)
            out.topologyMask |= 1u << sub.topology;
    return out;
}

bool Mesh::FillVBO(uint32_t channelMask, VBO* target)
{
    if (m_IndexBuffer.empty() || !target)
        return false;
    target->UploadVertexData(GetChannelLayout(channelMask));
    const IndexBufferData info = GetIndexBufferInfo();
    target->UploadIndexData(info.indices, int(info.count));
    return true;
}

// ---- stored-data checks ----

bool Mesh::ValidateStoredGeometry(const char*& reason) const
{
    const uint32_t vertices = m_VertexData.GetVertexCount();
    if (!m_VertexData.IsStoredLayoutValid())
    {
        reason = "its vertex data is shorter than its layout";
        return false;
    }
    if (m_IndexBuffer.size() % 2)
    {
        reason = "its index buffer has an odd size";
        return false;
    }
    for (const SubMesh& sub : m_SubMeshes)
        if (!SubMeshRange(m_IndexBuffer, sub))
        {
            reason = "a sub-mesh lies outside its index buffer";
            return false;
        }
    if (!IndicesInRange(vertices))
    {
        reason = "an index is at or above its vertex count";
        return false;
    }
    if (!m_Skin.empty() && m_Skin.size() != vertices)
    {
        reason = "its skin does not have one entry per vertex";
        return false;
    }
    if (!m_Shapes.IsValid(vertices))
    {
        reason = "its blend shapes lie outside their arrays";
        return false;
    }
    return true;
}

void Mesh::DropGeometryAfterBadRead(const char* reason)
{
    std::string message = "Mesh '" + std::string(GetName()) + "' has invalid stored geometry (" + reason +
                          ") and is loaded without it.";
    ReportMeshError(message.c_str(), this);
    m_VertexData.Clear();
    m_IndexBuffer.clear();
    m_SubMeshes.assign(1, SubMesh());
    m_Skin.clear();
    m_Shapes.Clear();
    DropSkinCaches();
}
