#pragma once

#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/SerializeMacros.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class Rigidbody2D;

// The base of the 2D colliders: turns the shape a subclass describes into fixtures on the body of the nearest
// Rigidbody2D (own game object first, then ancestors) or on the ground body, with the collider's material and
// trigger flag, and rebuilds them when the collider is enabled, activated, re-parented, moved or scaled.
class Collider2D : public Behaviour
{
    VEXIL_DECLARE_OBJECT(Collider2D, Behaviour, kClassCollider2D)
public:
    DECLARE_OBJECT_SERIALIZE()

    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;

    static void InitializeClass();

    void Awake(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Builds the shape's fixtures (replacing the old ones).
    virtual void Create() = 0;

    // The body fixtures go on and the collider-to-body matrix (rotation and translation).
    b2Body* FindAttachBody(Matrix4x4f& colliderToBody, bool& onGround);
    // Makes one fixture per shape (or one from the definition's shape) with the collider's material and trigger.
    void CreateFixtures(b2FixtureDef& definition, b2Body* body, const std::vector<b2Shape*>* shapes);
    void DestroyFixtures();
    void Refresh();
    Rigidbody2D* GetAttachedRigidbody() const;
    bool OverlapPoint(const Vector2f& point) const;
    const std::vector<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    bool IsOnGround() const { return m_OnGround; }

    void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetMaterial(int materialInstanceID) { m_Material = materialInstanceID; }
    int GetMaterial() const { return m_Material; }

    void TransformChanged(int flags);

protected:
    // The transform's lossy scale in x and y, or false (reported once) when it is not finite.
    bool GetScale2D(Vector2f& scale);
    // Reports a shape that cannot be simulated, once per collider.
    void ReportBadShape();
    bool CanBuild() const;
    // Called by the shapes after CreateFixtures with the body FindAttachBody chose.
    void SetOnGroundInternal(bool onGround) { m_OnGround = onGround && !m_Fixtures.empty(); }

    // Where a shape's fixtures go: the body FindAttachBody chose, the collider-to-body matrix, the transform's 2D
    // scale and whether the body is the ground's.
    struct FixturePlacement
    {
        b2Body* body = nullptr;
        Matrix4x4f colliderToBody;
        Vector2f scale;
        bool onGround = false;
    };
    // False when there is no body to attach to or the scale is not finite (nothing is built then).
    bool PlaceFixtures(FixturePlacement& placement);
    // Makes the fixtures of one shape, or of several when shapes is given (friction 0.2), and records whether they
    // sit on the ground.
    void AddShapeFixtures(const FixturePlacement& placement, b2Shape* shape, const std::vector<b2Shape*>* shapes);

    int m_Material;
    bool m_IsTrigger;

private:
    std::vector<b2Fixture*> m_Fixtures;
    bool m_OnGround;
    bool m_CacheValid;
    bool m_ReportedBadShape;
    Vector3f m_CachedPosition;
    Quaternionf m_CachedRotation;
};

// The Rigidbody2D of the game object (when active) or of its nearest ancestor; it need not have a body yet.
Rigidbody2D* FindRigidbody2DInParents(GameObject& gameObject);
// The collider of a fixture (its user data).
Collider2D* GetCollider2DOfFixture(const b2Fixture* fixture);
