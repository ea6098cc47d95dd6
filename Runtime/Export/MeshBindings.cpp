// Native bodies of VexilEngine.Mesh and VexilEngine.CombineInstance.

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Meshes/Asset/CombineMeshes.h"
#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Shaders/TriangleStripBuilder.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
Mesh* ScriptingToMeshOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<Mesh>(slot);
}

ScriptingClassPtr MeshCommonClass(ScriptingClassPtr CommonScriptingClasses::*member)
{
    return ScriptingManagerExists() ? GetScriptingManager().GetCommonClasses().*member : nullptr;
}

// False (with the message, the mesh's name for %s) when scripts may not touch the mesh's data.
bool CanAccess(Mesh& mesh, const char* format)
{
    if (mesh.CanAccess())
        return true;
    char message[256];
    std::snprintf(message, sizeof(message), format, mesh.GetName());
    ErrorStringObject(message, mesh.GetInstanceID());
    return false;
}

ScriptingArrayPtr EmptyArray(ScriptingClassPtr CommonScriptingClasses::*element)
{
    return CreateScriptingArray(MeshCommonClass(element), 0);
}

// A managed array of the channel's elements, copied out of the interleaved vertex data; empty when absent.
ScriptingArrayPtr ChannelArray(Mesh& mesh, int channel, ScriptingClassPtr CommonScriptingClasses::*element,
                               int elementSize)
{
    const VertexData& data = mesh.GetVertexData();
    const uint8_t* source = data.GetChannelDataPtr(channel);
    const ChannelInfo& info = data.GetChannel(channel);
    if (!source || info.format != kChannelFormatFloat)
        return EmptyArray(element);
    const size_t count = data.GetVertexCount();
    ScriptingArrayPtr array = CreateScriptingArray(MeshCommonClass(element), count);
    if (count)
    {
        uint8_t* out = static_cast<uint8_t*>(GetScriptingArrayElementAddress(array, 0, elementSize));
        const int stride = data.GetChannelStride(channel);
        for (size_t i = 0; i < count; ++i)
            std::memcpy(out + i * size_t(elementSize), source + i * size_t(stride), size_t(elementSize));
    }
    return array;
}

// A null array passes no pointer and a count of 0.
template<class T> const T* Elements(ScriptingArrayPtr array, size_t& count)
{
    count = array ? GetScriptingArrayLength(array) : 0;
    return count ? static_cast<const T*>(GetScriptingArrayElementAddress(array, 0, int(sizeof(T)))) : nullptr;
}

ScriptingArrayPtr IntArray(const std::vector<uint32_t>& indices)
{
    ScriptingArrayPtr array = CreateScriptingArray(MeshCommonClass(&CommonScriptingClasses::int32), indices.size());
    if (!indices.empty())
        std::memcpy(GetScriptingArrayElementAddress(array, 0, 4), indices.data(), indices.size() * 4);
    return array;
}

// The triangle strip of a triangle list: each triangle joined to the strip, with degenerate joins.
void TrianglesToStrip(const std::vector<uint32_t>& triangles, std::vector<uint32_t>& strip)
{
    strip.clear();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (!strip.empty())
        {
            strip.push_back(strip.back());
            strip.push_back(a);
            // An odd length would flip the next triangle's winding.
            if (strip.size() & 1)
                strip.push_back(a);
        }
        strip.push_back(a);
        strip.push_back(b);
        strip.push_back(c);
    }
}
} // namespace

static void Mesh_CUSTOM_Internal_Create(ScriptingObjectPtr self)
{
    Mesh* mesh = CreateObjectFromCode<Mesh>(kMemGeometry);
    if (!mesh)
        return;
    mesh->Reset();
    if (self)
        BindScriptingWrapper(self, mesh);
    mesh->Awake(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

static void Mesh_CUSTOM_Clear(ScriptingObjectPtr self, ScriptingBool keepVertexLayout)
{
    if (Mesh* mesh = ScriptingToMeshOrRaise(&self))
        mesh->Clear(keepVertexLayout != 0);
}

static ScriptingBool Mesh_Get_Custom_PropIsReadable(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    return mesh && mesh->CanAccess();
}

#define VEXIL_MESH_CHANNEL(Prop, Name, Channel, Element, Type, Setter)                                              \
    static ScriptingArrayPtr Mesh_Get_Custom_Prop##Prop(ScriptingObjectPtr self)                                    \
    {                                                                                                               \
        Mesh* mesh = ScriptingToMeshOrRaise(&self);                                                                 \
        if (!mesh)                                                                                                  \
            return nullptr;                                                                                         \
        if (!CanAccess(*mesh, "Not allowed to access " Name " on mesh '%s'"))                                       \
            return EmptyArray(&CommonScriptingClasses::Element);                                                    \
        return ChannelArray(*mesh, Channel, &CommonScriptingClasses::Element, int(sizeof(Type)));                   \
    }                                                                                                               \
    static void Mesh_Set_Custom_Prop##Prop(ScriptingObjectPtr self, ScriptingArrayPtr values)                       \
    {                                                                                                               \
        Mesh* mesh = ScriptingToMeshOrRaise(&self);                                                                 \
        if (!mesh || !CanAccess(*mesh, "Not allowed to access " Name " on mesh '%s'"))                              \
            return;                                                                                                 \
        size_t count = 0;                                                                                           \
        const Type* elements = Elements<Type>(values, count);                                                       \
        Setter;                                                                                                     \
    }

VEXIL_MESH_CHANNEL(Vertices, "vertices", kShaderChannelVertex, vector3, Vector3f, mesh->SetVertices(elements, count))
VEXIL_MESH_CHANNEL(Normals, "normals", kShaderChannelNormal, vector3, Vector3f, mesh->SetNormals(elements, count))
VEXIL_MESH_CHANNEL(Tangents, "tangents", kShaderChannelTangent, vector4, Vector4f, mesh->SetTangents(elements, count))
VEXIL_MESH_CHANNEL(Uv, "uv", kShaderChannelTexCoord0, vector2, Vector2f, mesh->SetUV(0, elements, count))
VEXIL_MESH_CHANNEL(Uv2, "uv2", kShaderChannelTexCoord1, vector2, Vector2f, mesh->SetUV(1, elements, count))
#undef VEXIL_MESH_CHANNEL

static ScriptingArrayPtr Mesh_Get_Custom_PropColors(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return nullptr;
    if (!CanAccess(*mesh, "Not allowed to access colors on mesh '%s'") || !mesh->HasChannel(kShaderChannelColor))
        return EmptyArray(&CommonScriptingClasses::color);
    const size_t count = size_t(mesh->GetVertexCount());
    ScriptingArrayPtr array = CreateScriptingArray(MeshCommonClass(&CommonScriptingClasses::color), count);
    if (count)
        mesh->ExtractColors(
            static_cast<ColorRGBAf*>(GetScriptingArrayElementAddress(array, 0, int(sizeof(ColorRGBAf)))));
    return array;
}

static void Mesh_Set_Custom_PropColors(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh || !CanAccess(*mesh, "Not allowed to access colors on mesh '%s'"))
        return;
    size_t count = 0;
    const ColorRGBAf* elements = Elements<ColorRGBAf>(values, count);
    mesh->SetColors(elements, count);
}

static ScriptingArrayPtr Mesh_Get_Custom_PropColors32(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return nullptr;
    if (!CanAccess(*mesh, "Not allowed to access colors on mesh '%s'") || !mesh->HasChannel(kShaderChannelColor))
        return EmptyArray(&CommonScriptingClasses::color32);
    const size_t count = size_t(mesh->GetVertexCount());
    ScriptingArrayPtr array = CreateScriptingArray(MeshCommonClass(&CommonScriptingClasses::color32), count);
    if (count)
        mesh->ExtractColors32(static_cast<ColorRGBA32*>(GetScriptingArrayElementAddress(array, 0, 4)));
    return array;
}

static void Mesh_Set_Custom_PropColors32(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh || !CanAccess(*mesh, "Not allowed to access colors on mesh '%s'"))
        return;
    size_t count = 0;
    const ColorRGBA32* elements = Elements<ColorRGBA32>(values, count);
    mesh->SetColors32(elements, count);
}

static void Mesh_CUSTOM_INTERNAL_get_bounds(ScriptingObjectPtr self, AABB* value)
{
    if (Mesh* mesh = ScriptingToMeshOrRaise(&self))
        *value = mesh->GetBounds();
}

static void Mesh_CUSTOM_INTERNAL_set_bounds(ScriptingObjectPtr self, const AABB* value)
{
    if (Mesh* mesh = ScriptingToMeshOrRaise(&self))
        mesh->SetBounds(*value);
}

static void Mesh_CUSTOM_RecalculateBounds(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (mesh && CanAccess(*mesh, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh->RecalculateBounds();
}

static void Mesh_CUSTOM_RecalculateNormals(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (mesh && CanAccess(*mesh, "Not allowed to call RecalculateNormals() on mesh '%s'"))
        mesh->RecalculateNormals();
}

static void Mesh_CUSTOM_Optimize(ScriptingObjectPtr)
{
}

static ScriptingArrayPtr Mesh_Get_Custom_PropTriangles(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return nullptr;
    std::vector<uint32_t> indices;
    if (CanAccess(*mesh, "Not allowed to access triangles on mesh '%s'"))
        mesh->GetTriangles(indices);
    return IntArray(indices);
}

static void Mesh_Set_Custom_PropTriangles(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh || !CanAccess(*mesh, "Not allowed to access triangles on mesh '%s'"))
        return;
    size_t count = 0;
    const uint32_t* elements = Elements<uint32_t>(values, count);
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(elements, count, 0, kPrimitiveTriangles);
}

static ScriptingArrayPtr Mesh_CUSTOM_GetTriangles(ScriptingObjectPtr self, int subMesh)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return nullptr;
    std::vector<uint32_t> indices;
    if (CanAccess(*mesh, "Not allowed to call GetTriangles() on mesh '%s'"))
        mesh->GetSubMeshTriangles(indices, subMesh);
    return IntArray(indices);
}

static void Mesh_CUSTOM_SetTriangles(ScriptingObjectPtr self, ScriptingArrayPtr values, int subMesh)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh || !CanAccess(*mesh, "Not allowed to call SetTriangles() on mesh '%s'"))
        return;
    size_t count = 0;
    const uint32_t* elements = Elements<uint32_t>(values, count);
    mesh->SetIndices(elements, count, subMesh, kPrimitiveTriangles);
}

static ScriptingArrayPtr Mesh_CUSTOM_GetIndices(ScriptingObjectPtr self, int subMesh)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return nullptr;
    std::vector<uint32_t> indices;
    if (CanAccess(*mesh, "Not allowed to call GetIndices() on mesh '%s'"))
        mesh->GetIndices(indices, subMesh);
    return IntArray(indices);
}

static void Mesh_CUSTOM_SetIndices(ScriptingObjectPtr self, ScriptingArrayPtr values, int topology, int subMesh)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh || !CanAccess(*mesh, "Not allowed to call SetIndices() on mesh '%s'"))
        return;
    size_t count = 0;
    const uint32_t* elements = Elements<uint32_t>(values, count);
    mesh->SetIndices(elements, count, subMesh, topology);
}

static int Mesh_CUSTOM_GetTopology(ScriptingObjectPtr self, int subMesh)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return 0;
    if (uint32_t(subMesh) >= uint32_t(mesh->GetSubMeshCount()))
    {
        ErrorString("Failed getting topology. Submesh index is out of bounds.");
        return 0;
    }
    return mesh->GetSubMesh(subMesh).topology;
}

static int Mesh_Get_Custom_PropVertexCount(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    return mesh ? mesh->GetVertexCount() : 0;
}

static int Mesh_Get_Custom_PropSubMeshCount(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    return mesh ? mesh->GetSubMeshCount() : 0;
}

static void Mesh_Set_Custom_PropSubMeshCount(ScriptingObjectPtr self, int count)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return;
    if (count < 0)
    {
        ErrorString("subMeshCount can't be set to negative value");
        return;
    }
    mesh->SetSubMeshCount(count);
}

static void Mesh_CUSTOM_SetTriangleStrip(ScriptingObjectPtr self, ScriptingArrayPtr values, int subMesh)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return;
    size_t count = 0;
    const uint32_t* elements = Elements<uint32_t>(values, count);
    std::vector<uint32_t> triangles;
    AppendStripTriangles32(elements, int(count), triangles);
    mesh->SetIndices(triangles.data(), triangles.size(), subMesh, kPrimitiveTriangles);
}

static ScriptingArrayPtr Mesh_CUSTOM_GetTriangleStrip(ScriptingObjectPtr self, int subMesh)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return nullptr;
    std::vector<uint32_t> triangles, strip;
    mesh->GetSubMeshTriangles(triangles, subMesh);
    // Lists the strip builder cannot take (an edge of three triangles) still give a strip, one triangle per piece.
    if (!StripifyTriangles(triangles.data(), uint32_t(triangles.size()), strip))
        TrianglesToStrip(triangles, strip);
    return IntArray(strip);
}

namespace
{
// The managed CombineInstance: mesh instance ID, sub-mesh index, transform.
struct ManagedCombineInstance
{
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};
} // namespace

static void Mesh_CUSTOM_CombineMeshes(ScriptingObjectPtr self, ScriptingArrayPtr combine,
                                      ScriptingBool mergeSubMeshes, ScriptingBool useMatrices)
{
    size_t count = 0;
    const ManagedCombineInstance* elements = Elements<ManagedCombineInstance>(combine, count);
    std::vector<CombineInstance> inputs(count);
    for (size_t i = 0; i < count; ++i)
    {
        inputs[i].transform = elements[i].transform;
        inputs[i].subMeshIndex = elements[i].subMeshIndex;
        inputs[i].mesh = PPtr<Mesh>::FromInstanceID(elements[i].meshInstanceID).Get();
    }
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (mesh)
        CombineMeshes(inputs, *mesh, mergeSubMeshes != 0, useMatrices != 0);
}

static ScriptingArrayPtr Mesh_Get_Custom_PropBoneWeights(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return nullptr;
    const std::vector<BoneInfluence>& skin = mesh->GetSkin();
    ScriptingArrayPtr array = CreateScriptingArray(MeshCommonClass(&CommonScriptingClasses::boneWeight), skin.size());
    if (!skin.empty())
        std::memcpy(GetScriptingArrayElementAddress(array, 0, int(sizeof(BoneInfluence))), skin.data(),
                    skin.size() * sizeof(BoneInfluence));
    return array;
}

static void Mesh_Set_Custom_PropBoneWeights(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return;
    size_t count = 0;
    const BoneInfluence* elements = Elements<BoneInfluence>(values, count);
    mesh->SetBoneWeights(elements, count);
}

static ScriptingArrayPtr Mesh_Get_Custom_PropBindposes(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return nullptr;
    const std::vector<Matrix4x4f>& poses = mesh->GetBindposes();
    ScriptingArrayPtr array = CreateScriptingArray(MeshCommonClass(&CommonScriptingClasses::matrix4x4), poses.size());
    if (!poses.empty())
        std::memcpy(GetScriptingArrayElementAddress(array, 0, int(sizeof(Matrix4x4f))), poses.data(),
                    poses.size() * sizeof(Matrix4x4f));
    return array;
}

static void Mesh_Set_Custom_PropBindposes(ScriptingObjectPtr self, ScriptingArrayPtr values)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return;
    size_t count = 0;
    const Matrix4x4f* elements = Elements<Matrix4x4f>(values, count);
    mesh->SetBindposes(elements, count);
}

static void Mesh_CUSTOM_MarkDynamic(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (mesh && mesh->CanAccess())
        mesh->MarkDynamic();
}

static void Mesh_CUSTOM_UploadMeshData(ScriptingObjectPtr self, ScriptingBool markNoLongerReadable)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (mesh && mesh->CanAccess())
        mesh->UploadMeshData(markNoLongerReadable != 0);
}

static int Mesh_Get_Custom_PropBlendShapeCount(ScriptingObjectPtr self)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    return mesh ? mesh->GetBlendShapeData().GetChannelCount() : 0;
}

static ScriptingStringPtr Mesh_CUSTOM_GetBlendShapeName(ScriptingObjectPtr self, int index)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    return mesh ? ScriptingStringFromCString(mesh->GetBlendShapeData().GetChannelName(index)) : nullptr;
}

static int Mesh_CUSTOM_GetBlendShapeIndex(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Mesh* mesh = ScriptingToMeshOrRaise(&self);
    if (!mesh)
        return -1;
    const std::string text = ScriptingStringToUtf8(name);
    return mesh->GetBlendShapeData().GetChannelIndexByName(text.c_str());
}

static ScriptingObjectPtr CombineInstance_CUSTOM_InternalGetMesh(int instanceID)
{
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(instanceID).Get();
    return mesh ? GetScriptingWrapper(mesh) : nullptr;
}

void Register_VexilEngine_CombineInstance_InternalGetMesh()
{
    ScriptingAddInternalCall("VexilEngine.CombineInstance::InternalGetMesh",
                             (const void*)&CombineInstance_CUSTOM_InternalGetMesh);
}

void Register_VexilEngine_Mesh_Internal_Create()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::Internal_Create", (const void*)&Mesh_CUSTOM_Internal_Create);
}

void Register_VexilEngine_Mesh_Clear()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::Clear", (const void*)&Mesh_CUSTOM_Clear);
}

void Register_VexilEngine_Mesh_get_isReadable()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_isReadable", (const void*)&Mesh_Get_Custom_PropIsReadable);
}

void Register_VexilEngine_Mesh_get_canAccess()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_canAccess", (const void*)&Mesh_Get_Custom_PropIsReadable);
}

void Register_VexilEngine_Mesh_get_vertices()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_vertices", (const void*)&Mesh_Get_Custom_PropVertices);
}

void Register_VexilEngine_Mesh_set_vertices()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_vertices", (const void*)&Mesh_Set_Custom_PropVertices);
}

void Register_VexilEngine_Mesh_get_normals()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_normals", (const void*)&Mesh_Get_Custom_PropNormals);
}

void Register_VexilEngine_Mesh_set_normals()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_normals", (const void*)&Mesh_Set_Custom_PropNormals);
}

void Register_VexilEngine_Mesh_get_tangents()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_tangents", (const void*)&Mesh_Get_Custom_PropTangents);
}

void Register_VexilEngine_Mesh_set_tangents()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_tangents", (const void*)&Mesh_Set_Custom_PropTangents);
}

void Register_VexilEngine_Mesh_get_uv()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_uv", (const void*)&Mesh_Get_Custom_PropUv);
}

void Register_VexilEngine_Mesh_set_uv()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_uv", (const void*)&Mesh_Set_Custom_PropUv);
}

void Register_VexilEngine_Mesh_get_uv2()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_uv2", (const void*)&Mesh_Get_Custom_PropUv2);
}

void Register_VexilEngine_Mesh_set_uv2()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_uv2", (const void*)&Mesh_Set_Custom_PropUv2);
}

void Register_VexilEngine_Mesh_INTERNAL_get_bounds()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::INTERNAL_get_bounds", (const void*)&Mesh_CUSTOM_INTERNAL_get_bounds);
}

void Register_VexilEngine_Mesh_INTERNAL_set_bounds()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::INTERNAL_set_bounds", (const void*)&Mesh_CUSTOM_INTERNAL_set_bounds);
}

void Register_VexilEngine_Mesh_get_colors()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_colors", (const void*)&Mesh_Get_Custom_PropColors);
}

void Register_VexilEngine_Mesh_set_colors()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_colors", (const void*)&Mesh_Set_Custom_PropColors);
}

void Register_VexilEngine_Mesh_get_colors32()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_colors32", (const void*)&Mesh_Get_Custom_PropColors32);
}

void Register_VexilEngine_Mesh_set_colors32()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_colors32", (const void*)&Mesh_Set_Custom_PropColors32);
}

void Register_VexilEngine_Mesh_RecalculateBounds()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::RecalculateBounds", (const void*)&Mesh_CUSTOM_RecalculateBounds);
}

void Register_VexilEngine_Mesh_RecalculateNormals()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::RecalculateNormals", (const void*)&Mesh_CUSTOM_RecalculateNormals);
}

void Register_VexilEngine_Mesh_Optimize()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::Optimize", (const void*)&Mesh_CUSTOM_Optimize);
}

void Register_VexilEngine_Mesh_get_triangles()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_triangles", (const void*)&Mesh_Get_Custom_PropTriangles);
}

void Register_VexilEngine_Mesh_set_triangles()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_triangles", (const void*)&Mesh_Set_Custom_PropTriangles);
}

void Register_VexilEngine_Mesh_GetTriangles()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::GetTriangles", (const void*)&Mesh_CUSTOM_GetTriangles);
}

void Register_VexilEngine_Mesh_SetTriangles()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::SetTriangles", (const void*)&Mesh_CUSTOM_SetTriangles);
}

void Register_VexilEngine_Mesh_GetIndices()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::GetIndices", (const void*)&Mesh_CUSTOM_GetIndices);
}

void Register_VexilEngine_Mesh_SetIndices()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::SetIndices", (const void*)&Mesh_CUSTOM_SetIndices);
}

void Register_VexilEngine_Mesh_GetTopology()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::GetTopology", (const void*)&Mesh_CUSTOM_GetTopology);
}

void Register_VexilEngine_Mesh_get_vertexCount()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_vertexCount", (const void*)&Mesh_Get_Custom_PropVertexCount);
}

void Register_VexilEngine_Mesh_get_subMeshCount()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_subMeshCount", (const void*)&Mesh_Get_Custom_PropSubMeshCount);
}

void Register_VexilEngine_Mesh_set_subMeshCount()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_subMeshCount", (const void*)&Mesh_Set_Custom_PropSubMeshCount);
}

void Register_VexilEngine_Mesh_SetTriangleStrip()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::SetTriangleStrip", (const void*)&Mesh_CUSTOM_SetTriangleStrip);
}

void Register_VexilEngine_Mesh_GetTriangleStrip()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::GetTriangleStrip", (const void*)&Mesh_CUSTOM_GetTriangleStrip);
}

void Register_VexilEngine_Mesh_CombineMeshes()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::CombineMeshes", (const void*)&Mesh_CUSTOM_CombineMeshes);
}

void Register_VexilEngine_Mesh_get_boneWeights()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_boneWeights", (const void*)&Mesh_Get_Custom_PropBoneWeights);
}

void Register_VexilEngine_Mesh_set_boneWeights()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_boneWeights", (const void*)&Mesh_Set_Custom_PropBoneWeights);
}

void Register_VexilEngine_Mesh_get_bindposes()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_bindposes", (const void*)&Mesh_Get_Custom_PropBindposes);
}

void Register_VexilEngine_Mesh_set_bindposes()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::set_bindposes", (const void*)&Mesh_Set_Custom_PropBindposes);
}

void Register_VexilEngine_Mesh_MarkDynamic()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::MarkDynamic", (const void*)&Mesh_CUSTOM_MarkDynamic);
}

void Register_VexilEngine_Mesh_UploadMeshData()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::UploadMeshData", (const void*)&Mesh_CUSTOM_UploadMeshData);
}

void Register_VexilEngine_Mesh_get_blendShapeCount()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::get_blendShapeCount", (const void*)&Mesh_Get_Custom_PropBlendShapeCount);
}

void Register_VexilEngine_Mesh_GetBlendShapeName()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::GetBlendShapeName", (const void*)&Mesh_CUSTOM_GetBlendShapeName);
}

void Register_VexilEngine_Mesh_GetBlendShapeIndex()
{
    ScriptingAddInternalCall("VexilEngine.Mesh::GetBlendShapeIndex", (const void*)&Mesh_CUSTOM_GetBlendShapeIndex);
}
