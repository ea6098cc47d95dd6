#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Renderer.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/RootMotionRecord.h"
#include "Runtime/IMGUI/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

VEXIL_IMPLEMENT_OBJECT(CharacterController)
IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

namespace
{
const float kMinimumSize = 0.00001f;

ControllerHitScriptConverter gHitConverter = nullptr;

// The one hit report every controller shares: a move's hits collect here and are taken out before any script
// runs, so a move made from a script collects its own.
class HitCollector : public PhysicsKit::ControllerHitReport
{
public:
    int OnShapeHit(const PhysicsKit::ControllerShapeHit& hit) override
    {
        CharacterController* controller = static_cast<CharacterController*>(hit.controller->GetUserData());
        if (controller == nullptr || controller->GetGameObjectPtr() == nullptr ||
            !controller->GetGameObject().WillHandleMessage(kOnControllerColliderHit))
            return 0;
        ControllerHit record;
        record.controller = controller;
        record.collider = static_cast<Collider*>(hit.shape->GetUserData());
        record.point = Vector3f((float)hit.worldPosition.x, (float)hit.worldPosition.y, (float)hit.worldPosition.z);
        record.normal = hit.worldNormal;
        record.moveDirection = hit.direction;
        record.moveLength = hit.length;
        hits.push_back(record);
        return 0;
    }
    int OnControllerHit(PhysicsKit::Controller&, PhysicsKit::Controller&) override { return 0; }
    std::vector<ControllerHit> hits;
};

HitCollector& Hits()
{
    static HitCollector collector;
    return collector;
}

// Set while a controller writes its own transform, which it must not take back.
bool gWritingTransform = false;

Vector3f Vec(const PhysicsKit::ExtendedVec3& v)
{
    return Vector3f((float)v.x, (float)v.y, (float)v.z);
}
} // namespace

namespace
{
void ControllerAnimatorMove(Object* receiver, int, MessageData& data)
{
    if (RootMotionRecord* record = data.GetPointer<RootMotionRecord>())
        static_cast<CharacterController*>(receiver)->ApplyRootMotion(*record);
}
} // namespace

void CharacterController::InitializeClass()
{
    AddClassMessageHandler(kClassCharacterController, kOnAnimatorMoveBuiltin, &ControllerAnimatorMove,
                           kMessageParamRootMotion);
}

void CharacterController::ApplyRootMotion(RootMotionRecord& record)
{
    if (!m_Enabled)
        return;
    const float dt = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetDeltaTime() : 0.0f;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    m_VerticalSpeed += (manager != nullptr ? manager->GetGravity().y : 0.0f) * dt;
    Vector3f d(record.deltaPosition[0], record.deltaPosition[1], record.deltaPosition[2]);
    const float w = std::min(1.0f, std::max(0.0f, record.gravityWeight));
    d.y = m_VerticalSpeed * dt * w + (1.0f - w) * d.y;
    const int instanceID = GetInstanceID();
    Move(d);
    // A script heard during the move may have destroyed the controller.
    if (FindLoadedObject(instanceID) != this || GetGameObjectPtr() == nullptr)
        return;
    GetGameObject().GetTransform().SetRotation(
        Quaternionf(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]));
    record.handled = 1;
}

void SetControllerHitScriptConverter(ControllerHitScriptConverter converter)
{
    gHitConverter = converter;
}

CharacterController::CharacterController(MemoryLabel label, ObjectCreationMode mode)
    : Collider(label, mode), m_Controller(nullptr), m_MinMoveDistance(0.0f), m_SkinWidth(0.08f), m_SlopeLimit(45.0f),
      m_StepOffset(0.3f), m_Height(2.0f), m_Radius(0.3f), m_Center(0, 0, 0), m_DetectCollisions(true),
      m_VerticalSpeed(0.0f), m_Velocity(0, 0, 0), m_CollisionFlags(0)
{
}

CharacterController::~CharacterController()
{
    CharacterController::DestroyShape();
}

// The base's fields (material, trigger, enabled) are not stored for a controller.
template<class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", kDebugPropertyMask);
    transfer.Transfer(m_Radius, "m_Radius", kDebugPropertyMask);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", kDebugPropertyMask);
    transfer.Transfer(m_StepOffset, "m_StepOffset", kDebugPropertyMask);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", kDebugPropertyMask);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    transfer.Transfer(m_Center, "m_Center");
}

void CharacterController::Reset()
{
    Super::Reset();
    m_MinMoveDistance = 0.0f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = Vector3f(0, 0, 0);
}

void CharacterController::ResetToDefaults(const AABB* localBounds)
{
    if (localBounds != nullptr)
    {
        const Vector3f c = localBounds->m_Center;
        const Vector3f x = localBounds->m_Extent;
        SetRadius(std::max(c.x + x.x, c.z + x.z));
        SetHeight(2.0f * (c.y + x.y));
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
    }
}

void CharacterController::ApplyDefaults()
{
    Super::ApplyDefaults();
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    const bool found = go != nullptr && CalculateLocalBounds(*go, bounds);
    ResetToDefaults(found ? &bounds : nullptr);
}

void CharacterController::Awake(AwakeFromLoadMode mode)
{
    if (GetGameObjectPtr() != nullptr && IsActive())
        CreateShape(nullptr);
    Super::Awake(mode);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    m_IsTrigger = false;
}

Vector3f CharacterController::WorldCenter() const
{
    if (GetGameObjectPtr() == nullptr || GetGameObject().QueryTransform() == nullptr)
        return m_Center;
    return GetGameObject().GetTransform().TransformPoint(m_Center);
}

float CharacterController::GetWorldRadius() const
{
    Vector3f s(1, 1, 1);
    if (GetGameObjectPtr() != nullptr && GetGameObject().QueryTransform() != nullptr)
        s = GetGameObject().GetTransform().GetLossyScale();
    const float m = std::max(std::fabs(s.x), std::fabs(s.z));
    return std::max(kMinimumSize, m_Radius * m);
}

float CharacterController::GetWorldHeight() const
{
    Vector3f s(1, 1, 1);
    if (GetGameObjectPtr() != nullptr && GetGameObject().QueryTransform() != nullptr)
        s = GetGameObject().GetTransform().GetLossyScale();
    const float m = std::max(std::fabs(s.x), std::fabs(s.z));
    return std::max(kMinimumSize, std::max(kMinimumSize, std::fabs(m_Height * s.y)) - 2.0f * m_Radius * m);
}

float CharacterController::GetKitSlopeLimit() const
{
    return std::max(0.0f, std::cos(m_SlopeLimit * 2.0f * (float)M_PI / 360.0f));
}

AABB CharacterController::GetBounds()
{
    if (m_Shape == nullptr)
        return Super::GetBounds();
    const Vector3f p = WorldCenter();
    const float r = GetWorldRadius();
    const float h = GetWorldHeight();
    AABB bounds;
    bounds.SetMinMax(Vector3f(p.x - r, p.y - h * 0.5f - r, p.z - r), Vector3f(p.x + r, p.y + h * 0.5f + r, p.z + r));
    return bounds;
}

void CharacterController::CreateShape(Rigidbody*)
{
    PhysicsKit::Scene* scene = GetMainPhysicsScene();
    if (scene == nullptr || GetGameObjectPtr() == nullptr)
        return;
    PhysicsKit::ControllerDesc desc;
    const Vector3f center = WorldCenter();
    desc.position = PhysicsKit::ExtendedVec3(center.x, center.y, center.z);
    desc.slopeLimit = GetKitSlopeLimit();
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &Hits();
    desc.userData = this;
    desc.radius = GetWorldRadius();
    desc.height = GetWorldHeight();
    DestroyShape();
    m_Controller = scene->CreateController(desc);
    if (m_Controller == nullptr)
    {
        // The kit refuses negative skin widths, step offsets and slope limits: the component stays without one.
        ErrorStringObject("The character controller could not be created: check its radius, height, skin width "
                          "and step offset.",
                          GetInstanceID());
        return;
    }
    // The shape answers for this component in contacts and queries; its actor has no body, like a static one.
    m_Shape = &m_Controller->GetShape();
    m_Shape->SetUserData(this);
    m_Shape->SetGroup(GetGameObject().GetLayer());
    m_Shape->SetMaterial(GetMaterialIndex());
    m_Controller->SetCollision(m_DetectCollisions);
}

void CharacterController::DestroyShape()
{
    if (m_Controller == nullptr)
        return;
    PhysicsKit::Controller* controller = m_Controller;
    m_Controller = nullptr;
    m_Shape = nullptr;
    controller->GetScene().ReleaseController(controller);
}

void CharacterController::ScaleChanged()
{
    if (m_Controller == nullptr)
        return;
    m_Controller->SetRadius(GetWorldRadius());
    m_Controller->SetHeight(GetWorldHeight());
}

void CharacterController::TransformChanged(int changeMask)
{
    if (m_Controller == nullptr || gWritingTransform)
        return;
    if (changeMask & 0x8)
        ScaleChanged();
    if (changeMask & 0x1)
    {
        const Vector3f center = WorldCenter();
        m_Controller->SetPosition(PhysicsKit::ExtendedVec3(center.x, center.y, center.z));
        m_VerticalSpeed = 0.0f;
    }
}

// The controller places itself; a static placement would drop its centre.
void CharacterController::PlaceStaticShape() {}

int CharacterController::Move(const Vector3f& motion)
{
    if (m_Controller == nullptr)
        return 0;
    const Vector3f before = Vec(m_Controller->GetPosition());
    m_Controller->ReportSceneChanged();
    uint32_t groups = 0xFFFFFFFFu;
    if (const PhysicsManager* manager = GetPhysicsManagerPtr())
        groups = manager->GetLayerCollisionMatrix()[GetGameObject().GetLayer() & 31];
    HitCollector& report = Hits();
    const size_t firstHit = report.hits.size();
    const uint32_t flags = m_Controller->Move(motion, groups, m_MinMoveDistance, 1.0f);

    const bool guarded = IsImmediateDestroyDisallowed();
    SetImmediateDestroyDisallowed(true);
    std::vector<ControllerHit> hits(report.hits.begin() + firstHit, report.hits.end());
    report.hits.resize(firstHit);
    for (const ControllerHit& hit : hits)
    {
        MessageData data;
        data.SetPointer(&hit, kMessageParamControllerColliderHit);
        data.scriptParameter = gHitConverter != nullptr ? gHitConverter(hit) : nullptr;
        SendMessageToGameObject(kOnControllerColliderHit, data);
        // A script disabled the controller or deactivated its game object: the move ends here.
        if (m_Controller == nullptr)
        {
            SetImmediateDestroyDisallowed(guarded);
            return (int)flags;
        }
    }
    SetImmediateDestroyDisallowed(guarded);

    m_CollisionFlags = flags;
    if ((flags & PhysicsKit::kCollisionBelow) && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    const Vector3f after = Vec(m_Controller->GetFilteredPosition());
    const float dt = GetTimeManagerPtr() != nullptr ? GetTimeManager().GetDeltaTime() : 0.0f;
    m_Velocity = dt > 0.0f ? (after - before) * (1.0f / dt) : Vector3f(0, 0, 0);
    gWritingTransform = true;
    GetGameObject().GetTransform().MovePointTo(after, m_Center);
    gWritingTransform = false;
    return (int)flags;
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    if (m_Controller != nullptr)
    {
        m_Controller->SetRadius(GetWorldRadius());
        m_Controller->SetHeight(GetWorldHeight());
    }
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    if (m_Controller != nullptr)
    {
        m_Controller->SetRadius(GetWorldRadius());
        m_Controller->SetHeight(GetWorldHeight());
    }
}

void CharacterController::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Controller != nullptr)
        CreateShape(nullptr);
}

void CharacterController::SetSlopeLimit(float limit)
{
    m_SlopeLimit = limit;
    if (m_Controller != nullptr)
        CreateShape(nullptr);
}

void CharacterController::SetStepOffset(float offset)
{
    m_StepOffset = offset;
    if (m_Controller != nullptr)
        m_Controller->SetStepOffset(offset);
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller != nullptr)
        m_Controller->SetCollision(detect);
}
