// Native bodies of VexilEngine.MeshFilter.

#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

namespace
{
MeshFilter* ScriptingToMeshFilterOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<MeshFilter>(slot);
}
} // namespace

static ScriptingObjectPtr MeshFilter_Get_Custom_PropMesh(ScriptingObjectPtr self)
{
    MeshFilter* filter = ScriptingToMeshFilterOrRaise(&self);
    if (!filter)
        return nullptr;
    Mesh* mesh = filter->GetOwnMesh();
    return mesh ? GetScriptingWrapper(mesh) : nullptr;
}

static void MeshFilter_Set_Custom_PropMesh(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    MeshFilter* filter = ScriptingToMeshFilterOrRaise(&self);
    if (filter)
        filter->SetOwnMesh(ScriptingToNative<Mesh>(&value));
}

static ScriptingObjectPtr MeshFilter_Get_Custom_PropSharedMesh(ScriptingObjectPtr self)
{
    MeshFilter* filter = ScriptingToMeshFilterOrRaise(&self);
    if (!filter)
        return nullptr;
    Mesh* mesh = PPtr<Mesh>::FromInstanceID(filter->GetSharedMesh()).Get();
    return mesh ? GetScriptingWrapper(mesh) : nullptr;
}

static void MeshFilter_Set_Custom_PropSharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    MeshFilter* filter = ScriptingToMeshFilterOrRaise(&self);
    if (filter)
        filter->SetSharedMesh(value ? ScriptingObjectToInstanceID(value) : 0);
}

void Register_VexilEngine_MeshFilter_get_mesh()
{
    ScriptingAddInternalCall("VexilEngine.MeshFilter::get_mesh", (const void*)&MeshFilter_Get_Custom_PropMesh);
}

void Register_VexilEngine_MeshFilter_set_mesh()
{
    ScriptingAddInternalCall("VexilEngine.MeshFilter::set_mesh", (const void*)&MeshFilter_Set_Custom_PropMesh);
}

void Register_VexilEngine_MeshFilter_get_sharedMesh()
{
    ScriptingAddInternalCall("VexilEngine.MeshFilter::get_sharedMesh",
                             (const void*)&MeshFilter_Get_Custom_PropSharedMesh);
}

void Register_VexilEngine_MeshFilter_set_sharedMesh()
{
    ScriptingAddInternalCall("VexilEngine.MeshFilter::set_sharedMesh",
                             (const void*)&MeshFilter_Set_Custom_PropSharedMesh);
}
