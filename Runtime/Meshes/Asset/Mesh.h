#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Meshes/BlendShapeData.h"
#include "Runtime/Meshes/BoneInfluence.h"
#include "Runtime/Meshes/VertexData.h"

class VBO;
class Mesh;
struct CompressedMesh;

// What meshes ask of the physics module to build their collision shapes. The module installs its services at start-up;
// without them meshes build no shapes. Shapes and streams are the module's own handles.
struct MeshCollisionServices
{
    // A cooked shape of the mesh (convex hull or triangle mesh), or null when the mesh cannot be cooked.
    void* (*createMeshFromMesh)(Mesh& mesh, bool convex);
    // The cooked stream of a shape (may run on a loading thread), and the shape read from such a stream.
    void* (*createStreamFromMesh)(Mesh& mesh, bool convex);
    void* (*createMeshFromStream)(bool convex, void* stream);
    void (*deleteStream)(void* stream);
    void (*releaseTriangleMesh)(void* shape);
    void (*releaseConvexMesh)(void* shape);
};
// Installs the services (null removes them); the table is copied.
void SetMeshCollisionServices(const MeshCollisionServices* services);
const MeshCollisionServices* GetMeshCollisionServices();

// Triangles 0, TriangleStrip 1, Quads 2, Lines 3, LineStrip 4, Points 5: the device's primitive codes.
typedef GfxPrimitiveType MeshTopology;

// One index range of a mesh, drawn with one material.
struct SubMesh
{
    uint32_t firstByte = 0; // of its first index in the index buffer
    uint32_t indexCount = 0;
    int32_t topology = 0; // a MeshTopology
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

// The index-buffer description handed to a device buffer.
struct IndexBufferData
{
    const uint16_t* indices = nullptr;
    uint32_t count = 0;
    uint32_t topologyMask = 0;
};

// SetIndicesWithFlags flags.
enum
{
    kMeshIndices16Bit = 1,
    kMeshMarkCollisionStale = 4,
    kMeshOnlySizeIndices = 8,
    kMeshWholeRangeFirstSubMesh = 16,
};

// The geometry asset: vertex data, 16-bit indices in sub-meshes, bounds, skin and blend shapes, and the device
// buffer it shares with the renderers that draw it.
class Mesh : public NamedObject
{
    VEXIL_DECLARE_OBJECT(Mesh, NamedObject, 43)
public:
    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    DECLARE_OBJECT_SERIALIZE()
    void Awake(AwakeFromLoadMode mode) override { AwakeFromLoad(int(mode)); }
    bool CleanupExternalResources() override { return ReleaseSharedResources(); }

    void ThreadAwake() override { AwakeFromLoadThreaded(); }
    // On the loading thread: the collision streams the usage flags ask for (bit 2 triangles, bit 1 convex).
    void AwakeFromLoadThreaded();
    void AwakeFromLoad(int mode);
    bool ReleaseSharedResources();

    // The cached collision shapes, built on first request (again after the geometry changed); null without a physics
    // module or when the mesh cannot be cooked.
    void* GetCollisionTriangleMesh();
    void* GetCollisionConvexMesh();
    bool IsCollisionStale() const { return m_CollisionStale; }

    // ---- vertex channels ----
    void SetVertices(const Vector3f* positions, size_t count);
    void SetNormals(const Vector3f* normals, size_t count);
    void SetTangents(const Vector4f* tangents, size_t count);
    void SetUV(int index, const Vector2f* uv, size_t count);
    void SetColors32(const ColorRGBA32* colors, size_t count);
    void SetColors(const ColorRGBAf* colors, size_t count);
    void ExtractVertices(Vector3f* out) const;
    void ExtractNormals(Vector3f* out) const;
    void ExtractTangents(Vector4f* out) const;
    void ExtractUV(int index, Vector2f* out) const;
    void ExtractColors32(ColorRGBA32* out) const;
    void ExtractColors(ColorRGBAf* out) const;
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    bool HasChannel(int channel) const { return m_VertexData.HasChannel(channel); }
    void InitChannelsToDefault(uint32_t first, uint32_t count, uint32_t channelMask);
    int GetVertexCount() const { return int(m_VertexData.GetVertexCount()); }
    const VertexData& GetVertexData() const { return m_VertexData; }
    VertexData& GetVertexDataForWriting() { return m_VertexData; }

    // ---- indices and sub-meshes ----
    int GetSubMeshCount() const { return int(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[size_t(index)]; }
    void SetSubMeshCount(int count);
    bool SetIndices(const uint32_t* indices, size_t count, int subMesh, int topology);
    bool SetIndicesWithFlags(const void* indices, size_t count, int subMesh, int topology, int flags);
    void GetTriangles(std::vector<uint32_t>& out) const;
    void GetSubMeshTriangles(std::vector<uint32_t>& out, int subMesh) const;
    bool AppendSubMeshTriangles(std::vector<uint32_t>& out, int subMesh) const;
    void GetIndices(std::vector<uint32_t>& out, int subMesh) const;
    const uint16_t* GetSubMeshIndices(int subMesh) const;
    uint32_t GetTotalIndexCount() const { return uint32_t(m_IndexBuffer.size() / 2); }
    int GetPrimitiveCount() const;
    bool IndicesInRange(uint32_t vertexCount, const uint16_t* indices = nullptr, size_t count = 0) const;
    const std::vector<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }

    // ---- bounds and normals ----
    void RecalculateBounds();
    void RecalculateBoundsNoNotify();
    void RecalculateSubMeshBounds(int subMesh);
    void SetBounds(const AABB& bounds);
    const AABB& GetBounds() const { return m_LocalAABB; }
    void RecalculateNormals();
    void UpdateSubMeshVertexRange(int subMesh);

    // ---- life cycle ----
    void WaitForDeviceFence();
    void SetDeviceFence(uint32_t fence);
    void Clear(bool keepVertexLayout);
    void SetChannelsDirty(uint32_t changedChannels, bool indicesChanged);
    // Users get the mesh's engine messages ("OnDidModifyMesh", "OnDidModifyMeshBounds", "OnDidModifyMeshDelete").
    void AddUser(Object* user);
    void RemoveUser(Object* user);
    void NotifyUsers(const EngineMessage& message);
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    bool CanAccess() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    int GetInternalID() const { return m_InternalID; }
    int GetOwnerID() const { return m_OwnerID; }
    void SetOwnerID(int owner) { m_OwnerID = owner; }
    // The mesh a component edits as its own: the shared mesh when that already belongs to the owner, else a copy
    // of it named "<name> Instance" (or, without a shared mesh or its vertex data, a reset mesh named after the
    // owner), owned by the owner.
    static Mesh* GetInstanceForOwner(Mesh* shared, Object* owner);

    // ---- stored settings ----
    int GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(int level) { m_MeshCompression = uint8_t(level); }
    int GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(int mode) { m_StreamCompression = uint8_t(mode); }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }

    // ---- skin ----
    void SetBindposes(const Matrix4x4f* poses, size_t count);
    const std::vector<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
    bool SetBoneWeights(const BoneInfluence* influences, size_t count);
    const std::vector<BoneInfluence>& GetSkin() const { return m_Skin; }
    // The influences for 1 (int per vertex), 2 (BoneInfluence2) or 4 (BoneInfluence) bones; null without skin.
    const void* GetBoneInfluences(int bonesPerVertex);
    int GetMaxBoneIndex();
    // One box per bind pose (min x, y, z, max x, y, z) in bind-pose space.
    const std::vector<MinMaxAABB>& GetBoneBounds();
    void SetBoneNameHashes(const std::vector<uint32_t>& hashes) { m_BoneNameHashes = hashes; }
    const std::vector<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }

    // ---- blend shapes ----
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    // Replaces the blend shapes; the vertex layout follows (two streams with channels).
    void SetBlendShapeData(const BlendShapeData& shapes);

    // ---- device buffers ----
    VertexStreamsLayout SelectStreamsLayout() const;
    VertexChannelsLayout SelectChannelsLayout() const;
    uint32_t ResizeVerticesWithLayout(uint32_t vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                                      const VertexChannelsLayout& channels);
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channelMask);
    void UpdateVertexFormat();
    void UploadMeshData(bool markUnreadable);
    void MarkDynamic() { m_Dynamic = true; }
    VBO* GetSharedVBO(uint32_t channelMask);
    void UpdateSharedVBO(uint32_t channelMask);
    VertexBufferData GetChannelLayout(uint32_t channelMask);
    void AddMissingChannels(uint32_t channelMask);
    IndexBufferData GetIndexBufferInfo() const;
    bool FillVBO(uint32_t channelMask, VBO* target);
    VBO* GetVBO() const { return m_VBO; }
    bool IsVertexBufferDirty() const { return m_VerticesDirty; }

    // The checks a stored mesh passes before its geometry is used; false with the reason.
    bool ValidateStoredGeometry(const char*& reason) const;

private:
    friend bool DecodeCompressedMesh(const CompressedMesh& compressed, Mesh& mesh, const char*& reason);
    template<class T> bool SetChannel(int channel, const char* name, const T* data, size_t count);
    void SetIndexData(int subMesh, size_t count, const void* indices, int flags);
    void DropSkinCaches();
    void DropGeometryAfterBadRead(const char* reason);
    void DestroyVBO();
    void ReleaseCollisionShapes();
    void* GetCollisionShape(bool convex);

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    int m_InternalID = 0;
    int32_t m_MeshUsageFlags = 0;
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<Matrix4x4f> m_BindPose;
    std::vector<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    std::vector<BoneInfluence> m_Skin;
    std::vector<MinMaxAABB> m_BoneBounds;
    std::vector<BoneInfluence2> m_Skin2;
    std::vector<int32_t> m_Skin1;
    int m_MaxBoneIndex = -1;
    BlendShapeData m_Shapes;
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    bool m_CollisionStale = false;
    void* m_CollisionTriangle = nullptr;
    void* m_CollisionConvex = nullptr;
    void* m_CollisionStreamTriangle = nullptr;
    void* m_CollisionStreamConvex = nullptr;
    std::vector<Object*> m_Users;
    uint32_t m_DeviceFence = 0;
    bool m_FencePending = false;
    VBO* m_VBO = nullptr;
    uint32_t m_VBOChannels = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_Dynamic = false;
    bool m_VBOCreationFlag = false;
    int m_OwnerID = 0;
    bool m_ColorsInDeviceOrder = false;
};

// The process-wide free list of mesh internal IDs: 1, 2, 3, ...; IDs given back are handed out again last in,
// first out; 0 is never handed out.
int AllocateMeshInternalID();
void FreeMeshInternalID(int id);

// Bone boxes: grows boxes[bone] by every vertex (and blend-shape extreme) each positively weighted influence
// transforms by its bind pose; influences naming no bind pose are skipped.
void ComputeBonesBounds(const Matrix4x4f* bindPoses, size_t bindPoseCount, StrideIterator<Vector3f> positions,
                        const BoneInfluence* influences, size_t vertexCount, const BlendShapeData& blendShapes,
                        MinMaxAABB* boxes);

// The triangle list of a strip: degenerate triangles skipped, every other triangle flipped.
void StripToTriangles(const uint16_t* strip, size_t count, std::vector<uint32_t>& out);
