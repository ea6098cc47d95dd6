#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The rigid-body kit the 3D physics components simulate through: scenes of actors, each actor a static or dynamic
// body carrying any number of shapes. Shapes keep their own local pose, group (the layer), material and flags;
// trigger shapes report overlaps instead of colliding. After each step a scene hands out the touching actor pairs
// and the trigger overlaps, diffed with the previous step. No kit type leaks beyond this header.
namespace PhysicsKit
{
class Cloth;
class ClothMesh;
class Controller;
class Joint;
class TriangleMesh;
class ConvexMesh;

struct Pose
{
    Vector3f position;
    Quaternionf rotation;
};

enum ShapeType
{
    kShapeSphere = 1,
    kShapeBox = 2,
    kShapeCapsule = 3,
    // Cooked meshes (see CreateTriangleMesh and CreateConvexMesh); the shape keeps a reference to its mesh.
    kShapeConvexMesh = 4,
    kShapeTriangleMesh = 5,
    // A vehicle wheel: no volume, a ray down its local -Y axis each step carrying the suspension and tire forces.
    kShapeWheel = 6,
};

// Shape flags.
enum
{
    kShapeTriggerEnter = 0x1,
    kShapeTriggerLeave = 0x2,
    kShapeTriggerStay = 0x4,
    kShapeTrigger = 0x7,
    kShapeRaycastIgnored = 0x40,
    // The shape adds nothing to its body's inertia.
    kShapeNoMass = 0x80,
};

// Body flags.
enum
{
    kBodyNoGravity = 1,
    kBodyFrozenMask = 126,
    kBodyKinematic = 128,
};

// Contact pair events.
enum
{
    kPairStart = 2,
    kPairEnd = 4,
    kPairTouching = 8,
};

// Trigger events.
enum
{
    kTriggerEnter = 1,
    kTriggerLeave = 2,
    kTriggerStay = 4,
};

// Force modes: force, impulse, velocity change, acceleration.
enum ForceMode
{
    kForce = 0,
    kImpulse = 1,
    kVelocityChange = 2,
    kAcceleration = 5,
};

const uint16_t kInvalidMaterial = 0xFFFF;

struct Material
{
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float restitution = 0.0f;
    // 0 average, 1 minimum, 2 multiply, 3 maximum; a contact combines by the larger of its two modes.
    int frictionCombine = 0;
    int restitutionCombine = 0;
    // Kept with the material; the kit applies one friction per contact.
    float dynamicFriction2 = 0.0f;
    float staticFriction2 = 0.0f;
    bool anisotropic = false;
    Vector3f anisotropyDirection;
};
float CombineMaterialValue(float a, int modeA, float b, int modeB);

// A tire's force against its slip: rising linearly to the extremum, easing to the asymptote, flat after.
struct TireFunction
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;
    float Evaluate(float slip) const;
    bool IsValid() const;
};

struct WheelDesc
{
    float radius = 1.0f;
    float suspensionTravel = 1.0f;
    // Suspension: spring × compression (beyond target × travel) + damper × compression speed.
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;
    float inverseWheelMass = 1.0f;
    TireFunction longitudinal;
    TireFunction lateral;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    uint32_t wheelFlags = 0;
    bool IsValid() const;
};

struct ShapeDesc
{
    ShapeType type = kShapeSphere;
    Pose localPose;
    Vector3f boxHalfExtents;
    float radius = 0.5f;
    // Capsule: the distance between the centres of its caps, along the local Y axis.
    float height = 0.0f;
    TriangleMesh* triangleMesh = nullptr;
    ConvexMesh* convexMesh = nullptr;
    // Mesh shapes: 1 smooth sphere collisions (kept with the shape).
    uint32_t meshFlags = 0;
    WheelDesc wheel;
    uint32_t group = 0;
    uint16_t material = 0;
    uint32_t flags = 0;
    void* userData = nullptr;

    // Finite pose, group below 32, a known type, material not 0xFFFF, positive finite sizes (boxes may be zero),
    // a mesh for the mesh types.
    bool IsValid() const;
};

struct BodyDesc
{
    float mass = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    uint32_t flags = 0;
    Vector3f linearVelocity;
    Vector3f angularVelocity;
    int solverIterations = 6;
};

class Scene;
class Actor;

class Shape
{
public:
    Actor& GetActor() const { return *m_Actor; }
    ShapeType GetType() const { return m_Desc.type; }
    void* GetUserData() const { return m_Desc.userData; }
    void SetUserData(void* data) { m_Desc.userData = data; }
    uint32_t GetGroup() const { return m_Desc.group; }
    void SetGroup(uint32_t group);
    uint16_t GetMaterial() const { return m_Desc.material; }
    void SetMaterial(uint16_t material) { m_Desc.material = material; }
    uint32_t GetFlags() const { return m_Desc.flags; }
    bool IsTrigger() const { return (m_Desc.flags & kShapeTrigger) != 0; }
    // Setting or clearing trigger bits moves the shape between the colliding and the reporting kind.
    void SetFlag(uint32_t flag, bool value);

    const Pose& GetLocalPose() const { return m_Desc.localPose; }
    void SetLocalPose(const Pose& pose);
    Pose GetGlobalPose() const;
    // On a static actor moves the actor so that the shape lands at the pose.
    void SetGlobalPose(const Pose& pose);

    float GetRadius() const { return m_Desc.radius; }
    float GetHeight() const { return m_Desc.height; }
    Vector3f GetBoxHalfExtents() const { return m_Desc.boxHalfExtents; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetBoxHalfExtents(const Vector3f& extents);
    void GetWorldBounds(Vector3f& min, Vector3f& max) const;
    // The cooked mesh of a mesh shape (null for the other types) and the mesh flags it was made with.
    TriangleMesh* GetTriangleMesh() const { return m_Desc.triangleMesh; }
    ConvexMesh* GetConvexMesh() const { return m_Desc.convexMesh; }
    uint32_t GetMeshFlags() const { return m_Desc.meshFlags; }
    // Wheels: the settings, and the suspension's compression after the last step (0 without ground contact).
    const WheelDesc& GetWheel() const { return m_Desc.wheel; }
    void SetWheel(const WheelDesc& wheel) { m_Desc.wheel = wheel; }
    float GetWheelCompression() const { return m_WheelCompression; }
    bool HasWheelContact() const { return m_WheelContact; }

    struct Impl;
    Impl* GetImpl() const { return m_Impl; }

private:
    friend class Actor;
    friend class Scene;
    Shape(Actor& actor, const ShapeDesc& desc);
    void Rebuild();

public:
    // Shapes are released through their actor.
    ~Shape();

private:

    Actor* m_Actor;
    ShapeDesc m_Desc;
    Impl* m_Impl;
    float m_WheelCompression = 0.0f;
    bool m_WheelContact = false;
};

class Actor
{
public:
    Scene& GetScene() const { return *m_Scene; }
    bool IsDynamic() const { return m_Dynamic; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }
    // 0 no reports, 1 start and end of touch, 2 also continued touch.
    int GetGroup() const { return m_Group; }
    void SetGroup(int group) { m_Group = group; }

    Shape* CreateShape(const ShapeDesc& desc);
    void ReleaseShape(Shape* shape);
    int GetShapeCount() const { return (int)m_Shapes.size(); }
    Shape* GetShape(int index) const { return m_Shapes[index]; }

    Pose GetGlobalPose() const;
    void SetGlobalPose(const Pose& pose);
    void SetGlobalPosition(const Vector3f& position);
    void SetGlobalOrientation(const Quaternionf& rotation);
    // Kinematic targets: the body moves there during the next step, pushing what it meets.
    void MoveGlobalPose(const Pose& pose);

    Vector3f GetLinearVelocity() const;
    void SetLinearVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    float GetMass() const;
    // The diagonal of the body's inertia tensor in its own frame.
    Vector3f GetInertia() const;
    void SetMass(float mass);
    // Mass distribution from the colliding shapes with the given total mass.
    void UpdateMassFromShapes(float totalMass);
    void SetLinearDamping(float damping);
    void SetAngularDamping(float damping);
    uint32_t GetBodyFlags() const { return m_Body.flags; }
    void SetBodyFlags(uint32_t flags);
    void AddForce(const Vector3f& force, ForceMode mode, bool local);
    void AddTorque(const Vector3f& torque, ForceMode mode, bool local);
    bool IsSleeping() const;
    void WakeUp(float wakeCounter = 0.4f);
    void PutToSleep();
    BodyDesc GetBodyDesc() const;

    struct Impl;
    Impl* GetImpl() const { return m_Impl; }
    // Actors are released through their scene.
    ~Actor();

private:
    friend class Scene;
    friend class Shape;
    Actor(Scene& scene, const BodyDesc* body, const Pose& pose);
    void SyncTriggers();
    void RefreshBody();

    Scene* m_Scene;
    bool m_Dynamic;
    void* m_UserData = nullptr;
    int m_Group = 0;
    BodyDesc m_Body;
    std::vector<Shape*> m_Shapes;
    Impl* m_Impl;
};

struct ContactPoint
{
    Shape* shape0;
    Shape* shape1;
    Vector3f point;
    Vector3f normal;
    float separation;
};

struct ContactPair
{
    Actor* actor0;
    Actor* actor1;
    uint32_t events;
    Vector3f normalForce;
    Vector3f frictionForce;
    std::vector<ContactPoint> points;
};

struct TriggerPair
{
    Shape* trigger;
    Shape* other;
    uint32_t status;
};

struct RaycastHit
{
    Shape* shape = nullptr;
    Vector3f point;
    Vector3f normal;
    float distance = 0.0f;
    uint32_t faceIndex = 0;
};

struct SceneSettings
{
    Vector3f gravity = Vector3f(0.0f, -9.81f, 0.0f);
    float skinWidth = 0.01f;
    float sleepLinearVelocity = 0.15f;
    float sleepAngularVelocity = 0.14f;
    float bounceThreshold = 2.0f;
    float maxAngularVelocity = 7.0f;
    int solverIterations = 6;
};

class Scene
{
public:
    Scene();
    ~Scene();

    void SetGravity(const Vector3f& gravity);
    Vector3f GetGravity() const { return m_Settings.gravity; }
    SceneSettings& GetSettings() { return m_Settings; }
    void ApplySettings();

    // Whether shapes of groups a and b collide (both ways).
    void SetGroupCollisionFlag(uint32_t a, uint32_t b, bool collide);
    bool GetGroupCollisionFlag(uint32_t a, uint32_t b) const;
    uint32_t GetGroupCollisionRow(uint32_t a) const { return m_GroupCollision[a & 31]; }
    // Events reported for a pair of actor groups (0 to 2): kPairStart, kPairEnd, kPairTouching.
    void SetActorGroupPairFlags(int a, int b, uint32_t flags);
    uint32_t GetActorGroupPairFlags(int a, int b) const;

    // Materials by index; index 0 is the default and always exists.
    uint16_t CreateMaterial(const Material& material);
    void ReleaseMaterial(uint16_t index);
    bool GetMaterial(uint16_t index, Material& out) const;
    void SetMaterial(uint16_t index, const Material& material);

    // body null: a static actor.
    Actor* CreateActor(const BodyDesc* body, const Pose& pose);
    void ReleaseActor(Actor* actor);
    int GetActorCount() const { return (int)m_Actors.size(); }
    int GetStaticShapeCount() const;

    // One step of exactly dt seconds, then the reports of that step.
    void Simulate(float dt);
    const std::vector<ContactPair>& GetContactReports() const { return m_ContactReports; }
    const std::vector<TriggerPair>& GetTriggerReports() const { return m_TriggerReports; }
    void ClearReports();

    // The closest shape along the ray (unit direction) whose group is in the mask; triggers count unless flagged
    // as raycast-ignored.
    bool RaycastClosest(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t groupMask,
                        RaycastHit& hit);
    // Every shape (triggers included) overlapping the sphere.
    void OverlapSphere(const Vector3f& center, float radius, uint32_t groupMask, std::vector<Shape*>& out);
    // Every shape hit by a capsule (from p1 to p2, equal points make a sphere) moved along the unit direction by
    // distance, at most maxHits, in no particular order; the hit distance is along the motion.
    void SweepCapsuleAll(const Vector3f& p1, const Vector3f& p2, float radius, const Vector3f& direction,
                         float distance, uint32_t groupMask, int maxHits, std::vector<RaycastHit>& out);
    // The shapes whose world boxes overlap the box (static actors' shapes only when asked), at most maxShapes.
    void OverlapBox(const Vector3f& min, const Vector3f& max, bool staticOnly, uint32_t groupMask, int maxShapes,
                    std::vector<Shape*>& out);
    // The ray against one shape only.
    static bool RaycastShape(Shape& shape, const Vector3f& origin, const Vector3f& direction, float maxDistance,
                             RaycastHit& hit);

    // Joints between actors of this scene (a null second actor is the world); null for a refused description.
    Joint* CreateJoint(const struct JointDesc& desc);
    void ReleaseJoint(Joint* joint);
    int GetJointCount() const { return (int)m_Joints.size(); }
    // The joints that broke in the last step, already released by the kit.
    struct JointBreak
    {
        void* userData;
        float impulse;
    };
    const std::vector<JointBreak>& GetJointBreaks() const { return m_JointBreaks; }

    // Character controllers of this scene; null for a description the kit refuses.
    Controller* CreateController(const struct ControllerDesc& desc);
    void ReleaseController(Controller* controller);
    int GetControllerCount() const { return (int)m_Controllers.size(); }

    // Cloths of this scene, stepped after the bodies; null for a refused description.
    Cloth* CreateCloth(const struct ClothDesc& desc);
    void ReleaseCloth(Cloth* cloth);
    int GetClothCount() const { return (int)m_Cloths.size(); }
    Cloth* GetCloth(int index) const { return m_Cloths[index]; }
    // The particles of all its cloths.
    int GetClothParticleCount() const;

    struct Impl;
    Impl* GetImpl() const { return m_Impl; }

private:
    friend class Actor;
    friend class Shape;
    friend class Cloth;
    void CollectReports();
    void CheckJointBreaks(float dt);
    void ApplyJointDrives();
    void ProjectJoints();
    void ApplyWheelForces();
    void UpdateHingeLimitsAndMotors(Joint& joint);
    void DetachJoints(Actor* actor);
    void ForgetActor(Actor* actor);
    void ForgetShape(Shape* shape);

    SceneSettings m_Settings;
    uint32_t m_GroupCollision[32];
    uint32_t m_ActorGroupPairFlags[3][3];
    std::vector<Material> m_Materials;
    std::vector<bool> m_MaterialUsed;
    std::vector<Actor*> m_Actors;
    std::vector<Controller*> m_Controllers;
    std::vector<Joint*> m_Joints;
    std::vector<Cloth*> m_Cloths;
    std::vector<JointBreak> m_JointBreaks;
    std::vector<ContactPair> m_ContactReports;
    std::vector<TriggerPair> m_TriggerReports;
    Impl* m_Impl;
};

// ---------------------------------------------------------------------------------------------------------------
// Character controllers: an upright capsule moved by explicit displacements. A move sweeps the capsule (grown by the
// skin width) up by the step offset, then sideways sliding along what it meets, then down again; surfaces steeper
// than the slope limit act as walls. Positions are the capsule's centre in double precision.

struct ExtendedVec3
{
    double x = 0.0, y = 0.0, z = 0.0;
    ExtendedVec3() = default;
    ExtendedVec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

// Collision flags of a move.
enum
{
    kCollisionSides = 0x1,
    kCollisionAbove = 0x2,
    kCollisionBelow = 0x4,
};

struct ControllerShapeHit
{
    Controller* controller;
    Shape* shape;
    ExtendedVec3 worldPosition;
    Vector3f worldNormal;
    Vector3f direction;
    float length;
};

// Told about each shape a move touches, once per shape and move. Answers are reserved (0: no action).
class ControllerHitReport
{
public:
    virtual ~ControllerHitReport() = default;
    virtual int OnShapeHit(const ControllerShapeHit& hit) = 0;
    virtual int OnControllerHit(Controller& controller, Controller& other) = 0;
};

struct ControllerDesc
{
    ExtendedVec3 position;
    float radius = 0.5f;
    // Between the centres of the caps.
    float height = 1.0f;
    // The cosine of the steepest walkable slope.
    float slopeLimit = 0.707f;
    float skinWidth = 0.1f;
    float stepOffset = 0.5f;
    ControllerHitReport* callback = nullptr;
    void* userData = nullptr;

    // Finite values, radius and height above 0, skin width, step offset and slope limit not below 0.
    bool IsValid() const;
};

class Controller
{
public:
    // Moves by the displacement against the shapes of the active groups; answers the collision flags.
    uint32_t Move(const Vector3f& displacement, uint32_t activeGroups, float minDistance, float sharpness = 1.0f);
    const ExtendedVec3& GetPosition() const { return m_Position; }
    const ExtendedVec3& GetFilteredPosition() const { return m_Position; }
    // Teleports without sweeping.
    bool SetPosition(const ExtendedVec3& position);
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetStepOffset(float offset);
    float GetRadius() const { return m_Desc.radius; }
    float GetHeight() const { return m_Desc.height; }
    float GetStepOffset() const { return m_Desc.stepOffset; }
    float GetSlopeLimit() const { return m_Desc.slopeLimit; }
    // Without collision a move goes straight to its end.
    void SetCollision(bool enabled) { m_Collision = enabled; }
    bool GetCollision() const { return m_Collision; }
    void ReportSceneChanged() {}
    // The kinematic actor that carries the capsule shape, so bodies and queries meet the character.
    Actor& GetActor() const { return *m_Actor; }
    Shape& GetShape() const { return *m_Shape; }
    void* GetUserData() const { return m_Desc.userData; }
    Scene& GetScene() const { return *m_Scene; }

    ~Controller();

private:
    friend class Scene;
    Controller(Scene& scene, const ControllerDesc& desc);
    void SyncActor();

    Scene* m_Scene;
    ControllerDesc m_Desc;
    ExtendedVec3 m_Position;
    Actor* m_Actor;
    Shape* m_Shape;
    bool m_Collision = true;
};

// ---------------------------------------------------------------------------------------------------------------
// Cooked meshes. Cooking writes a mesh into a stream in the kit's own format (a tag word, the vertex count, the
// vertices; for triangle meshes the triangle count and 16-bit indices); creating reads it back, checking every count
// against the bytes left and every index against the vertex count. A mesh lives while its creator holds it or a
// shape uses it.

// The byte stream the kit cooks into and reads from; the engine implements it. Reads past the end give 0.
class Stream
{
public:
    virtual ~Stream() = default;
    virtual uint8_t ReadByte() = 0;
    virtual uint16_t ReadWord() = 0;
    virtual uint32_t ReadDword() = 0;
    virtual float ReadFloat() = 0;
    virtual double ReadDouble() = 0;
    virtual void ReadBuffer(void* buffer, size_t size) = 0;
    virtual Stream& StoreByte(uint8_t value) = 0;
    virtual Stream& StoreWord(uint16_t value) = 0;
    virtual Stream& StoreDword(uint32_t value) = 0;
    virtual Stream& StoreFloat(float value) = 0;
    virtual Stream& StoreDouble(double value) = 0;
    virtual Stream& StoreBuffer(const void* buffer, size_t size) = 0;
    // Bytes left to read.
    virtual size_t GetRemaining() const = 0;
};

// Triangle mesh flags.
enum
{
    kMeshFlipNormals = 1,
    kMesh16BitIndices = 2,
};
// Convex flags.
enum
{
    kConvexComputeHull = 4,
};
const uint32_t kMaxHullVertices = 256;

struct TriangleMeshDesc
{
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t pointStride = 12;
    uint32_t triangleStride = 6;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = kMesh16BitIndices;
};

struct ConvexMeshDesc
{
    uint32_t vertexCount = 0;
    uint32_t pointStride = 12;
    const void* points = nullptr;
    uint32_t flags = kConvexComputeHull;
};

// False for an empty or inconsistent description, or a hull of more than kMaxHullVertices vertices.
bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream);
bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream);
// Null when the stream does not hold a mesh of that kind.
TriangleMesh* CreateTriangleMesh(Stream& stream);
ConvexMesh* CreateConvexMesh(Stream& stream);
void ReleaseTriangleMesh(TriangleMesh* mesh);
void ReleaseConvexMesh(ConvexMesh* mesh);

class TriangleMesh
{
public:
    uint32_t GetVertexCount() const { return (uint32_t)vertices.size() / 3; }
    uint32_t GetTriangleCount() const { return (uint32_t)indices.size() / 3; }
    std::vector<float> vertices;
    std::vector<int> indices;
    bool flipped = false;
    int references = 1;
    struct Impl;
    Impl* impl = nullptr;
};

class ConvexMesh
{
public:
    uint32_t GetVertexCount() const { return (uint32_t)vertices.size() / 3; }
    std::vector<float> vertices;
    int references = 1;
};

// ---------------------------------------------------------------------------------------------------------------
// Joints. Each side has a local frame on its actor (on the world for a null actor): an anchor, the primary axis and
// a normal. The revolute and six-degree-of-freedom joints run on Bullet's generic spring constraint, the distance
// joint on a one-row constraint of the kit's own. A force over maxForce or a torque over maxTorque breaks a joint.

enum JointType
{
    kJointRevolute = 1,
    kJointD6 = 2,
    kJointDistance = 3,
};

// Joint states.
enum
{
    kJointSimulating = 1,
    kJointBroken = 2,
    // An actor of the joint was released: the joint holds nothing until it is made again.
    kJointDangling = 3,
};

// Revolute flags.
enum
{
    kRevoluteLimitEnabled = 1,
    kRevoluteMotorEnabled = 2,
    kRevoluteSpringEnabled = 4,
};

// Distance flags. The enabled ends hold hard; with the spring enabled they pull back by spring and damper
// (the revolute fields) instead.
enum
{
    kDistanceMaxEnabled = 1,
    kDistanceMinEnabled = 2,
    kDistanceSpringEnabled = 4,
};

// D6 motions.
enum
{
    kMotionLocked = 0,
    kMotionLimited = 1,
    kMotionFree = 2,
};

struct JointLimit
{
    // Radians for angular limits.
    float value = 0.0f;
    float restitution = 0.0f;
    float hardness = 0.0f;
    // Soft limits (six-degree-of-freedom joints): a spring and damper instead of a hard stop when spring > 0.
    float spring = 0.0f;
    float damper = 0.0f;
};

// Drive types (bits).
enum
{
    kDrivePosition = 1,
    kDriveVelocity = 2,
};

// Six-degree-of-freedom flags.
enum
{
    kD6SlerpDrive = 1,
};

// Projection modes.
enum
{
    kProjectionNone = 0,
    kProjectionPointMinimumDistance = 1,
};

struct JointDrive
{
    int type = 0;
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = 3.4028235e38f;
};

struct JointDesc
{
    JointType type = kJointRevolute;
    Actor* actor[2] = {nullptr, nullptr};
    Vector3f localAnchor[2];
    Vector3f localAxis[2] = {Vector3f(1, 0, 0), Vector3f(1, 0, 0)};
    Vector3f localNormal[2] = {Vector3f(0, 1, 0), Vector3f(0, 1, 0)};
    float maxForce = 3.4028235e38f;
    float maxTorque = 3.4028235e38f;
    void* userData = nullptr;

    // Revolute.
    uint32_t revoluteFlags = 0;
    JointLimit low, high;
    float motorVelocity = 0.0f;
    float motorForce = 0.0f;
    bool motorFreeSpin = false;
    float spring = 0.0f;
    float damper = 0.0f;
    float springTarget = 0.0f;

    // Distance (spring and damper above for a sprung range).
    uint32_t distanceFlags = 0;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;

    // D6: x, y, z, swing 1, swing 2, twist.
    int motion[6] = {kMotionFree, kMotionFree, kMotionFree, kMotionFree, kMotionFree, kMotionFree};
    // The twist range is low..high; swings and the linear limit are symmetric.
    JointLimit linearLimit, swing1Limit, swing2Limit;
    JointDrive xDrive, yDrive, zDrive, twistDrive, swingDrive, slerpDrive;
    uint32_t d6Flags = 0;
    // Drive targets in the first actor's joint frame.
    Vector3f drivePosition;
    Quaternionf driveOrientation;
    Vector3f driveLinearVelocity;
    Vector3f driveAngularVelocity;

    // Projection (revolute and D6): mode 1 pulls the second actor back within the distance and angle (radians)
    // after each step.
    int projectionMode = kProjectionNone;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872665f;

    // Finite frames, an actor on side 0 or 1, the actors different, a known type.
    bool IsValid() const;
};

class Joint
{
public:
    int GetState() const { return m_State; }
    void SaveToDesc(JointDesc& desc) const { desc = m_Desc; }
    // Applies a new description; the same actors keep the joint, others make it again.
    void LoadFromDesc(const JointDesc& desc);
    void* GetUserData() const { return m_Desc.userData; }
    const JointDesc& GetDesc() const { return m_Desc; }
    // The revolute angle in radians and its rate, from the two frames.
    float GetAngle() const;
    ~Joint();

    struct Impl;
    Impl* GetImpl() const { return m_Impl; }

private:
    friend class Scene;
    Joint(Scene& scene, const JointDesc& desc);
    void Build();
    void Destroy();

    Scene* m_Scene;
    JointDesc m_Desc;
    int m_State = kJointSimulating;
    Impl* m_Impl;
};

// ---------------------------------------------------------------------------------------------------------------
// Cloths: particles at the vertices of a cooked cloth mesh, stepped position-based. Each step integrates gravity and
// the external acceleration, then relaxes stretching (along the edges) and bending (across neighbouring triangles)
// towards their rest lengths, the enclosed volume under pressure, self-collision between particles closer than the
// self-collision thickness, the constraint positions of a skinned cloth and the scene's shapes (particles keep the
// thickness away from them). Two-way cloths push the bodies they touch. Particles inside an attached shape move
// with it. A tearable cloth splits a vertex when an edge stretches past the tear factor, recording the new vertex's
// parent. After each step the cloth writes its vertices, normals, triangles and parents into the mesh data.

// Cloth mesh flags.
enum
{
    kClothMesh16BitIndices = 2,
    kClothMeshTearable = 256,
};

struct ClothMeshDesc
{
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    uint32_t pointStride = 12;
    uint32_t triangleStride = 6;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = kClothMesh16BitIndices;
};

// False for an empty or inconsistent description (16-bit indices only, every index below the vertex count, finite
// points, at most 65535 vertices).
bool CookClothMesh(const ClothMeshDesc& desc, Stream& stream);
// Null when the stream does not hold a cloth mesh.
ClothMesh* CreateClothMesh(Stream& stream);
void ReleaseClothMesh(ClothMesh* mesh);

class ClothMesh
{
public:
    uint32_t GetVertexCount() const { return (uint32_t)vertices.size() / 3; }
    uint32_t GetTriangleCount() const { return (uint32_t)indices.size() / 3; }
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    uint32_t flags = 0;
    int references = 1;
};

// Cloth flags.
enum
{
    kClothPressure = 1,
    kClothStatic = 2,
    kClothDisableCollision = 4,
    kClothSelfCollision = 8,
    kClothGravity = 32,
    kClothBending = 64,
    kClothDamping = 256,
    kClothCollisionTwoWay = 512,
    kClothTearable = 4096,
};

// Attachment flags.
enum
{
    kClothAttachTwoWay = 1,
    kClothAttachTearable = 2,
};

// The caller's buffers the cloth writes after every step; counts are written through the pointers. Buffers without
// room for what the cloth holds get nothing.
struct ClothMeshData
{
    float* positions = nullptr;
    uint32_t positionStride = 12;
    float* normals = nullptr;
    uint32_t normalStride = 12;
    uint32_t maxVertices = 0;
    uint32_t* numVertices = nullptr;
    // 16-bit indices (flag 1).
    uint16_t* indices = nullptr;
    uint32_t indexStride = 2;
    uint32_t indexFlags = 1;
    uint32_t maxIndices = 0;
    uint32_t* numIndices = nullptr;
    uint16_t* parentIndices = nullptr;
    uint32_t parentStride = 2;
    uint32_t maxParentIndices = 0;
    uint32_t* numParentIndices = nullptr;
};

// A skinned particle's limits: it stays within maxDistance (+ bias) of its constraint position and out of the
// sphere of collisionSphereRadius behind it along the constraint normal (collisionSphereDistance further in).
struct ClothConstrainCoefficients
{
    float maxDistance = 0.05f;
    float maxDistanceBias = 0.0f;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0.0f;
};

struct ClothDesc
{
    ClothMesh* clothMesh = nullptr;
    Pose globalPose;
    float thickness = 0.01f;
    float selfCollisionThickness = 0.01f;
    float density = 1.0f;
    float bendingStiffness = 1.0f;
    float stretchingStiffness = 1.0f;
    float dampingCoefficient = 0.5f;
    float friction = 0.5f;
    float pressure = 1.0f;
    float tearFactor = 1.5f;
    float collisionResponseCoefficient = 0.2f;
    float attachmentResponseCoefficient = 0.2f;
    float attachmentTearFactor = 1.5f;
    int solverIterations = 5;
    Vector3f externalAcceleration;
    uint32_t flags = kClothGravity;
    uint16_t collisionGroup = 0;
    ClothMeshData meshData;
    void* userData = nullptr;

    // A cloth mesh, finite values, thickness and density above 0, stiffnesses in (0, 1] (bending and damping from
    // 0), tear factors above 1, at least one solver iteration, room in the mesh data for the mesh.
    bool IsValid() const;
};

class Cloth
{
public:
    ClothMesh* GetClothMesh() const { return m_Mesh; }
    Scene& GetScene() const { return *m_Scene; }
    void* GetUserData() const { return m_Desc.userData; }
    void SetThickness(float value) { m_Desc.thickness = value; }
    float GetThickness() const { return m_Desc.thickness; }
    void SetSelfCollisionThickness(float value) { m_Desc.selfCollisionThickness = value; }
    void SetBendingStiffness(float value) { m_Desc.bendingStiffness = value; }
    float GetBendingStiffness() const { return m_Desc.bendingStiffness; }
    void SetStretchingStiffness(float value) { m_Desc.stretchingStiffness = value; }
    float GetStretchingStiffness() const { return m_Desc.stretchingStiffness; }
    void SetDampingCoefficient(float value) { m_Desc.dampingCoefficient = value; }
    float GetDampingCoefficient() const { return m_Desc.dampingCoefficient; }
    void SetFriction(float value) { m_Desc.friction = value; }
    float GetFriction() const { return m_Desc.friction; }
    float GetDensity() const { return m_Desc.density; }
    void SetPressure(float value) { m_Desc.pressure = value; }
    float GetPressure() const { return m_Desc.pressure; }
    void SetTearFactor(float value) { m_Desc.tearFactor = value; }
    float GetTearFactor() const { return m_Desc.tearFactor; }
    void SetAttachmentTearFactor(float value) { m_Desc.attachmentTearFactor = value; }
    void SetCollisionResponseCoefficient(float value) { m_Desc.collisionResponseCoefficient = value; }
    void SetAttachmentResponseCoefficient(float value) { m_Desc.attachmentResponseCoefficient = value; }
    uint32_t GetFlags() const { return m_Desc.flags; }
    void SetFlags(uint32_t flags) { m_Desc.flags = flags; }
    void SetExternalAcceleration(const Vector3f& acceleration) { m_Desc.externalAcceleration = acceleration; }
    Vector3f GetExternalAcceleration() const { return m_Desc.externalAcceleration; }
    bool IsSleeping() const { return m_Sleeping; }
    void PutToSleep();
    void WakeUp(float wakeCounter = 0.4f);

    // Pins the particles inside the shape to it (flags kClothAttachTwoWay, kClothAttachTearable).
    void AttachToShape(Shape* shape, uint32_t flags);
    int GetAttachmentCount() const;
    // Records of stride bytes, one per particle (missing records leave a particle free).
    void SetConstrainCoefficients(const ClothConstrainCoefficients* records, uint32_t count, uint32_t stride);
    // Particles jump to the positions (velocities cleared).
    void SetPositions(const Vector3f* positions, uint32_t count, uint32_t stride);
    void SetConstrainPositions(const Vector3f* positions, uint32_t count, uint32_t stride);
    void SetConstrainNormals(const Vector3f* normals, uint32_t count, uint32_t stride);

    int GetParticleCount() const;
    Vector3f GetParticlePosition(int index) const;
    // Advances the cloth by dt under the gravity (the scene's step calls it).
    void Step(float dt, const Vector3f& gravity);
    // The shape is going away: its attachments and contacts end.
    void ForgetShape(Shape* shape);

    struct Impl;
    ~Cloth();

private:
    friend class Scene;
    Cloth(Scene& scene, const ClothDesc& desc);
    void WriteMeshData();

    Scene* m_Scene;
    ClothMesh* m_Mesh;
    ClothDesc m_Desc;
    bool m_Sleeping = false;
    float m_WakeCounter = 0.4f;
    Impl* m_Impl;
};

// Routes the kit's allocations to the engine's physics memory label; the first call wins, later ones do nothing.
void InstallAllocator();
} // namespace PhysicsKit
