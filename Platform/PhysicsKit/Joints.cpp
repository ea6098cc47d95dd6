#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "Platform/PhysicsKit/KitInternal.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace PhysicsKit
{
using namespace kit;

namespace
{
const float kPi = 3.14159265f;

// Keeps the distance between two anchors within [min, max]: one row along the line between them while the
// distance is outside, pulling only when too long and pushing only when too short.
class DistanceConstraint : public btTypedConstraint
{
public:
    DistanceConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB)
        : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, a, b), m_PivotA(pivotA), m_PivotB(pivotB)
    {
    }
    void getInfo1(btConstraintInfo1* info) override
    {
        const float d = Distance();
        m_Row = 0;
        if (useMax && d > maxDistance)
            m_Row = 1;
        else if (useMin && d < minDistance)
            m_Row = -1;
        info->m_numConstraintRows = m_Row != 0 ? 1 : 0;
        info->nub = 6 - info->m_numConstraintRows;
    }
    void getInfo2(btConstraintInfo2* info) override
    {
        if (m_Row == 0)
            return;
        const btTransform& ta = m_rbA.getCenterOfMassTransform();
        const btTransform& tb = m_rbB.getCenterOfMassTransform();
        const btVector3 pa = ta * m_PivotA;
        const btVector3 pb = tb * m_PivotB;
        const btVector3 delta = pb - pa;
        const float d = delta.length();
        const btVector3 dir = d > 1e-6f ? delta / d : btVector3(0, 1, 0);
        const btVector3 ra = pa - ta.getOrigin();
        const btVector3 rb = pb - tb.getOrigin();
        const btVector3 j1 = -dir;
        const btVector3 a1 = -(ra.cross(dir));
        const btVector3 a2 = rb.cross(dir);
        for (int k = 0; k < 3; ++k)
        {
            info->m_J1linearAxis[k] = j1[k];
            info->m_J1angularAxis[k] = a1[k];
            info->m_J2linearAxis[k] = dir[k];
            info->m_J2angularAxis[k] = a2[k];
        }
        const float target = m_Row > 0 ? maxDistance : minDistance;
        info->m_constraintError[0] = -info->fps * info->erp * (d - target);
        info->m_lowerLimit[0] = m_Row > 0 ? -SIMD_INFINITY : 0.0f;
        info->m_upperLimit[0] = m_Row > 0 ? 0.0f : SIMD_INFINITY;
    }
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

    bool useMin = false;
    bool useMax = false;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;

private:
    float Distance() const
    {
        return ((m_rbB.getCenterOfMassTransform() * m_PivotB) - (m_rbA.getCenterOfMassTransform() * m_PivotA)).length();
    }
    btVector3 m_PivotA;
    btVector3 m_PivotB;
    int m_Row = 0;
};

// A frame whose x axis is the joint axis and whose y axis is the normal, at the anchor.
btTransform Frame(const Vector3f& anchor, const Vector3f& axis, const Vector3f& normal)
{
    btVector3 x = ToBt(axis);
    if (x.length2() < 1e-10f)
        x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(normal) - x * x.dot(ToBt(normal));
    if (y.length2() < 1e-10f)
    {
        btVector3 z;
        btPlaneSpace1(x, y, z);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(anchor));
}

bool FiniteVector(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

btRigidBody& BodyOf(Actor* actor)
{
    return actor != nullptr ? *actor->GetImpl()->body : btTypedConstraint::getFixedBody();
}

// A limit pair for an angular axis of the generic constraint (lower above upper frees the axis).
void SetAngularLimit(btGeneric6DofSpring2Constraint& constraint, int axis, float low, float high)
{
    if (low <= -kPi && high >= kPi)
    {
        constraint.setLimit(axis, 1.0f, -1.0f);
        return;
    }
    constraint.setLimit(axis, std::max(-kPi, low), std::min(kPi, high));
}
} // namespace

struct Joint::Impl
{
    btTypedConstraint* constraint = nullptr;
    btJointFeedback feedback;
};

bool JointDesc::IsValid() const
{
    if (type != kJointRevolute && type != kJointD6 && type != kJointDistance)
        return false;
    if (actor[0] == nullptr && actor[1] == nullptr)
        return false;
    if (actor[0] == actor[1])
        return false;
    for (int i = 0; i < 2; ++i)
        if (!FiniteVector(localAnchor[i]) || !FiniteVector(localAxis[i]) || !FiniteVector(localNormal[i]))
            return false;
    const float values[] = {low.value, high.value, motorVelocity, motorForce, spring, damper, springTarget,
                            minDistance, maxDistance};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return !(maxForce < 0.0f) && !(maxTorque < 0.0f) && !std::isnan(maxForce) && !std::isnan(maxTorque);
}

Joint::Joint(Scene& scene, const JointDesc& desc) : m_Scene(&scene), m_Desc(desc)
{
    m_Impl = VEXIL_NEW(Impl, kMemPhysics)();
    Build();
}

Joint::~Joint()
{
    Destroy();
    VEXIL_DELETE(m_Impl, kMemPhysics);
}

void Joint::Destroy()
{
    if (m_Impl->constraint == nullptr)
        return;
    m_Scene->GetImpl()->world.removeConstraint(m_Impl->constraint);
    delete m_Impl->constraint;
    m_Impl->constraint = nullptr;
}

void Joint::Build()
{
    Destroy();
    const JointDesc& d = m_Desc;
    btRigidBody& a = BodyOf(d.actor[0]);
    btRigidBody& b = BodyOf(d.actor[1]);
    const btTransform frameA = Frame(d.localAnchor[0], d.localAxis[0], d.localNormal[0]);
    const btTransform frameB = Frame(d.localAnchor[1], d.localAxis[1], d.localNormal[1]);
    btTypedConstraint* constraint = nullptr;
    if (d.type == kJointDistance)
    {
        DistanceConstraint* distance =
            new DistanceConstraint(a, b, ToBt(d.localAnchor[0]), ToBt(d.localAnchor[1]));
        distance->useMin = (d.distanceFlags & kDistanceMinEnabled) != 0;
        distance->useMax = (d.distanceFlags & kDistanceMaxEnabled) != 0;
        distance->minDistance = std::max(0.0f, d.minDistance);
        distance->maxDistance = std::max(0.0f, d.maxDistance);
        constraint = distance;
    }
    else if (d.type == kJointRevolute)
    {
        // Bullet's hinge turns about the z axis of its frames.
        const btMatrix3x3 toZ(0, 0, 1, 1, 0, 0, 0, 1, 0);
        btTransform hingeA(frameA.getBasis() * toZ, frameA.getOrigin());
        btTransform hingeB(frameB.getBasis() * toZ, frameB.getOrigin());
        btHingeConstraint* hinge = new btHingeConstraint(a, b, hingeA, hingeB, false);
        if ((d.revoluteFlags & kRevoluteLimitEnabled) && (d.low.value > -kPi || d.high.value < kPi))
            hinge->setLimit(std::max(-kPi, d.low.value), std::min(kPi, d.high.value), 0.9f, 0.3f, 1.0f);
        if (d.revoluteFlags & kRevoluteMotorEnabled)
            hinge->enableAngularMotor(true, d.motorVelocity,
                                      std::max(0.0f, d.motorForce) * m_Scene->GetImpl()->lastStep);
        constraint = hinge;
    }
    else
    {
        btGeneric6DofSpring2Constraint* six = new btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ);
        {
            // Linear x, y, z; then swing 1 (about y), swing 2 (about z) and twist (about x).
            for (int i = 0; i < 3; ++i)
            {
                const int motion = d.motion[i];
                six->setLimit(i, motion == kMotionFree ? 1.0f : 0.0f, motion == kMotionFree ? -1.0f : 0.0f);
            }
            const int angular[3] = {d.motion[5], d.motion[3], d.motion[4]};
            for (int i = 0; i < 3; ++i)
            {
                if (angular[i] == kMotionFree)
                    six->setLimit(3 + i, 1.0f, -1.0f);
                else if (angular[i] == kMotionLocked)
                    six->setLimit(3 + i, 0.0f, 0.0f);
                else
                    SetAngularLimit(*six, 3 + i, d.low.value, d.high.value);
            }
        }
        constraint = six;
    }
    // Joints converge in more iterations than contacts need.
    constraint->setOverrideNumSolverIterations(20);
    constraint->setUserConstraintPtr(this);
    constraint->setJointFeedback(&m_Impl->feedback);
    constraint->enableFeedback(true);
    m_Impl->constraint = constraint;
    m_Scene->GetImpl()->world.addConstraint(constraint, true);
    for (Actor* actor : d.actor)
        if (actor != nullptr)
            actor->WakeUp();
}

void Joint::LoadFromDesc(const JointDesc& desc)
{
    if (!desc.IsValid())
        return;
    m_Desc = desc;
    m_State = kJointSimulating;
    Build();
}

float Joint::GetAngle() const
{
    if (m_Impl->constraint == nullptr || m_Desc.type == kJointDistance)
        return 0.0f;
    if (m_Desc.type == kJointRevolute)
        return static_cast<btHingeConstraint*>(m_Impl->constraint)->getHingeAngle();
    btGeneric6DofSpring2Constraint* six = static_cast<btGeneric6DofSpring2Constraint*>(m_Impl->constraint);
    six->calculateTransforms();
    return six->getAngle(0);
}

Joint* Scene::CreateJoint(const JointDesc& desc)
{
    if (!desc.IsValid())
        return nullptr;
    for (Actor* actor : desc.actor)
        if (actor != nullptr && std::find(m_Actors.begin(), m_Actors.end(), actor) == m_Actors.end())
            return nullptr;
    Joint* joint = VEXIL_NEW(Joint, kMemPhysics)(*this, desc);
    m_Joints.push_back(joint);
    return joint;
}

void Scene::ReleaseJoint(Joint* joint)
{
    auto it = std::find(m_Joints.begin(), m_Joints.end(), joint);
    if (it == m_Joints.end())
        return;
    m_Joints.erase(it);
    VEXIL_DELETE(joint, kMemPhysics);
}

// Hinge springs: a torque about the axis towards the target angle, damped by the turning speed, on both sides.
void Scene::ApplyJointDrives()
{
    for (Joint* joint : m_Joints)
    {
        const JointDesc& d = joint->m_Desc;
        if (d.type != kJointRevolute || (d.revoluteFlags & kRevoluteSpringEnabled) == 0 ||
            joint->m_Impl->constraint == nullptr)
            continue;
        btHingeConstraint* hinge = static_cast<btHingeConstraint*>(joint->m_Impl->constraint);
        btRigidBody& a = hinge->getRigidBodyA();
        btRigidBody& b = hinge->getRigidBodyB();
        const btVector3 axis = a.getCenterOfMassTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
        const float angle = hinge->getHingeAngle();
        const float speed = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
        // Implicit in the turning speed, so stiff springs on light bodies stay stable: the speed after the step
        // solves w' = w + dt * inverseInertia * (k (target - angle - dt w') - c w').
        const float inverseInertia = (a.getInvInertiaTensorWorld() * axis).dot(axis) +
                                     (b.getInvInertiaTensorWorld() * axis).dot(axis);
        const float dt = m_Impl->lastStep;
        if (!(inverseInertia > 0.0f) || !(dt > 0.0f))
            continue;
        const float k = std::max(0.0f, d.spring);
        const float c = std::max(0.0f, d.damper);
        const float next = (speed + dt * inverseInertia * k * (d.springTarget - angle)) /
                           (1.0f + dt * inverseInertia * (c + dt * k));
        const float torque = (next - speed) / (dt * inverseInertia);
        if (d.actor[0] != nullptr)
        {
            a.applyTorque(axis * torque);
            a.activate(true);
        }
        if (d.actor[1] != nullptr)
        {
            b.applyTorque(-axis * torque);
            b.activate(true);
        }
    }
}

// Joints of a released actor hold nothing from now on; their owners make them again.
void Scene::DetachJoints(Actor* actor)
{
    for (Joint* joint : m_Joints)
        if (joint->m_Desc.actor[0] == actor || joint->m_Desc.actor[1] == actor)
        {
            joint->Destroy();
            for (Actor*& side : joint->m_Desc.actor)
                if (side == actor)
                    side = nullptr;
            joint->m_State = kJointDangling;
        }
}

// The joint forces of the step against the break values: a broken joint is reported with its force and released.
void Scene::CheckJointBreaks(float)
{
    m_JointBreaks.clear();
    for (size_t i = 0; i < m_Joints.size();)
    {
        Joint* joint = m_Joints[i];
        const JointDesc& d = joint->m_Desc;
        if (joint->m_Impl->constraint == nullptr ||
            (d.maxForce >= 3.4028235e38f && d.maxTorque >= 3.4028235e38f))
        {
            ++i;
            continue;
        }
        const btJointFeedback& feedback = joint->m_Impl->feedback;
        const bool own = d.actor[0] != nullptr;
        const btVector3 force = own ? feedback.m_appliedForceBodyA : feedback.m_appliedForceBodyB;
        const btVector3 torque = own ? feedback.m_appliedTorqueBodyA : feedback.m_appliedTorqueBodyB;
        const btRigidBody& body = BodyOf(own ? d.actor[0] : d.actor[1]);
        const btVector3 anchor = body.getCenterOfMassTransform() * ToBt(d.localAnchor[own ? 0 : 1]);
        // The torque about the anchor, without the moment of the force itself.
        const btVector3 jointTorque = torque - (anchor - body.getCenterOfMassPosition()).cross(force);
        const float forceMagnitude = force.length();
        if (forceMagnitude > d.maxForce || jointTorque.length() > d.maxTorque)
        {
            m_JointBreaks.push_back(JointBreak{d.userData, forceMagnitude});
            joint->m_State = kJointBroken;
            m_Joints.erase(m_Joints.begin() + i);
            VEXIL_DELETE(joint, kMemPhysics);
            continue;
        }
        ++i;
    }
}
} // namespace PhysicsKit
