// Native bodies of VexilEngine.Transform. Vectors (three floats), rotations (x, y, z, w) and matrices (sixteen
// floats, column order) travel by pointer.

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Scene/Transform.h"

static_assert(sizeof(Vector3f) == 3 * sizeof(float), "Vector3 crosses as three floats");
static_assert(sizeof(Quaternionf) == 4 * sizeof(float), "Quaternion crosses as four floats");
static_assert(sizeof(Matrix4x4f) == 16 * sizeof(float), "Matrix4x4 crosses as sixteen floats");

namespace
{
    Transform* TransformSelf(ScriptingObjectPtr& self) { return ScriptingToNativeOrRaise<Transform>(&self); }
}

static void Transform_CUSTOM_INTERNAL_get_position(ScriptingObjectPtr self, Vector3f* value)
{
    if (Transform* t = TransformSelf(self))
        *value = t->GetPosition();
}
static void Transform_CUSTOM_INTERNAL_set_position(ScriptingObjectPtr self, const Vector3f* value)
{
    if (Transform* t = TransformSelf(self))
        t->SetPosition(*value);
}
static void Transform_CUSTOM_INTERNAL_get_localPosition(ScriptingObjectPtr self, Vector3f* value)
{
    if (Transform* t = TransformSelf(self))
        *value = t->GetLocalPosition();
}
static void Transform_CUSTOM_INTERNAL_set_localPosition(ScriptingObjectPtr self, const Vector3f* value)
{
    if (Transform* t = TransformSelf(self))
        t->SetLocalPosition(*value);
}
static void Transform_CUSTOM_INTERNAL_get_localEulerAngles(ScriptingObjectPtr self, Vector3f* value)
{
    if (Transform* t = TransformSelf(self))
        *value = t->GetLocalEulerAngles();
}
static void Transform_CUSTOM_INTERNAL_set_localEulerAngles(ScriptingObjectPtr self, const Vector3f* value)
{
    if (Transform* t = TransformSelf(self))
        t->SetLocalEulerAngles(*value);
}
static void Transform_CUSTOM_INTERNAL_get_rotation(ScriptingObjectPtr self, Quaternionf* value)
{
    if (Transform* t = TransformSelf(self))
        *value = t->GetRotation();
}
static void Transform_CUSTOM_INTERNAL_set_rotation(ScriptingObjectPtr self, const Quaternionf* value)
{
    if (Transform* t = TransformSelf(self))
        t->SetRotation(*value);
}
static void Transform_CUSTOM_INTERNAL_get_localRotation(ScriptingObjectPtr self, Quaternionf* value)
{
    if (Transform* t = TransformSelf(self))
        *value = t->GetLocalRotation();
}
static void Transform_CUSTOM_INTERNAL_set_localRotation(ScriptingObjectPtr self, const Quaternionf* value)
{
    if (Transform* t = TransformSelf(self))
        t->SetLocalRotation(*value);
}
static void Transform_CUSTOM_INTERNAL_get_localScale(ScriptingObjectPtr self, Vector3f* value)
{
    if (Transform* t = TransformSelf(self))
        *value = t->GetLocalScale();
}
static void Transform_CUSTOM_INTERNAL_set_localScale(ScriptingObjectPtr self, const Vector3f* value)
{
    if (Transform* t = TransformSelf(self))
        t->SetLocalScale(*value);
}
static void Transform_CUSTOM_INTERNAL_get_lossyScale(ScriptingObjectPtr self, Vector3f* value)
{
    if (Transform* t = TransformSelf(self))
        *value = t->GetLossyScale();
}
static void Transform_CUSTOM_INTERNAL_get_worldToLocalMatrix(ScriptingObjectPtr self, Matrix4x4f* value)
{
    if (Transform* t = TransformSelf(self))
        *value = t->GetWorldToLocalMatrix();
}
static void Transform_CUSTOM_INTERNAL_get_localToWorldMatrix(ScriptingObjectPtr self, Matrix4x4f* value)
{
    if (Transform* t = TransformSelf(self))
        *value = t->GetLocalToWorldMatrix();
}
static ScriptingObjectPtr Transform_CUSTOM_get_parent(ScriptingObjectPtr self)
{
    Transform* t = TransformSelf(self);
    return t ? GetScriptingWrapper(t->GetParent()) : nullptr;
}
static void Transform_CUSTOM_set_parent(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    Transform* t = TransformSelf(self);
    if (t == nullptr)
        return;
    t->SetParent(ScriptingToNative<Transform>(&value), Transform::kWorldPositionStays);
}
static ScriptingObjectPtr Transform_CUSTOM_get_root(ScriptingObjectPtr self)
{
    Transform* t = TransformSelf(self);
    return t ? GetScriptingWrapper(&t->GetRoot()) : nullptr;
}
static int Transform_CUSTOM_get_childCount(ScriptingObjectPtr self)
{
    Transform* t = TransformSelf(self);
    return t ? t->GetChildrenCount() : 0;
}
static int Transform_CUSTOM_GetChildCount(ScriptingObjectPtr self)
{
    Transform* t = TransformSelf(self);
    return t ? t->GetChildrenCount() : 0;
}
static ScriptingObjectPtr Transform_CUSTOM_GetChild(ScriptingObjectPtr self, int index)
{
    Transform* t = TransformSelf(self);
    if (t == nullptr)
        return nullptr;
    if (index < 0 || index >= t->GetChildrenCount())
    {
        RaiseVexilException("Transform child out of bounds");
        return nullptr;
    }
    return GetScriptingWrapper(t->GetChildPtr(index));
}
static void Transform_CUSTOM_DetachChildren(ScriptingObjectPtr self)
{
    Transform* t = TransformSelf(self);
    if (t == nullptr)
        return;
    while (t->GetChildrenCount() > 0)
    {
        Transform* child = t->GetChildPtr(0);
        if (child == nullptr || !child->SetParent(nullptr, Transform::kWorldPositionStays))
            break;
    }
}
static ScriptingObjectPtr Transform_CUSTOM_Find(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Transform* t = TransformSelf(self);
    if (t == nullptr)
        return nullptr;
    const std::string path = ScriptingStringToUtf8(name);
    return GetScriptingWrapper(t->Find(path.c_str()));
}
static ScriptingBool Transform_CUSTOM_IsChildOf(ScriptingObjectPtr self, ScriptingObjectPtr parent)
{
    Transform* t = TransformSelf(self);
    if (t == nullptr)
        return false;
    Transform* other = ScriptingToNativeOrRaise<Transform>(&parent);
    return other != nullptr && t->IsChildOf(*other);
}
static ScriptingBool Transform_CUSTOM_get_hasChanged(ScriptingObjectPtr self)
{
    Transform* t = TransformSelf(self);
    return t != nullptr && t->GetHasChanged();
}
static void Transform_CUSTOM_set_hasChanged(ScriptingObjectPtr self, ScriptingBool value)
{
    if (Transform* t = TransformSelf(self))
        t->SetHasChanged(value != 0);
}
static void Transform_CUSTOM_INTERNAL_CALL_RotateAroundInternal(ScriptingObjectPtr self, const Vector3f* axis,
                                                                float angle)
{
    if (Transform* t = TransformSelf(self))
        t->RotateAround(*axis, angle);
}
static void Transform_CUSTOM_INTERNAL_CALL_RotateAround(ScriptingObjectPtr self, const Vector3f* axis, float angle)
{
    if (Transform* t = TransformSelf(self))
        t->RotateAround(*axis, angle);
}
static void Transform_CUSTOM_INTERNAL_CALL_RotateAroundLocal(ScriptingObjectPtr self, const Vector3f* axis,
                                                             float angle)
{
    if (Transform* t = TransformSelf(self))
        t->RotateAroundLocal(*axis, angle);
}
static void Transform_CUSTOM_INTERNAL_CALL_LookAt(ScriptingObjectPtr self, const Vector3f* worldPosition,
                                                  const Vector3f* worldUp)
{
    Transform* t = TransformSelf(self);
    if (t == nullptr)
        return;
    const Vector3f forward = *worldPosition - t->GetPosition();
    Quaternionf rotation;
    if (LookRotationToQuaternion(forward, *worldUp, rotation))
    {
        t->SetRotation(rotation);
        return;
    }
    const float length = Magnitude(forward);
    if (!(length > 0.00001f))
        return;
    Matrix3x3f matrix;
    matrix.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), forward / length);
    t->SetRotation(Normalize(MatrixToQuaternion(matrix)));
}
static Vector3f Transform_CUSTOM_INTERNAL_CALL_TransformDirection(ScriptingObjectPtr self, const Vector3f* direction)
{
    Transform* t = TransformSelf(self);
    return t ? t->TransformDirection(*direction) : Vector3f();
}
static Vector3f Transform_CUSTOM_INTERNAL_CALL_InverseTransformDirection(ScriptingObjectPtr self, const Vector3f* direction)
{
    Transform* t = TransformSelf(self);
    return t ? t->InverseTransformDirection(*direction) : Vector3f();
}
static Vector3f Transform_CUSTOM_INTERNAL_CALL_TransformPoint(ScriptingObjectPtr self, const Vector3f* position)
{
    Transform* t = TransformSelf(self);
    return t ? t->TransformPoint(*position) : Vector3f();
}
static Vector3f Transform_CUSTOM_INTERNAL_CALL_InverseTransformPoint(ScriptingObjectPtr self, const Vector3f* position)
{
    Transform* t = TransformSelf(self);
    return t ? t->InverseTransformPoint(*position) : Vector3f();
}

void Register_VexilEngine_Transform_INTERNAL_get_position()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_get_position", (const void*)&Transform_CUSTOM_INTERNAL_get_position);
}

void Register_VexilEngine_Transform_INTERNAL_set_position()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_set_position", (const void*)&Transform_CUSTOM_INTERNAL_set_position);
}

void Register_VexilEngine_Transform_INTERNAL_get_localPosition()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_get_localPosition", (const void*)&Transform_CUSTOM_INTERNAL_get_localPosition);
}

void Register_VexilEngine_Transform_INTERNAL_set_localPosition()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_set_localPosition", (const void*)&Transform_CUSTOM_INTERNAL_set_localPosition);
}

void Register_VexilEngine_Transform_INTERNAL_get_localEulerAngles()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_get_localEulerAngles", (const void*)&Transform_CUSTOM_INTERNAL_get_localEulerAngles);
}

void Register_VexilEngine_Transform_INTERNAL_set_localEulerAngles()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_set_localEulerAngles", (const void*)&Transform_CUSTOM_INTERNAL_set_localEulerAngles);
}

void Register_VexilEngine_Transform_INTERNAL_get_rotation()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_get_rotation", (const void*)&Transform_CUSTOM_INTERNAL_get_rotation);
}

void Register_VexilEngine_Transform_INTERNAL_set_rotation()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_set_rotation", (const void*)&Transform_CUSTOM_INTERNAL_set_rotation);
}

void Register_VexilEngine_Transform_INTERNAL_get_localRotation()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_get_localRotation", (const void*)&Transform_CUSTOM_INTERNAL_get_localRotation);
}

void Register_VexilEngine_Transform_INTERNAL_set_localRotation()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_set_localRotation", (const void*)&Transform_CUSTOM_INTERNAL_set_localRotation);
}

void Register_VexilEngine_Transform_INTERNAL_get_localScale()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_get_localScale", (const void*)&Transform_CUSTOM_INTERNAL_get_localScale);
}

void Register_VexilEngine_Transform_INTERNAL_set_localScale()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_set_localScale", (const void*)&Transform_CUSTOM_INTERNAL_set_localScale);
}

void Register_VexilEngine_Transform_INTERNAL_get_lossyScale()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_get_lossyScale", (const void*)&Transform_CUSTOM_INTERNAL_get_lossyScale);
}

void Register_VexilEngine_Transform_INTERNAL_get_worldToLocalMatrix()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_get_worldToLocalMatrix", (const void*)&Transform_CUSTOM_INTERNAL_get_worldToLocalMatrix);
}

void Register_VexilEngine_Transform_INTERNAL_get_localToWorldMatrix()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_get_localToWorldMatrix", (const void*)&Transform_CUSTOM_INTERNAL_get_localToWorldMatrix);
}

void Register_VexilEngine_Transform_get_parent()
{
    ScriptingAddInternalCall("VexilEngine.Transform::get_parent", (const void*)&Transform_CUSTOM_get_parent);
}

void Register_VexilEngine_Transform_set_parent()
{
    ScriptingAddInternalCall("VexilEngine.Transform::set_parent", (const void*)&Transform_CUSTOM_set_parent);
}

void Register_VexilEngine_Transform_get_root()
{
    ScriptingAddInternalCall("VexilEngine.Transform::get_root", (const void*)&Transform_CUSTOM_get_root);
}

void Register_VexilEngine_Transform_get_childCount()
{
    ScriptingAddInternalCall("VexilEngine.Transform::get_childCount", (const void*)&Transform_CUSTOM_get_childCount);
}

void Register_VexilEngine_Transform_GetChildCount()
{
    ScriptingAddInternalCall("VexilEngine.Transform::GetChildCount", (const void*)&Transform_CUSTOM_GetChildCount);
}

void Register_VexilEngine_Transform_GetChild()
{
    ScriptingAddInternalCall("VexilEngine.Transform::GetChild", (const void*)&Transform_CUSTOM_GetChild);
}

void Register_VexilEngine_Transform_DetachChildren()
{
    ScriptingAddInternalCall("VexilEngine.Transform::DetachChildren", (const void*)&Transform_CUSTOM_DetachChildren);
}

void Register_VexilEngine_Transform_Find()
{
    ScriptingAddInternalCall("VexilEngine.Transform::Find", (const void*)&Transform_CUSTOM_Find);
}

void Register_VexilEngine_Transform_IsChildOf()
{
    ScriptingAddInternalCall("VexilEngine.Transform::IsChildOf", (const void*)&Transform_CUSTOM_IsChildOf);
}

void Register_VexilEngine_Transform_get_hasChanged()
{
    ScriptingAddInternalCall("VexilEngine.Transform::get_hasChanged", (const void*)&Transform_CUSTOM_get_hasChanged);
}

void Register_VexilEngine_Transform_set_hasChanged()
{
    ScriptingAddInternalCall("VexilEngine.Transform::set_hasChanged", (const void*)&Transform_CUSTOM_set_hasChanged);
}

void Register_VexilEngine_Transform_INTERNAL_CALL_RotateAroundInternal()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_CALL_RotateAroundInternal", (const void*)&Transform_CUSTOM_INTERNAL_CALL_RotateAroundInternal);
}

void Register_VexilEngine_Transform_INTERNAL_CALL_RotateAround()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_CALL_RotateAround", (const void*)&Transform_CUSTOM_INTERNAL_CALL_RotateAround);
}

void Register_VexilEngine_Transform_INTERNAL_CALL_RotateAroundLocal()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_CALL_RotateAroundLocal", (const void*)&Transform_CUSTOM_INTERNAL_CALL_RotateAroundLocal);
}

void Register_VexilEngine_Transform_INTERNAL_CALL_LookAt()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_CALL_LookAt", (const void*)&Transform_CUSTOM_INTERNAL_CALL_LookAt);
}

void Register_VexilEngine_Transform_INTERNAL_CALL_TransformDirection()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_CALL_TransformDirection", (const void*)&Transform_CUSTOM_INTERNAL_CALL_TransformDirection);
}

void Register_VexilEngine_Transform_INTERNAL_CALL_InverseTransformDirection()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_CALL_InverseTransformDirection", (const void*)&Transform_CUSTOM_INTERNAL_CALL_InverseTransformDirection);
}

void Register_VexilEngine_Transform_INTERNAL_CALL_TransformPoint()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_CALL_TransformPoint", (const void*)&Transform_CUSTOM_INTERNAL_CALL_TransformPoint);
}

void Register_VexilEngine_Transform_INTERNAL_CALL_InverseTransformPoint()
{
    ScriptingAddInternalCall("VexilEngine.Transform::INTERNAL_CALL_InverseTransformPoint", (const void*)&Transform_CUSTOM_INTERNAL_CALL_InverseTransformPoint);
}
