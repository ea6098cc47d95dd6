// Native bodies of VexilEngine.Physics, Collider and SphereCollider, and the script view of collision records that
// collision messages hand to script methods.

#include <cstring>
#include <vector>

#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingClass.h"
#include "Runtime/Mono/ScriptingClassQueries.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"

static_assert(sizeof(Vector3f) == 3 * sizeof(float), "Vector3 crosses as three floats");
static_assert(sizeof(AABB) == 6 * sizeof(float), "Bounds cross as six floats");

namespace
{
// Fields of a managed record found by name, with offsets relative to its first field (the unboxed layout).
struct ManagedRecord
{
    ScriptingClass* record = nullptr;
    int base = 0;
    bool Bind(ScriptingClassPtr klass, const char* firstField)
    {
        if (klass == nullptr)
            return false;
        record = GetScriptingManager().GetScriptingTypeRegistry().GetClassRecord(klass);
        const ScriptingField* first = record ? record->GetField(firstField) : nullptr;
        if (first == nullptr)
            return false;
        base = first->GetOffset();
        return true;
    }
    const ScriptingField* Field(const char* name) const { return record ? record->GetField(name) : nullptr; }
    int Offset(const char* name) const
    {
        const ScriptingField* field = Field(name);
        return field ? field->GetOffset() - base : -1;
    }
};

// Writes a hit into a managed RaycastHit at its address: the values in field order, the collider through the
// collector's write barrier.
void WriteRaycastHit(const RaycastHit& hit, void* destination)
{
    ManagedRecord layout;
    if (!layout.Bind(GetScriptingManager().GetCommonClasses().raycastHit, "m_Point"))
        return;
    char* bytes = static_cast<char*>(destination);
    const int normal = layout.Offset("m_Normal");
    const int face = layout.Offset("m_FaceID");
    const int distance = layout.Offset("m_Distance");
    const int uv = layout.Offset("m_UV");
    const int collider = layout.Offset("m_Collider");
    if (normal < 0 || face < 0 || distance < 0 || uv < 0 || collider < 0)
        return;
    std::memcpy(bytes, &hit.point, sizeof(Vector3f));
    std::memcpy(bytes + normal, &hit.normal, sizeof(Vector3f));
    std::memcpy(bytes + face, &hit.faceID, sizeof(uint32_t));
    std::memcpy(bytes + distance, &hit.distance, sizeof(float));
    std::memcpy(bytes + uv, &hit.barycentric, sizeof(Vector2f));
    StoreScriptingReference(bytes + collider, GetScriptingWrapper(hit.collider));
}

Collider* SelfCollider(ScriptingObjectPtr& self)
{
    return ScriptingToNativeOrRaise<Collider>(&self);
}

SphereCollider* SelfSphere(ScriptingObjectPtr& self)
{
    return ScriptingToNativeOrRaise<SphereCollider>(&self);
}

CharacterController* SelfController(ScriptingObjectPtr& self)
{
    return ScriptingToNativeOrRaise<CharacterController>(&self);
}

// A controller hit in the script's record: controller, collider, point, normal, direction, length, push flag 0.
void* ConvertControllerHitToScript(const ControllerHit& hit)
{
    ScriptingClassPtr klass = GetScriptingManager().GetCommonClasses().controllerColliderHit;
    ManagedRecord record;
    if (!record.Bind(klass, "m_Controller"))
        return nullptr;
    ScriptingObjectPtr result = CreateScriptingObject(klass);
    if (result == nullptr)
        return nullptr;
    ScriptingObjectPtr controller = GetScriptingWrapper(hit.controller);
    ScriptingObjectPtr collider = GetScriptingWrapper(hit.collider);
    const int push = 0;
    record.Field("m_Controller")->SetValue(result, &controller);
    record.Field("m_Collider")->SetValue(result, &collider);
    record.Field("m_Point")->SetValue(result, &hit.point);
    record.Field("m_Normal")->SetValue(result, &hit.normal);
    record.Field("m_MoveDirection")->SetValue(result, &hit.moveDirection);
    record.Field("m_MoveLength")->SetValue(result, &hit.moveLength);
    record.Field("m_Push")->SetValue(result, &push);
    return result;
}

// The collision as the receiving side sees it: the other side's body and collider, the relative velocity and
// normals turned towards the receiver.
void* ConvertCollisionToScript(Collision* collision)
{
    CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    ManagedRecord record, contact;
    if (!record.Bind(classes.collision, "m_RelativeVelocity") || !contact.Bind(classes.contactPoint, "m_Point"))
        return nullptr;
    const bool side0 = collision->side == 0;
    ScriptingObjectPtr result = CreateScriptingObject(classes.collision);
    if (result == nullptr)
        return nullptr;
    const Vector3f velocity = side0 ? -collision->relativeVelocity : collision->relativeVelocity;
    record.Field("m_RelativeVelocity")->SetValue(result, &velocity);
    ScriptingObjectPtr body = GetScriptingWrapper(side0 ? collision->rigidbody1 : collision->rigidbody0);
    record.Field("m_Rigidbody")->SetValue(result, &body);
    ScriptingObjectPtr collider = GetScriptingWrapper(side0 ? collision->collider1 : collision->collider0);
    record.Field("m_Collider")->SetValue(result, &collider);
    ScriptingArrayPtr contacts = CreateScriptingArray(classes.contactPoint, collision->contacts.size());
    for (size_t i = 0; i < collision->contacts.size(); ++i)
    {
        const CollisionContact& point = collision->contacts[i];
        ScriptingObjectPtr boxed = CreateScriptingObject(classes.contactPoint);
        const Vector3f normal = side0 ? point.normal : -point.normal;
        ScriptingObjectPtr self = GetScriptingWrapper(side0 ? point.collider0 : point.collider1);
        ScriptingObjectPtr other = GetScriptingWrapper(side0 ? point.collider1 : point.collider0);
        contact.Field("m_Point")->SetValue(boxed, &point.point);
        contact.Field("m_Normal")->SetValue(boxed, &normal);
        contact.Field("m_ThisCollider")->SetValue(boxed, &self);
        contact.Field("m_OtherCollider")->SetValue(boxed, &other);
        SetScriptingArrayValueElement(contacts, i, boxed);
    }
    ScriptingObjectPtr contactsObject = reinterpret_cast<ScriptingObjectPtr>(contacts);
    record.Field("m_Contacts")->SetValue(result, &contactsObject);
    return result;
}
} // namespace

static ScriptingBool Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                                                   void* hitInfo, float distance, int layerMask)
{
    if (hitInfo != nullptr)
    {
        RaycastHit none{};
        none.collider = nullptr;
        WriteRaycastHit(none, hitInfo);
    }
    RaycastHit hit{};
    if (!RaycastClosest(Ray(*origin, *direction), distance, hit, (uint32_t)layerMask))
        return false;
    if (hitInfo != nullptr)
        WriteRaycastHit(hit, hitInfo);
    return true;
}

static ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_OverlapSphere(const Vector3f* position, float radius,
                                                                    int layerMask)
{
    const std::vector<Collider*> colliders = OverlapSphere(*position, radius, (uint32_t)layerMask);
    ScriptingArrayPtr array = CreateScriptingArray(GetScriptingManager().GetCommonClasses().collider, colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i)
        SetScriptingArrayObjectElement(array, i, GetScriptingWrapper(colliders[i]));
    return array;
}

static ScriptingArrayPtr Physics_CUSTOM_INTERNAL_CALL_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2,
                                                                     float radius, const Vector3f* direction,
                                                                     float distance, int layerMask)
{
    ScriptingClassPtr hitClass = GetScriptingManager().GetCommonClasses().raycastHit;
    const std::vector<RaycastHit> hits =
        CapsuleCastAll(*point1, *point2, radius, *direction, distance, (uint32_t)layerMask);
    ScriptingArrayPtr array = CreateScriptingArray(hitClass, hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
    {
        ScriptingObjectPtr boxed = CreateScriptingObject(hitClass);
        if (boxed == nullptr)
            break;
        WriteRaycastHit(hits[i], ScriptingUnbox(boxed));
        SetScriptingArrayValueElement(array, i, boxed);
    }
    return array;
}

static void Collider_CUSTOM_set_enabled(ScriptingObjectPtr self, ScriptingBool value)
{
    if (Collider* collider = SelfCollider(self))
        collider->SetEnabled(value != 0);
}

static ScriptingObjectPtr Collider_CUSTOM_get_attachedRigidbody(ScriptingObjectPtr self)
{
    Collider* collider = SelfCollider(self);
    return collider ? GetScriptingWrapper(collider->GetAttachedRigidbody()) : nullptr;
}

static void Collider_CUSTOM_INTERNAL_get_bounds(ScriptingObjectPtr self, AABB* value)
{
    if (Collider* collider = SelfCollider(self))
        *value = collider->GetBounds();
}

static void SphereCollider_CUSTOM_INTERNAL_get_center(ScriptingObjectPtr self, Vector3f* value)
{
    if (SphereCollider* sphere = SelfSphere(self))
        *value = sphere->GetCenter();
}

static void SphereCollider_CUSTOM_INTERNAL_set_center(ScriptingObjectPtr self, const Vector3f* value)
{
    if (SphereCollider* sphere = SelfSphere(self))
        sphere->SetCenter(*value);
}

static void SphereCollider_CUSTOM_set_radius(ScriptingObjectPtr self, float value)
{
    if (SphereCollider* sphere = SelfSphere(self))
        sphere->SetRadius(value);
}

static int CharacterController_CUSTOM_INTERNAL_CALL_Move(ScriptingObjectPtr self, const Vector3f* motion)
{
    CharacterController* controller = SelfController(self);
    return controller ? controller->Move(*motion) : 0;
}

static float CharacterController_Get_Custom_PropRadius(ScriptingObjectPtr self)
{
    CharacterController* controller = SelfController(self);
    return controller ? controller->GetRadius() : 0.0f;
}

static void CharacterController_Set_Custom_PropRadius(ScriptingObjectPtr self, float value)
{
    if (CharacterController* controller = SelfController(self))
        controller->SetRadius(value);
}

static float CharacterController_Get_Custom_PropHeight(ScriptingObjectPtr self)
{
    CharacterController* controller = SelfController(self);
    return controller ? controller->GetHeight() : 0.0f;
}

static void CharacterController_Set_Custom_PropHeight(ScriptingObjectPtr self, float value)
{
    if (CharacterController* controller = SelfController(self))
        controller->SetHeight(value);
}

static void CharacterController_CUSTOM_INTERNAL_get_center(ScriptingObjectPtr self, Vector3f* value)
{
    if (CharacterController* controller = SelfController(self))
        *value = controller->GetCenter();
}

static void CharacterController_CUSTOM_INTERNAL_set_center(ScriptingObjectPtr self, const Vector3f* value)
{
    if (CharacterController* controller = SelfController(self))
        controller->SetCenter(*value);
}

static float CharacterController_Get_Custom_PropSlopeLimit(ScriptingObjectPtr self)
{
    CharacterController* controller = SelfController(self);
    return controller ? controller->GetSlopeLimit() : 0.0f;
}

static void CharacterController_Set_Custom_PropSlopeLimit(ScriptingObjectPtr self, float value)
{
    if (CharacterController* controller = SelfController(self))
        controller->SetSlopeLimit(value);
}

static float CharacterController_Get_Custom_PropStepOffset(ScriptingObjectPtr self)
{
    CharacterController* controller = SelfController(self);
    return controller ? controller->GetStepOffset() : 0.0f;
}

static void CharacterController_Set_Custom_PropStepOffset(ScriptingObjectPtr self, float value)
{
    if (CharacterController* controller = SelfController(self))
        controller->SetStepOffset(value);
}

void Register_VexilEngine_Physics_INTERNAL_CALL_Internal_Raycast()
{
    // With the physics calls, collision messages start handing script methods the receiver's view of the record.
    SetCollisionScriptConverter(&ConvertCollisionToScript);
    SetControllerHitScriptConverter(&ConvertControllerHitToScript);
    ScriptingAddInternalCall("VexilEngine.Physics::INTERNAL_CALL_Internal_Raycast",
                             (const void*)&Physics_CUSTOM_INTERNAL_CALL_Internal_Raycast);
}

void Register_VexilEngine_Physics_INTERNAL_CALL_OverlapSphere()
{
    ScriptingAddInternalCall("VexilEngine.Physics::INTERNAL_CALL_OverlapSphere",
                             (const void*)&Physics_CUSTOM_INTERNAL_CALL_OverlapSphere);
}

void Register_VexilEngine_Physics_INTERNAL_CALL_CapsuleCastAll()
{
    ScriptingAddInternalCall("VexilEngine.Physics::INTERNAL_CALL_CapsuleCastAll",
                             (const void*)&Physics_CUSTOM_INTERNAL_CALL_CapsuleCastAll);
}

void Register_VexilEngine_Collider_set_enabled()
{
    ScriptingAddInternalCall("VexilEngine.Collider::set_enabled", (const void*)&Collider_CUSTOM_set_enabled);
}

void Register_VexilEngine_Collider_get_attachedRigidbody()
{
    ScriptingAddInternalCall("VexilEngine.Collider::get_attachedRigidbody",
                             (const void*)&Collider_CUSTOM_get_attachedRigidbody);
}

void Register_VexilEngine_Collider_INTERNAL_get_bounds()
{
    ScriptingAddInternalCall("VexilEngine.Collider::INTERNAL_get_bounds",
                             (const void*)&Collider_CUSTOM_INTERNAL_get_bounds);
}

void Register_VexilEngine_SphereCollider_INTERNAL_get_center()
{
    ScriptingAddInternalCall("VexilEngine.SphereCollider::INTERNAL_get_center",
                             (const void*)&SphereCollider_CUSTOM_INTERNAL_get_center);
}

void Register_VexilEngine_SphereCollider_INTERNAL_set_center()
{
    ScriptingAddInternalCall("VexilEngine.SphereCollider::INTERNAL_set_center",
                             (const void*)&SphereCollider_CUSTOM_INTERNAL_set_center);
}

void Register_VexilEngine_SphereCollider_set_radius()
{
    ScriptingAddInternalCall("VexilEngine.SphereCollider::set_radius", (const void*)&SphereCollider_CUSTOM_set_radius);
}

void Register_VexilEngine_CharacterController_INTERNAL_CALL_Move()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::INTERNAL_CALL_Move", (const void*)&CharacterController_CUSTOM_INTERNAL_CALL_Move);
}

void Register_VexilEngine_CharacterController_get_radius()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::get_radius", (const void*)&CharacterController_Get_Custom_PropRadius);
}

void Register_VexilEngine_CharacterController_set_radius()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::set_radius", (const void*)&CharacterController_Set_Custom_PropRadius);
}

void Register_VexilEngine_CharacterController_get_height()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::get_height", (const void*)&CharacterController_Get_Custom_PropHeight);
}

void Register_VexilEngine_CharacterController_set_height()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::set_height", (const void*)&CharacterController_Set_Custom_PropHeight);
}

void Register_VexilEngine_CharacterController_INTERNAL_get_center()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::INTERNAL_get_center", (const void*)&CharacterController_CUSTOM_INTERNAL_get_center);
}

void Register_VexilEngine_CharacterController_INTERNAL_set_center()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::INTERNAL_set_center", (const void*)&CharacterController_CUSTOM_INTERNAL_set_center);
}

void Register_VexilEngine_CharacterController_get_slopeLimit()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::get_slopeLimit", (const void*)&CharacterController_Get_Custom_PropSlopeLimit);
}

void Register_VexilEngine_CharacterController_set_slopeLimit()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::set_slopeLimit", (const void*)&CharacterController_Set_Custom_PropSlopeLimit);
}

void Register_VexilEngine_CharacterController_get_stepOffset()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::get_stepOffset", (const void*)&CharacterController_Get_Custom_PropStepOffset);
}

void Register_VexilEngine_CharacterController_set_stepOffset()
{
    ScriptingAddInternalCall("VexilEngine.CharacterController::set_stepOffset", (const void*)&CharacterController_Set_Custom_PropStepOffset);
}
