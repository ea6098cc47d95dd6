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
// distance is outside, pulling only when too long and pushing only when too short. A sprung range pulls (or pushes)
// towards the nearest end with spring × distance outside + damper × separation speed instead of holding it hard:
// the row then carries that impulse exactly, implicit in the speed after the step, so stiff springs on light
// bodies stay stable and the force shows in the joint's feedback like a hard limit's.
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
        if (sprung)
        {
            const float impulse = SpringImpulse(dir, ra, rb, d - target, info->fps);
            info->m_constraintError[0] = 0.0f;
            info->m_lowerLimit[0] = impulse;
            info->m_upperLimit[0] = impulse;
            return;
        }
        info->m_constraintError[0] = -info->fps * info->erp * (d - target);
        info->m_lowerLimit[0] = m_Row > 0 ? -SIMD_INFINITY : 0.0f;
        info->m_upperLimit[0] = m_Row > 0 ? 0.0f : SIMD_INFINITY;
    }
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

    bool useMin = false;
    bool useMax = false;
    bool sprung = false;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;

private:
    // The impulse along the line (positive apart) for a spring stretched by `outside` past its end. With m the
    // mass the line sees and v the separation speed this step would reach without the joint (forces included),
    // the pull F = k (x + dt v') + c v' at the speed v' = v + impulse / m after the step gives
    // impulse = -m (dt k x + g v) / (m + g), g = dt (dt k + c). It only pulls in from beyond the far end and only
    // pushes out from inside the near one.
    float SpringImpulse(const btVector3& dir, const btVector3& ra, const btVector3& rb, float outside, float fps) const
    {
        if (!(fps > 0.0f))
            return 0.0f;
        const float dt = 1.0f / fps;
        const btVector3 armA = ra.cross(dir);
        const btVector3 armB = rb.cross(dir);
        const float inverseMass = m_rbA.getInvMass() + m_rbB.getInvMass() +
                                  (m_rbA.getInvInertiaTensorWorld() * armA).dot(armA) +
                                  (m_rbB.getInvInertiaTensorWorld() * armB).dot(armB);
        if (!(inverseMass > 1e-12f))
            return 0.0f;
        const float mass = 1.0f / inverseMass;
        const btVector3 velocityA = m_rbA.getLinearVelocity() + m_rbA.getTotalForce() * (m_rbA.getInvMass() * dt);
        const btVector3 velocityB = m_rbB.getLinearVelocity() + m_rbB.getTotalForce() * (m_rbB.getInvMass() * dt);
        const btVector3 spinA = m_rbA.getAngularVelocity() + m_rbA.getInvInertiaTensorWorld() * m_rbA.getTotalTorque() * dt;
        const btVector3 spinB = m_rbB.getAngularVelocity() + m_rbB.getInvInertiaTensorWorld() * m_rbB.getTotalTorque() * dt;
        const float speed = (velocityB + spinB.cross(rb) - velocityA - spinA.cross(ra)).dot(dir);
        const float k = std::max(0.0f, spring);
        const float c = std::max(0.0f, damper);
        const float g = dt * (dt * k + c);
        const float impulse = -mass * (dt * k * outside + g * speed) / (mass + g);
        if (!std::isfinite(impulse))
            return 0.0f;
        return outside > 0.0f ? std::min(0.0f, impulse) : std::max(0.0f, impulse);
    }
    float Distance() const
    {
        return ((m_rbB.getCenterOfMassTransform() * m_PivotB) - (m_rbA.getCenterOfMassTransform() * m_PivotA)).length();
    }
    btVector3 m_PivotA;
    btVector3 m_PivotB;
    int m_Row = 0;
};

// Bullet's hinge whose limit stops bounce back with a restitution of their own. The limit row (after the three
// linear and two angular rows) asks for the incoming speed about the axis times the restitution of the stop in
// contact, reversed, when that is more than the stop's own correction. Against the world, Bullet takes the moving
// body's turning out of the anchor rows while a stop holds, which keeps a resting stop stiff but would let the
// anchor rows stop the body's centre dead while the limit row turns it back; in a bouncing step the anchor rows
// get the turning back, so the whole body swings away from the stop.
class BouncingHinge : public btHingeConstraint
{
public:
    BouncingHinge(btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB)
        : btHingeConstraint(a, b, frameA, frameB, false)
    {
    }
    void getInfo2(btConstraintInfo2* info) override
    {
        btHingeConstraint::getInfo2(info);
        if (!getSolveLimit() || !(getLowerLimit() < getUpperLimit()))
            return;
        const float bounce = getLimitSign() > 0.0f ? lowBounce : highBounce;
        if (!(bounce > 0.0f))
            return;
        const int row = 5 * info->rowskip;
        btVector3 j1, j2;
        for (int k = 0; k < 3; ++k)
        {
            j1[k] = info->m_J1angularAxis[row + k];
            j2[k] = info->m_J2angularAxis[row + k];
        }
        btRigidBody& a = getRigidBodyA();
        btRigidBody& b = getRigidBodyB();
        const btVector3 axis = a.getCenterOfMassTransform().getBasis() * getAFrame().getBasis().getColumn(2);
        if (j1.length2() < 1e-12f || std::fabs(j1.dot(axis)) < 0.99f * j1.length())
            return;
        const float speed = j1.dot(a.getAngularVelocity()) + j2.dot(b.getAngularVelocity());
        // The row pushes only one way: the speed against that way is the incoming one.
        const float target = -bounce * speed;
        float& error = info->m_constraintError[row];
        if (info->m_lowerLimit[row] >= 0.0f && speed < 0.0f && target > error)
            error = target;
        else if (info->m_upperLimit[row] <= 0.0f && speed > 0.0f && target < error)
            error = target;
        else
            return;
        const bool staticA = !(a.getInvMass() > 0.0f);
        const bool staticB = !(b.getInvMass() > 0.0f);
        if (staticA == staticB)
            return;
        btRigidBody& moving = staticA ? b : a;
        const btTransform& frame = staticA ? getBFrame() : getAFrame();
        const btVector3 lever = moving.getCenterOfMassTransform().getBasis() * frame.getOrigin();
        btScalar* angular = staticA ? info->m_J2angularAxis : info->m_J1angularAxis;
        const btScalar* linear = staticA ? info->m_J2linearAxis : info->m_J1linearAxis;
        for (int r = 0; r < 3; ++r)
        {
            const int at = r * info->rowskip;
            const btVector3 direction(linear[at], linear[at + 1], linear[at + 2]);
            const btVector3 arm = lever.cross(direction);
            for (int k = 0; k < 3; ++k)
                angular[at + k] = arm[k];
        }
    }

    float lowBounce = 0.0f;
    float highBounce = 0.0f;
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
// A soft limit: bounce from the restitution; with a spring, the stop corrects by the spring's share of the error
// each step instead of all of it.
void SoftenLimit(btGeneric6DofSpring2Constraint& constraint, int axis, const JointLimit& limit, float dt)
{
    constraint.setBounce(axis, std::max(0.0f, std::min(1.0f, limit.restitution)));
    if (!(limit.spring > 0.0f) || !(dt > 0.0f))
    {
        constraint.setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
    }
    else
    {
        const float k = limit.spring * dt;
        const float erp = k / (k + std::max(0.0f, limit.damper));
        constraint.setParam(BT_CONSTRAINT_STOP_ERP, std::max(0.01f, std::min(1.0f, erp)), axis);
    }
}

// The relative rotation's angles as the generic constraint measures them (x, then y, then z).
Vector3f EulerXYZ(const Quaternionf& q)
{
    btQuaternion r(q.x, q.y, q.z, q.w);
    if (r.length2() < 1e-10f)
        return Vector3f(0, 0, 0);
    r.normalize();
    const btMatrix3x3 m(r);
    const float sy = std::max(-1.0f, std::min(1.0f, (float)m[0][2]));
    return Vector3f(std::atan2(-(float)m[1][2], (float)m[2][2]), std::asin(sy), std::atan2(-(float)m[0][1], (float)m[0][0]));
}

void ApplyDrive(btGeneric6DofSpring2Constraint& constraint, int axis, const JointDrive& drive, float target,
                float velocity)
{
    const float force = std::isfinite(drive.forceLimit) ? std::max(0.0f, drive.forceLimit) : 1e30f;
    if ((drive.type & kDrivePosition) && (drive.spring > 0.0f || drive.damping > 0.0f))
    {
        constraint.enableSpring(axis, true);
        constraint.setStiffness(axis, std::max(0.0f, drive.spring));
        constraint.setDamping(axis, std::max(0.0f, drive.damping));
        constraint.setEquilibriumPoint(axis, target);
    }
    if ((drive.type & kDriveVelocity) && force > 0.0f)
    {
        constraint.enableMotor(axis, true);
        constraint.setTargetVelocity(axis, velocity);
        constraint.setMaxMotorForce(axis, std::min(force, 1e30f));
    }
}
} // namespace

struct Joint::Impl
{
    btTypedConstraint* constraint = nullptr;
    btJointFeedback feedback;
    // The hinge angle after the last step, for the motor's free spin.
    float lastAngle = 0.0f;
    bool hasLastAngle = false;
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
                            minDistance, maxDistance, low.restitution, high.restitution,
                            linearLimit.value, linearLimit.restitution, linearLimit.spring, linearLimit.damper,
                            swing1Limit.value, swing1Limit.restitution, swing1Limit.spring, swing1Limit.damper,
                            swing2Limit.value, swing2Limit.restitution, swing2Limit.spring, swing2Limit.damper,
                            drivePosition.x, drivePosition.y, drivePosition.z, driveOrientation.x,
                            driveOrientation.y, driveOrientation.z, driveOrientation.w, driveLinearVelocity.x,
                            driveLinearVelocity.y, driveLinearVelocity.z, driveAngularVelocity.x,
                            driveAngularVelocity.y, driveAngularVelocity.z, projectionDistance, projectionAngle};
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    for (const JointDrive* drive : {&xDrive, &yDrive, &zDrive, &twistDrive, &swingDrive, &slerpDrive})
        if (!std::isfinite(drive->spring) || !std::isfinite(drive->damping) || std::isnan(drive->forceLimit))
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
        distance->sprung = (d.distanceFlags & kDistanceSpringEnabled) != 0;
        distance->spring = d.spring;
        distance->damper = d.damper;
        constraint = distance;
    }
    else if (d.type == kJointRevolute)
    {
        // Bullet's hinge turns about the z axis of its frames.
        const btMatrix3x3 toZ(0, 0, 1, 1, 0, 0, 0, 1, 0);
        btTransform hingeA(frameA.getBasis() * toZ, frameA.getOrigin());
        btTransform hingeB(frameB.getBasis() * toZ, frameB.getOrigin());
        BouncingHinge* hinge = new BouncingHinge(a, b, hingeA, hingeB);
        // No bounce of Bullet's own at the stops: theirs comes from the limits' restitution.
        if ((d.revoluteFlags & kRevoluteLimitEnabled) && (d.low.value > -kPi || d.high.value < kPi))
            hinge->setLimit(std::max(-kPi, d.low.value), std::min(kPi, d.high.value), 0.9f, 0.3f, 0.0f);
        hinge->lowBounce = std::max(0.0f, std::min(1.0f, d.low.restitution));
        hinge->highBounce = std::max(0.0f, std::min(1.0f, d.high.restitution));
        if (d.revoluteFlags & kRevoluteMotorEnabled)
            hinge->enableAngularMotor(true, d.motorVelocity,
                                      std::max(0.0f, d.motorForce) * m_Scene->GetImpl()->lastStep);
        constraint = hinge;
    }
    else
    {
        btGeneric6DofSpring2Constraint* six = new btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ);
        // Linear x, y, z; then twist (about x), swing 1 (about y, the normal) and swing 2 (about z).
        for (int i = 0; i < 3; ++i)
        {
            const int motion = d.motion[i];
            if (motion == kMotionFree)
                six->setLimit(i, 1.0f, -1.0f);
            else if (motion == kMotionLocked)
                six->setLimit(i, 0.0f, 0.0f);
            else
            {
                const float reach = std::max(0.0f, d.linearLimit.value);
                six->setLimit(i, -reach, reach);
                SoftenLimit(*six, i, d.linearLimit, m_Scene->GetImpl()->lastStep);
            }
        }
        const int angular[3] = {d.motion[5], d.motion[3], d.motion[4]};
        for (int i = 0; i < 3; ++i)
        {
            if (angular[i] == kMotionFree)
                six->setLimit(3 + i, 1.0f, -1.0f);
            else if (angular[i] == kMotionLocked)
                six->setLimit(3 + i, 0.0f, 0.0f);
            else if (i == 0)
            {
                SetAngularLimit(*six, 3, d.low.value, d.high.value);
                JointLimit twist = d.low;
                twist.restitution = std::max(d.low.restitution, d.high.restitution);
                SoftenLimit(*six, 3, twist, m_Scene->GetImpl()->lastStep);
            }
            else
            {
                // The middle Euler angle of the generic constraint stays below a quarter turn.
                const JointLimit& swing = i == 1 ? d.swing1Limit : d.swing2Limit;
                const float reach = std::max(0.0f, std::min(i == 1 ? 1.5607964f : kPi, swing.value));
                SetAngularLimit(*six, 3 + i, -reach, reach);
                SoftenLimit(*six, 3 + i, swing, m_Scene->GetImpl()->lastStep);
            }
        }
        // Drives: springs towards the target pose and motors towards the target velocities.
        const Vector3f euler = EulerXYZ(d.driveOrientation);
        const float linearTargets[3] = {d.drivePosition.x, d.drivePosition.y, d.drivePosition.z};
        const float linearVelocities[3] = {d.driveLinearVelocity.x, d.driveLinearVelocity.y,
                                           d.driveLinearVelocity.z};
        const JointDrive* linearDrives[3] = {&d.xDrive, &d.yDrive, &d.zDrive};
        for (int i = 0; i < 3; ++i)
            if (d.motion[i] != kMotionLocked)
                ApplyDrive(*six, i, *linearDrives[i], linearTargets[i], linearVelocities[i]);
        const float angularTargets[3] = {euler.x, euler.y, euler.z};
        const float angularVelocities[3] = {d.driveAngularVelocity.x, d.driveAngularVelocity.y,
                                            d.driveAngularVelocity.z};
        const bool slerp = (d.d6Flags & kD6SlerpDrive) != 0;
        for (int i = 0; i < 3; ++i)
            if (angular[i] != kMotionLocked)
                ApplyDrive(*six, 3 + i, slerp ? d.slerpDrive : i == 0 ? d.twistDrive : d.swingDrive,
                           angularTargets[i], angularVelocities[i]);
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

// A motor with free spin only drives: while the hinge turns
// faster than the target in the target's direction the motor lets it run.
void Scene::UpdateHingeLimitsAndMotors(Joint& joint)
{
    const JointDesc& d = joint.m_Desc;
    btHingeConstraint* hinge = static_cast<btHingeConstraint*>(joint.m_Impl->constraint);
    const float angle = hinge->getHingeAngle();
    const float dt = m_Impl->lastStep;
    float rate = 0.0f;
    if (joint.m_Impl->hasLastAngle && dt > 0.0f)
    {
        float turned = angle - joint.m_Impl->lastAngle;
        if (turned > kPi)
            turned -= 2.0f * kPi;
        else if (turned < -kPi)
            turned += 2.0f * kPi;
        rate = turned / dt;
    }
    if ((d.revoluteFlags & kRevoluteMotorEnabled) && d.motorFreeSpin && joint.m_Impl->hasLastAngle && dt > 0.0f)
    {
        const bool faster = d.motorVelocity >= 0.0f ? rate > d.motorVelocity : rate < d.motorVelocity;
        hinge->enableAngularMotor(!faster, d.motorVelocity, std::max(0.0f, d.motorForce) * dt);
    }
    joint.m_Impl->lastAngle = angle;
    joint.m_Impl->hasLastAngle = true;
}

// Hinge springs: a torque about the axis towards the target angle, damped by the turning speed, on both sides.
void Scene::ApplyJointDrives()
{
    for (Joint* joint : m_Joints)
    {
        const JointDesc& d = joint->m_Desc;
        if (d.type == kJointRevolute && joint->m_Impl->constraint != nullptr)
            UpdateHingeLimitsAndMotors(*joint);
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

// Projection: after the step, a joint in projection mode 1 whose locked motions drifted past the projection
// distance (or, with every angular motion locked, past the projection angle) has its second actor (or the first,
// when the second is the world or not dynamic) put back within them.
void Scene::ProjectJoints()
{
    for (Joint* joint : m_Joints)
    {
        const JointDesc& d = joint->m_Desc;
        if (d.projectionMode != kProjectionPointMinimumDistance || joint->m_Impl->constraint == nullptr ||
            d.type == kJointDistance)
            continue;
        const int moved = d.actor[1] != nullptr && d.actor[1]->IsDynamic() && !(d.actor[1]->GetBodyFlags() & kBodyKinematic)
                              ? 1
                              : d.actor[0] != nullptr && d.actor[0]->IsDynamic() && !(d.actor[0]->GetBodyFlags() & kBodyKinematic) ? 0 : -1;
        if (moved < 0)
            continue;
        btRigidBody& a = BodyOf(d.actor[0]);
        btRigidBody& b = BodyOf(d.actor[1]);
        const btTransform frameA = a.getCenterOfMassTransform() * Frame(d.localAnchor[0], d.localAxis[0], d.localNormal[0]);
        const btTransform frameB = b.getCenterOfMassTransform() * Frame(d.localAnchor[1], d.localAxis[1], d.localNormal[1]);
        btRigidBody& body = moved == 1 ? b : a;
        btTransform pose = body.getCenterOfMassTransform();
        bool changed = false;
        // Angular: only when every rotation is locked (a hinge or a free axis has no single rest orientation).
        const bool angularLocked = d.type == kJointD6 && d.motion[3] == kMotionLocked &&
                                   d.motion[4] == kMotionLocked && d.motion[5] == kMotionLocked;
        if (angularLocked)
        {
            const btQuaternion relative = frameA.getRotation().inverse() * frameB.getRotation();
            const float angle = relative.getAngleShortestPath();
            if (angle > std::max(0.0f, d.projectionAngle) && angle > 1e-6f)
            {
                const btQuaternion target = btQuaternion::getIdentity().slerp(
                    relative.w() < 0 ? -relative : relative, std::max(0.0f, d.projectionAngle) / angle);
                // The moved frame turns to the target relative rotation, about its anchor.
                const btQuaternion wanted = moved == 1 ? frameA.getRotation() * target
                                                       : frameB.getRotation() * target.inverse();
                const btTransform& current = moved == 1 ? frameB : frameA;
                const btQuaternion turn = wanted * current.getRotation().inverse();
                const btVector3 pivot = current.getOrigin();
                pose.setOrigin(pivot + btMatrix3x3(turn) * (pose.getOrigin() - pivot));
                pose.setRotation(turn * pose.getRotation());
                changed = true;
            }
        }
        // Linear: the anchors' separation along the locked linear motions (all of them for a hinge).
        const btTransform newA = moved == 0 ? pose * Frame(d.localAnchor[0], d.localAxis[0], d.localNormal[0]) : frameA;
        const btTransform newB = moved == 1 ? pose * Frame(d.localAnchor[1], d.localAxis[1], d.localNormal[1]) : frameB;
        btVector3 error = newB.getOrigin() - newA.getOrigin();
        if (d.type == kJointD6)
        {
            btVector3 local = newA.getBasis().transpose() * error;
            for (int i = 0; i < 3; ++i)
                if (d.motion[i] != kMotionLocked)
                    local[i] = 0.0f;
            error = newA.getBasis() * local;
        }
        const float distance = error.length();
        if (distance > std::max(0.0f, d.projectionDistance) && distance > 1e-6f)
        {
            const btVector3 correction = error * (1.0f - std::max(0.0f, d.projectionDistance) / distance);
            pose.setOrigin(pose.getOrigin() + (moved == 1 ? -correction : correction));
            changed = true;
        }
        if (changed)
        {
            body.setCenterOfMassTransform(pose);
            if (body.getMotionState() != nullptr)
                body.getMotionState()->setWorldTransform(pose);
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
