#include "Runtime/Physics2D/Joint2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <box2d/box2d.h>

#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializeMathTraits.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

VEXIL_IMPLEMENT_ABSTRACT_OBJECT(Joint2D)
IMPLEMENT_OBJECT_SERIALIZE(Joint2D)
INSTANTIATE_TEMPLATE_TRANSFER(Joint2D)
VEXIL_IMPLEMENT_OBJECT(DistanceJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)
VEXIL_IMPLEMENT_OBJECT(SpringJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(SpringJoint2D)
VEXIL_IMPLEMENT_OBJECT(HingeJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)
VEXIL_IMPLEMENT_OBJECT(SliderJoint2D)
IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

namespace
{
const float kDegToRad2D = 0.017453292f;
const float kNoReferenceAngle = std::numeric_limits<float>::infinity();

float ClampJoint2D(float value, float low, float high)
{
    if (std::isnan(value))
        return low;
    return value < low ? low : (value > high ? high : value);
}

// A limit pair of a joint: both clamped to [-limit, limit], scaled (degrees to radians, or 1), lower first (Box2D
// requires lower <= upper and aborts otherwise).
void OrderedJointLimits(float lower, float upper, float limit, float scale, float& outLower, float& outUpper)
{
    outLower = ClampJoint2D(lower, -limit, limit) * scale;
    outUpper = ClampJoint2D(upper, -limit, limit) * scale;
    if (outLower > outUpper)
        std::swap(outLower, outUpper);
}

void ClampJointMotor(JointMotor2D& motor)
{
    motor.motorSpeed = ClampJoint2D(motor.motorSpeed, -1000000.0f, 1000000.0f);
    motor.maximumMotorForce = ClampJoint2D(motor.maximumMotorForce, 0.0f, 1000000.0f);
}

Vector2f FiniteOrZero(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) ? v : Vector2f(0.0f, 0.0f);
}

bool IsFiniteJointValue(float value)
{
    return std::isfinite(value) && std::fabs(value) < 1e12f;
}
} // namespace

template<class TransferFunction>
void JointMotor2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(motorSpeed, "m_MotorSpeed");
    transfer.Transfer(maximumMotorForce, "m_MaximumMotorForce");
}

template<class TransferFunction>
void JointAngleLimits2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(lowerAngle, "m_LowerAngle");
    transfer.Transfer(upperAngle, "m_UpperAngle");
}

template<class TransferFunction>
void JointTranslationLimits2D::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(lowerTranslation, "m_LowerTranslation");
    transfer.Transfer(upperTranslation, "m_UpperTranslation");
}

Joint2D::Joint2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_CollideConnected(false), m_ConnectedRigidBody(0), m_Anchor(0, 0),
      m_ConnectedAnchor(0, 0), m_Joint(nullptr), m_WarnedNoBody(false)
{
}

Joint2D::~Joint2D()
{
    DestroyJoint();
}

template<class TransferFunction>
void Joint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CollideConnected, "m_CollideConnected");
    transfer.Align();
    PPtr<Object> body = PPtr<Object>::FromInstanceID(m_ConnectedRigidBody);
    transfer.TransferWithTypeString(body, "m_ConnectedRigidBody", "PPtr<Rigidbody2D>");
    m_ConnectedRigidBody = body.GetInstanceID();
}

template<class TransferFunction>
void Joint2D::TransferAnchors(TransferFunction& transfer)
{
    transfer.Transfer(m_Anchor, "m_Anchor", kTransferVector2AsVector3);
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kTransferVector2AsVector3);
}

void Joint2D::CheckAnchors()
{
    m_Anchor = FiniteOrZero(m_Anchor);
    m_ConnectedAnchor = FiniteOrZero(m_ConnectedAnchor);
}

void Joint2D::Awake(AwakeFromLoadMode mode)
{
    Super::Awake(mode);
    if (mode == kDefaultAwakeFromLoad)
        Recreate();
}

void Joint2D::Reset()
{
    Super::Reset();
    DestroyJoint();
    m_ConnectedRigidBody = 0;
    m_CollideConnected = false;
    m_Anchor = Vector2f(0, 0);
    m_ConnectedAnchor = Vector2f(0, 0);
}

void Joint2D::Deactivate(DeactivateOperation operation)
{
    DestroyJoint();
    Super::Deactivate(operation);
}

void Joint2D::AddToManager()
{
    Recreate();
}

void Joint2D::RemoveFromManager()
{
    DestroyJoint();
}

bool Joint2D::HasLiveJoint() const
{
    return GetJoint() != nullptr && GetGameObjectPtr() != nullptr && IsActive() && GetEnabled();
}

void Joint2D::Recreate()
{
    DestroyJoint();
    if (GetGameObjectPtr() != nullptr && IsActive() && GetEnabled())
        Create();
}

void Joint2D::DestroyJoint()
{
    if (m_Joint == nullptr)
        return;
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
}

b2Body* Joint2D::GetOwnBody()
{
    Rigidbody2D* body = QueryComponent<Rigidbody2D>();
    return body != nullptr ? body->CreateBody() : nullptr;
}

b2Body* Joint2D::GetConnectedBody()
{
    if (Rigidbody2D* body = dynamic_pptr_cast<Rigidbody2D>(ResolveObjectPPtr(m_ConnectedRigidBody)))
        return body->CreateBody();
    return GetGroundBody2D();
}

void Joint2D::SetConnectedRigidbody(Rigidbody2D* body)
{
    m_ConnectedRigidBody = body != nullptr ? body->GetInstanceID() : 0;
    if (m_Joint != nullptr)
        Recreate();
}

void Joint2D::SetAnchor(const Vector2f& anchor)
{
    m_Anchor = anchor;
    if (m_Joint != nullptr)
        Recreate();
}

void Joint2D::SetConnectedAnchor(const Vector2f& anchor)
{
    m_ConnectedAnchor = anchor;
    if (m_Joint != nullptr)
        Recreate();
}

bool Joint2D::CanBuild()
{
    return GetGameObjectPtr() != nullptr && IsActive() && GetPhysics2DWorld() != nullptr;
}

bool Joint2D::PrepareAnchors(b2JointDef&, float localA[2], float localB[2])
{
    if (!CanBuild())
        return false;
    const Vector3f s1 = GetTransform().GetLossyScale();
    Vector3f s2(1.0f, 1.0f, 1.0f);
    if (Rigidbody2D* connected = dynamic_pptr_cast<Rigidbody2D>(ResolveObjectPPtr(m_ConnectedRigidBody)))
        if (connected->QueryTransform() != nullptr)
            s2 = connected->GetTransform().GetLossyScale();
    localA[0] = m_Anchor.x * s1.x;
    localA[1] = m_Anchor.y * s1.y;
    localB[0] = m_ConnectedAnchor.x * s2.x;
    localB[1] = m_ConnectedAnchor.y * s2.y;
    for (int i = 0; i < 2; ++i)
        if (!IsFiniteJointValue(localA[i]) || !IsFiniteJointValue(localB[i]))
            return false;
    return true;
}

void Joint2D::CreateB2Joint(b2JointDef& definition)
{
    if (!CanBuild())
        return;
    Rigidbody2D* own = QueryComponent<Rigidbody2D>();
    if (own == nullptr)
    {
        // Data that bypassed the component rule: a joint needs a body of its own.
        if (!m_WarnedNoBody)
            WarningStringObject(FormatToString("Cannot create 2D joint on '%s' as it has no Rigidbody2D.\n",
                                               GetGameObject().GetName()),
                                GetInstanceID());
        m_WarnedNoBody = true;
        return;
    }
    b2Body* a = GetOwnBody();
    b2Body* b = GetConnectedBody();
    if (a == nullptr || b == nullptr)
        return;
    if (a == b)
    {
        WarningStringObject(FormatToString("Cannot create 2D joint on '%s' as it connects to itself.\n",
                                           GetGameObject().GetName()),
                            GetInstanceID());
        return;
    }
    definition.bodyA = a;
    definition.bodyB = b;
    definition.collideConnected = m_CollideConnected;
    definition.userData.pointer = reinterpret_cast<uintptr_t>(this);
    m_Joint = GetPhysics2DWorld()->CreateJoint(&definition);
}

DistanceJoint2D::DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode) : Joint2D(label, mode), distance(1.0f) {}

template<class TransferFunction>
void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAnchors(transfer);
    transfer.Transfer(distance, "m_Distance");
}

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    CheckAnchors();
    distance = ClampJoint2D(distance, 0.005f, 1000000.0f);
}

void DistanceJoint2D::Reset()
{
    Super::Reset();
    distance = 1.0f;
}

void DistanceJoint2D::Create()
{
    b2DistanceJointDef definition;
    float a[2], b[2];
    if (!PrepareAnchors(definition, a, b))
        return;
    definition.localAnchorA.Set(a[0], a[1]);
    definition.localAnchorB.Set(b[0], b[1]);
    // A maximum distance only: no minimum (Box2D raises 0 to its slop), no spring.
    const float d = ClampJoint2D(distance, 0.005f, 1000000.0f);
    definition.length = d;
    definition.maxLength = d;
    definition.minLength = 0.0f;
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    CreateB2Joint(definition);
}

SpringJoint2D::SpringJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Joint2D(label, mode), distance(1.0f), dampingRatio(0.0f), frequency(10.0f)
{
}

template<class TransferFunction>
void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAnchors(transfer);
    transfer.Transfer(distance, "m_Distance");
    transfer.Transfer(dampingRatio, "m_DampingRatio");
    transfer.Transfer(frequency, "m_Frequency");
}

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    CheckAnchors();
    distance = ClampJoint2D(distance, 0.005f, 1000000.0f);
    frequency = ClampJoint2D(frequency, 0.0f, 1000000.0f);
    dampingRatio = ClampJoint2D(dampingRatio, 0.0f, 1.0f);
}

void SpringJoint2D::Reset()
{
    Super::Reset();
    distance = 1.0f;
    dampingRatio = 0.0f;
    frequency = 10.0f;
}

void SpringJoint2D::Create()
{
    b2DistanceJointDef definition;
    float a[2], b[2];
    if (!PrepareAnchors(definition, a, b))
        return;
    definition.localAnchorA.Set(a[0], a[1]);
    definition.localAnchorB.Set(b[0], b[1]);
    const float d = ClampJoint2D(distance, 0.005f, 1000000.0f);
    const float f = ClampJoint2D(frequency, 0.0f, 1000000.0f);
    const float ratio = ClampJoint2D(dampingRatio, 0.0f, 1.0f);
    definition.length = d;
    if (f == 0.0f)
    {
        // A rigid rod.
        definition.minLength = d;
        definition.maxLength = d;
        definition.stiffness = 0.0f;
        definition.damping = 0.0f;
    }
    else
    {
        definition.minLength = 0.0f;
        definition.maxLength = b2_maxFloat;
        b2Body* own = GetOwnBody();
        b2Body* connected = GetConnectedBody();
        if (own != nullptr && connected != nullptr)
            b2LinearStiffness(definition.stiffness, definition.damping, f, ratio, own, connected);
    }
    CreateB2Joint(definition);
}

HingeJoint2D::HingeJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Joint2D(label, mode), useMotor(false), useLimits(false), m_ReferenceAngle(kNoReferenceAngle)
{
}

template<class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAnchors(transfer);
    transfer.Transfer(useMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(motor, "m_Motor");
    transfer.Transfer(useLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(angleLimits, "m_AngleLimits");
}

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    CheckAnchors();
    ClampJointMotor(motor);
    angleLimits.lowerAngle = ClampJoint2D(angleLimits.lowerAngle, -359.9999f, 359.9999f);
    angleLimits.upperAngle = ClampJoint2D(angleLimits.upperAngle, -359.9999f, 359.9999f);
}

void HingeJoint2D::Reset()
{
    Super::Reset();
    useMotor = false;
    motor = JointMotor2D();
    useLimits = false;
    angleLimits = JointAngleLimits2D();
}

void HingeJoint2D::Recreate()
{
    m_ReferenceAngle =
        HasLiveJoint() ? static_cast<b2RevoluteJoint*>(GetJoint())->GetReferenceAngle() : kNoReferenceAngle;
    Joint2D::Recreate();
}

void HingeJoint2D::Create()
{
    b2RevoluteJointDef definition;
    float a[2], b[2];
    if (!PrepareAnchors(definition, a, b))
        return;
    definition.localAnchorA.Set(a[0], a[1]);
    definition.localAnchorB.Set(b[0], b[1]);
    definition.enableMotor = useMotor;
    definition.motorSpeed = ClampJoint2D(motor.motorSpeed, -1000000.0f, 1000000.0f) * kDegToRad2D;
    definition.maxMotorTorque = ClampJoint2D(motor.maximumMotorForce, 0.0f, 1000000.0f);
    definition.enableLimit = useLimits;
    OrderedJointLimits(angleLimits.lowerAngle, angleLimits.upperAngle, 359.9999f, kDegToRad2D, definition.lowerAngle,
                       definition.upperAngle);
    if (std::isfinite(m_ReferenceAngle))
    {
        definition.referenceAngle = m_ReferenceAngle;
    }
    else
    {
        b2Body* own = GetOwnBody();
        b2Body* connected = GetConnectedBody();
        definition.referenceAngle = own != nullptr && connected != nullptr ? connected->GetAngle() - own->GetAngle() : 0;
    }
    CreateB2Joint(definition);
}

SliderJoint2D::SliderJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Joint2D(label, mode), angle(0.0f), useMotor(false), useLimits(false), m_ReferenceAngle(kNoReferenceAngle)
{
    motor = JointMotor2D();
}

template<class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferAnchors(transfer);
    transfer.Transfer(angle, "m_Angle");
    transfer.Transfer(useMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(motor, "m_Motor");
    transfer.Transfer(useLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(translationLimits, "m_TranslationLimits");
}

void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    CheckAnchors();
    ClampJointMotor(motor);
    translationLimits.lowerTranslation = ClampJoint2D(translationLimits.lowerTranslation, -1000000.0f, 1000000.0f);
    translationLimits.upperTranslation = ClampJoint2D(translationLimits.upperTranslation, -1000000.0f, 1000000.0f);
    angle = ClampJoint2D(angle, 0.0f, 359.9999f);
}

void SliderJoint2D::Reset()
{
    Super::Reset();
    angle = 0.0f;
    useMotor = false;
    motor = JointMotor2D();
    useLimits = false;
    translationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::Recreate()
{
    m_ReferenceAngle =
        HasLiveJoint() ? static_cast<b2PrismaticJoint*>(GetJoint())->GetReferenceAngle() : kNoReferenceAngle;
    Joint2D::Recreate();
}

void SliderJoint2D::Create()
{
    b2PrismaticJointDef definition;
    float a[2], b[2];
    if (!PrepareAnchors(definition, a, b))
        return;
    b2Body* own = GetOwnBody();
    b2Body* connected = GetConnectedBody();
    if (own == nullptr || connected == nullptr)
    {
        CreateB2Joint(definition);
        return;
    }
    definition.localAnchorA.Set(a[0], a[1]);
    definition.localAnchorB.Set(b[0], b[1]);
    const float radians = ClampJoint2D(angle, 0.0f, 359.9999f) * kDegToRad2D;
    const float theta = own->GetAngle();
    definition.localAxisA.Set(std::sin(radians - theta), -std::cos(radians - theta));
    definition.enableMotor = useMotor;
    definition.motorSpeed = ClampJoint2D(motor.motorSpeed, -1000000.0f, 1000000.0f) * kDegToRad2D;
    definition.maxMotorForce = ClampJoint2D(motor.maximumMotorForce, 0.0f, 1000000.0f);
    definition.enableLimit = useLimits;
    OrderedJointLimits(translationLimits.lowerTranslation, translationLimits.upperTranslation, 1000000.0f, 1.0f,
                       definition.lowerTranslation, definition.upperTranslation);
    definition.referenceAngle =
        std::isfinite(m_ReferenceAngle) ? m_ReferenceAngle : connected->GetAngle() - own->GetAngle();
    CreateB2Joint(definition);
}
