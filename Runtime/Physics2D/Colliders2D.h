#pragma once

#include <vector>

#include "Runtime/Physics2D/Collider2D.h"

// A rectangle of "m_Size" around "m_Center", sized by the transform's scale.
class BoxCollider2D : public Collider2D
{
    VEXIL_DECLARE_OBJECT(BoxCollider2D, Collider2D, kClassBoxCollider2D)
public:
    DECLARE_OBJECT_SERIALIZE()

    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    // Added from code: the size and centre of what the game object draws.
    void ApplyDefaults() override;
    void Create() override;

    void SetSize(const Vector2f& size);
    const Vector2f& GetSize() const { return m_Size; }
    void SetCenter(const Vector2f& center);
    const Vector2f& GetCenter() const { return m_Center; }

private:
    Vector2f m_Size;
    Vector2f m_Center;
};

// A circle of "m_Radius" around "m_Center"; the larger of the scale's x and y sizes it.
class CircleCollider2D : public Collider2D
{
    VEXIL_DECLARE_OBJECT(CircleCollider2D, Collider2D, kClassCircleCollider2D)
public:
    DECLARE_OBJECT_SERIALIZE()

    CircleCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    // Added from code: the larger extent and the centre of what the game object draws.
    void ApplyDefaults() override;
    void Create() override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector2f& center);
    const Vector2f& GetCenter() const { return m_Center; }

private:
    float m_Radius;
    Vector2f m_Center;
};

// An open polyline. Box2D's chains collide on one side only, so the collider keeps two chains over the same points,
// the second reversed: both sides collide and the inner vertices stay smooth.
class EdgeCollider2D : public Collider2D
{
    VEXIL_DECLARE_OBJECT(EdgeCollider2D, Collider2D, kClassEdgeCollider2D)
public:
    DECLARE_OBJECT_SERIALIZE()

    EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    // Added from code: a line across the width of what the game object draws, through its centre.
    void ApplyDefaults() override;
    void Create() override;

    // Fewer than 2 points: false, nothing changes.
    bool SetPoints(const Vector2f* points, int count);
    const std::vector<Vector2f>& GetPoints() const { return m_Points; }

private:
    std::vector<Vector2f> m_Points;
};
