// Native bodies of VexilEngine.SkinnedMeshRenderer.

#include <vector>

#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Scene/Transform.h"

namespace
{
SkinnedMeshRenderer* ScriptingToSkinnedMeshRendererOrRaise(ScriptingObjectPtr const* slot)
{
    return ScriptingToNativeOrRaise<SkinnedMeshRenderer>(slot);
}

ScriptingObjectPtr WrapperOfTransform(int instanceID)
{
    Transform* transform = PPtr<Transform>::FromInstanceID(instanceID).Get();
    return transform ? GetScriptingWrapper(transform) : nullptr;
}
} // namespace

static ScriptingArrayPtr SkinnedMeshRenderer_Get_Custom_PropBones(ScriptingObjectPtr self)
{
    SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self);
    if (!renderer)
        return nullptr;
    const std::vector<int>& bones = renderer->GetBones();
    ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingManager().ClassIDToScriptingClass(kClassTransform), bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        SetScriptingArrayObjectElement(array, i, WrapperOfTransform(bones[i]));
    return array;
}

static void SkinnedMeshRenderer_Set_Custom_PropBones(ScriptingObjectPtr self, ScriptingArrayPtr bones)
{
    SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self);
    if (!renderer)
        return;
    // Instance IDs straight from the managed objects: a null element stores no bone; nothing is resolved.
    const size_t count = bones ? GetScriptingArrayLength(bones) : 0;
    std::vector<int> ids(count, 0);
    for (size_t i = 0; i < count; ++i)
    {
        ScriptingObjectPtr bone = GetScriptingArrayElement<ScriptingObjectPtr>(bones, i);
        ids[i] = bone ? ScriptingObjectToInstanceID(bone) : 0;
    }
    renderer->SetBones(ids);
}

static ScriptingObjectPtr SkinnedMeshRenderer_Get_Custom_PropRootBone(ScriptingObjectPtr self)
{
    SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self);
    return renderer ? WrapperOfTransform(renderer->GetRootBone()) : nullptr;
}

static void SkinnedMeshRenderer_Set_Custom_PropRootBone(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self);
    if (!renderer)
        return;
    Transform* transform = ScriptingToNative<Transform>(&value);
    renderer->SetRootBone(transform ? transform->GetInstanceID() : 0);
}

static int SkinnedMeshRenderer_Get_Custom_PropQuality(ScriptingObjectPtr self)
{
    SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self);
    return renderer ? renderer->GetQuality() : 0;
}

static void SkinnedMeshRenderer_Set_Custom_PropQuality(ScriptingObjectPtr self, int value)
{
    if (SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self))
        renderer->SetQuality(value);
}

static ScriptingObjectPtr SkinnedMeshRenderer_Get_Custom_PropSharedMesh(ScriptingObjectPtr self)
{
    SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self);
    Mesh* mesh = renderer ? renderer->GetSharedMesh() : nullptr;
    return mesh ? GetScriptingWrapper(mesh) : nullptr;
}

static void SkinnedMeshRenderer_Set_Custom_PropSharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    if (SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self))
        renderer->SetSharedMesh(ScriptingToNative<Mesh>(&value));
}

static ScriptingBool SkinnedMeshRenderer_Get_Custom_PropUpdateWhenOffscreen(ScriptingObjectPtr self)
{
    SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self);
    return renderer && renderer->GetUpdateWhenOffscreen();
}

static void SkinnedMeshRenderer_Set_Custom_PropUpdateWhenOffscreen(ScriptingObjectPtr self, ScriptingBool value)
{
    if (SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self))
        renderer->SetUpdateWhenOffscreen(value != 0);
}

static void SkinnedMeshRenderer_CUSTOM_INTERNAL_get_localBounds(ScriptingObjectPtr self, AABB* value)
{
    if (SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self))
        *value = renderer->GetLocalBounds();
}

static void SkinnedMeshRenderer_CUSTOM_INTERNAL_set_localBounds(ScriptingObjectPtr self, const AABB* value)
{
    if (SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self))
        renderer->SetLocalBounds(*value);
}

static void SkinnedMeshRenderer_CUSTOM_BakeMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self);
    if (!renderer)
        return;
    Mesh* target = ScriptingToNativeOrRaise<Mesh>(&mesh);
    if (target)
        renderer->BakeMesh(*target);
}

static float SkinnedMeshRenderer_CUSTOM_GetBlendShapeWeight(ScriptingObjectPtr self, int index)
{
    SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self);
    return renderer ? renderer->GetBlendShapeWeight(index) : 0.0f;
}

static void SkinnedMeshRenderer_CUSTOM_SetBlendShapeWeight(ScriptingObjectPtr self, int index, float value)
{
    if (SkinnedMeshRenderer* renderer = ScriptingToSkinnedMeshRendererOrRaise(&self))
        renderer->SetBlendShapeWeight(index, value);
}

void Register_VexilEngine_SkinnedMeshRenderer_get_bones()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::get_bones",
                             (const void*)&SkinnedMeshRenderer_Get_Custom_PropBones);
}

void Register_VexilEngine_SkinnedMeshRenderer_set_bones()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::set_bones",
                             (const void*)&SkinnedMeshRenderer_Set_Custom_PropBones);
}

void Register_VexilEngine_SkinnedMeshRenderer_get_rootBone()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::get_rootBone",
                             (const void*)&SkinnedMeshRenderer_Get_Custom_PropRootBone);
}

void Register_VexilEngine_SkinnedMeshRenderer_set_rootBone()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::set_rootBone",
                             (const void*)&SkinnedMeshRenderer_Set_Custom_PropRootBone);
}

void Register_VexilEngine_SkinnedMeshRenderer_get_quality()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::get_quality",
                             (const void*)&SkinnedMeshRenderer_Get_Custom_PropQuality);
}

void Register_VexilEngine_SkinnedMeshRenderer_set_quality()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::set_quality",
                             (const void*)&SkinnedMeshRenderer_Set_Custom_PropQuality);
}

void Register_VexilEngine_SkinnedMeshRenderer_get_sharedMesh()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::get_sharedMesh",
                             (const void*)&SkinnedMeshRenderer_Get_Custom_PropSharedMesh);
}

void Register_VexilEngine_SkinnedMeshRenderer_set_sharedMesh()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::set_sharedMesh",
                             (const void*)&SkinnedMeshRenderer_Set_Custom_PropSharedMesh);
}

void Register_VexilEngine_SkinnedMeshRenderer_get_updateWhenOffscreen()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::get_updateWhenOffscreen",
                             (const void*)&SkinnedMeshRenderer_Get_Custom_PropUpdateWhenOffscreen);
}

void Register_VexilEngine_SkinnedMeshRenderer_set_updateWhenOffscreen()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::set_updateWhenOffscreen",
                             (const void*)&SkinnedMeshRenderer_Set_Custom_PropUpdateWhenOffscreen);
}

void Register_VexilEngine_SkinnedMeshRenderer_INTERNAL_get_localBounds()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::INTERNAL_get_localBounds",
                             (const void*)&SkinnedMeshRenderer_CUSTOM_INTERNAL_get_localBounds);
}

void Register_VexilEngine_SkinnedMeshRenderer_INTERNAL_set_localBounds()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::INTERNAL_set_localBounds",
                             (const void*)&SkinnedMeshRenderer_CUSTOM_INTERNAL_set_localBounds);
}

void Register_VexilEngine_SkinnedMeshRenderer_BakeMesh()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::BakeMesh",
                             (const void*)&SkinnedMeshRenderer_CUSTOM_BakeMesh);
}

void Register_VexilEngine_SkinnedMeshRenderer_GetBlendShapeWeight()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::GetBlendShapeWeight",
                             (const void*)&SkinnedMeshRenderer_CUSTOM_GetBlendShapeWeight);
}

void Register_VexilEngine_SkinnedMeshRenderer_SetBlendShapeWeight()
{
    ScriptingAddInternalCall("VexilEngine.SkinnedMeshRenderer::SetBlendShapeWeight",
                             (const void*)&SkinnedMeshRenderer_CUSTOM_SetBlendShapeWeight);
}
