// Native bodies of VexilEngine.Physics2D and Collider2D, and the script view of the 2D collision records that
// 2D collision messages hand to script methods.

#include <cstring>
#include <vector>

#include "Runtime/Math/Ray.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingClass.h"
#include "Runtime/Mono/ScriptingClassQueries.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

static_assert(sizeof(Vector2f) == 2 * sizeof(float), "Vector2 crosses as two floats");
static_assert(sizeof(Ray) == 6 * sizeof(float), "a Ray crosses as origin and direction");

namespace
{
// Fields of a managed record found by name, offsets relative to its first field (the unboxed layout).
struct ManagedRecord2D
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

// The 2D collision as the receiving side sees it: the other side's body and collider, the contacts with the other
// collider first, and the relative velocity and normal turned towards the receiver.
void* ConvertCollision2DRecordToScript(Collision2D* collision)
{
    CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    ManagedRecord2D record, contact;
    if (!record.Bind(classes.collision2D, "m_Rigidbody") || !contact.Bind(classes.contactPoint2D, "m_Point"))
        return nullptr;
    if (!record.Field("m_Collider") || !record.Field("m_Contacts") || !record.Field("m_RelativeVelocity") ||
        !contact.Field("m_Normal") || !contact.Field("m_Collider") || !contact.Field("m_OtherCollider"))
        return nullptr;
    ScriptingObjectPtr result = CreateScriptingObject(classes.collision2D);
    if (result == nullptr)
        return nullptr;
    const bool receivingA = collision->sideA;
    const float sign = receivingA ? -1.0f : 1.0f;
    Collider2D* self = receivingA ? collision->colliderA : collision->colliderB;
    Collider2D* other = receivingA ? collision->colliderB : collision->colliderA;
    ScriptingObjectPtr body = GetScriptingWrapper(receivingA ? collision->rigidbodyB : collision->rigidbodyA);
    record.Field("m_Rigidbody")->SetValue(result, &body);
    ScriptingObjectPtr otherObject = GetScriptingWrapper(other);
    ScriptingObjectPtr selfObject = GetScriptingWrapper(self);
    record.Field("m_Collider")->SetValue(result, &otherObject);
    const int count = collision->contactCount < 0 ? 0 : (collision->contactCount > 2 ? 2 : collision->contactCount);
    ScriptingArrayPtr contacts = CreateScriptingArray(classes.contactPoint2D, (size_t)count);
    const Vector2f normal(collision->normal.x * sign, collision->normal.y * sign);
    for (int i = 0; i < count && contacts != nullptr; ++i)
    {
        ScriptingObjectPtr boxed = CreateScriptingObject(classes.contactPoint2D);
        if (boxed == nullptr)
            break;
        contact.Field("m_Point")->SetValue(boxed, &collision->points[i]);
        contact.Field("m_Normal")->SetValue(boxed, &normal);
        contact.Field("m_Collider")->SetValue(boxed, &otherObject);
        contact.Field("m_OtherCollider")->SetValue(boxed, &selfObject);
        SetScriptingArrayValueElement(contacts, (size_t)i, boxed);
    }
    ScriptingObjectPtr contactsObject = reinterpret_cast<ScriptingObjectPtr>(contacts);
    record.Field("m_Contacts")->SetValue(result, &contactsObject);
    const Vector2f velocity(collision->relativeVelocity.x * sign, collision->relativeVelocity.y * sign);
    record.Field("m_RelativeVelocity")->SetValue(result, &velocity);
    return result;
}
} // namespace

static int Physics2D_CUSTOM_INTERNAL_CALL_GetRayIntersectionNonAlloc(const Ray* ray, ScriptingArrayPtr results,
                                                                     float distance, int layerMask)
{
    if (ray == nullptr || results == nullptr)
        return 0;
    const size_t capacity = GetScriptingArrayLength(results);
    if (capacity == 0)
        return 0;
    ScriptingClassPtr hitClass = GetScriptingManager().GetCommonClasses().raycastHit2D;
    ManagedRecord2D layout;
    if (!layout.Bind(hitClass, "m_Point"))
        return 0;
    const int normal = layout.Offset("m_Normal");
    const int fraction = layout.Offset("m_Fraction");
    const int collider = layout.Offset("m_Collider");
    if (normal < 0 || fraction < 0 || collider < 0)
        return 0;
    const int elementSize = GetScriptingArrayElementSize(results);
    std::vector<RaycastHit2DRecord> hits;
    GetRayIntersection2D(ray->origin, ray->direction, distance, (uint32_t)layerMask, hits);
    const int count = (int)(hits.size() < capacity ? hits.size() : capacity);
    for (int i = 0; i < count; ++i)
    {
        // Values copied in, the collider stored through the collector's write barrier.
        char* bytes = static_cast<char*>(GetScriptingArrayElementAddress(results, (size_t)i, elementSize));
        std::memcpy(bytes, &hits[i].point, sizeof(Vector2f));
        std::memcpy(bytes + normal, &hits[i].normal, sizeof(Vector2f));
        std::memcpy(bytes + fraction, &hits[i].fraction, sizeof(float));
        StoreScriptingReference(bytes + collider, GetScriptingWrapper(hits[i].collider));
    }
    return count;
}

static ScriptingObjectPtr Collider2D_CUSTOM_get_attachedRigidbody(ScriptingObjectPtr self)
{
    Collider2D* collider = ScriptingToNativeOrRaise<Collider2D>(&self);
    return collider ? GetScriptingWrapper(collider->GetAttachedRigidbody()) : nullptr;
}

void Register_VexilEngine_Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc()
{
    // With the 2D calls, 2D collision messages start handing script methods the receiver's view of the record.
    SetCollision2DScriptConverter(&ConvertCollision2DRecordToScript);
    ScriptingAddInternalCall("VexilEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc",
                             (const void*)&Physics2D_CUSTOM_INTERNAL_CALL_GetRayIntersectionNonAlloc);
}

void Register_VexilEngine_Collider2D_get_attachedRigidbody()
{
    ScriptingAddInternalCall("VexilEngine.Collider2D::get_attachedRigidbody",
                             (const void*)&Collider2D_CUSTOM_get_attachedRigidbody);
}
