#include <cmath>

#include "Runtime/Meshes/Asset/Mesh.h"
#include "Runtime/Meshes/Renderers/MeshFilter.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"
#include "Runtime/Serialize/Tests/StreamCopy.h"

using namespace physics2dtest;

namespace
{
class PolygonColliders2D : public Physics2DTest
{
protected:
    static Polygon2D Paths(const std::vector<Polygon2D::Path>& paths)
    {
        Polygon2D polygon;
        polygon.SetPathCount(int(paths.size()));
        for (size_t i = 0; i < paths.size(); ++i)
            polygon.SetPath(int(i), paths[i].data(), paths[i].size());
        return polygon;
    }
    static Polygon2D::Path Square(float x0, float y0, float x1, float y1)
    {
        return {Vector2f(x0, y0), Vector2f(x1, y0), Vector2f(x1, y1), Vector2f(x0, y1)};
    }
    static float PieceArea(const b2PolygonShape& shape)
    {
        float area = 0;
        for (int i = 0; i < shape.m_count; ++i)
        {
            const b2Vec2& a = shape.m_vertices[i];
            const b2Vec2& b = shape.m_vertices[(i + 1) % shape.m_count];
            area += 0.5f * (a.x * b.y - a.y * b.x);
        }
        return area;
    }
    static bool Covers(const Collider2D& collider, float x, float y)
    {
        // Inside a piece proper, not merely within the polygon skin.
        for (b2Fixture* fixture : collider.GetFixtures())
        {
            const b2PolygonShape& shape = *static_cast<b2PolygonShape*>(fixture->GetShape());
            bool inside = true;
            for (int i = 0; i < shape.m_count && inside; ++i)
                inside = b2Dot(shape.m_normals[i], b2Vec2(x, y) - shape.m_vertices[i]) < 0.0f;
            if (inside)
                return true;
        }
        return false;
    }
};

TEST_F(PolygonColliders2D, PathsBecomeConvexPiecesUnderTheOddWindingRule)
{
    struct Case
    {
        const char* name;
        std::vector<Polygon2D::Path> paths;
        float area;                               // 0: no fixture
        std::vector<Vector2f> inside, outside;    // points covered and left empty
    };
    std::vector<Polygon2D::Path> circle(1);
    for (int i = 0; i < 24; ++i)
        circle[0].push_back(Vector2f(2 * std::cos(i * 0.2617994f), 2 * std::sin(i * 0.2617994f)));
    const Case cases[] = {
        {"L", {{Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(1, 1), Vector2f(1, 2), Vector2f(0, 2)}}, 3,
         {Vector2f(0.3f, 1.6f), Vector2f(1.6f, 0.3f)}, {Vector2f(1.5f, 1.5f)}},
        {"square with a hole", {Square(-2, -2, 2, 2), Square(-1, -1, 1, 1)}, 12, {Vector2f(1.5f, 0)},
         {Vector2f(0, 0), Vector2f(0.9f, 0.9f)}},
        {"overlapping squares", {Square(0, 0, 2, 2), Square(1, 1, 3, 3)}, 6, {Vector2f(0.3f, 0.6f), Vector2f(2.7f, 2.4f)},
         {Vector2f(1.5f, 1.5f)}},
        {"24-gon", circle, 24 * 0.5f * 4 * std::sin(0.2617994f), {Vector2f(0, 0), Vector2f(1.9f, 0)}, {}},
        {"first path of 2 points", {{Vector2f(0, 0), Vector2f(1, 0)}, Square(0, 0, 1, 1)}, 0, {}, {}},
        {"a point at 2e6", {{Vector2f(0, 0), Vector2f(2e6f, 0), Vector2f(0, 1)}}, 0, {}, {}},
        {"a far path and a good one", {{Vector2f(0, 0), Vector2f(2e6f, 0), Vector2f(0, 1)}, Square(0, 0, 1, 1)}, 1,
         {Vector2f(0.5f, 0.5f)}, {}},
        {"not finite", {{Vector2f(0, 0), Vector2f(NAN, 0), Vector2f(0, 1)}}, 0, {}, {}},
        {"sliver", {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(0.5f, 1e-7f)}}, 0, {}, {}},
        {"repeated points", {{Vector2f(0, 0), Vector2f(0.003f, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)}}, 1,
         {Vector2f(0.5f, 0.5f)}, {}},
    };
    GameObject* go = Make("Polygon", {"PolygonCollider2D"}, Vector3f(0, 0, 0));
    PolygonCollider2D& collider = go->GetComponent<PolygonCollider2D>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        collider.SetPolygon(Paths(c.paths));
        if (c.area == 0)
        {
            EXPECT_TRUE(collider.GetFixtures().empty());
            continue;
        }
        ASSERT_FALSE(collider.GetFixtures().empty());
        float area = 0;
        for (b2Fixture* fixture : collider.GetFixtures())
        {
            ASSERT_EQ(fixture->GetShape()->GetType(), b2Shape::e_polygon);
            const b2PolygonShape& shape = *static_cast<b2PolygonShape*>(fixture->GetShape());
            EXPECT_LE(shape.m_count, 8);
            EXPECT_FLOAT_EQ(shape.m_radius, 0.01f);
            EXPECT_EQ(GetCollider2DOfFixture(fixture), &collider);
            area += PieceArea(shape);
        }
        EXPECT_NEAR(area, c.area, 1e-4f);
        for (const Vector2f& p : c.inside)
            EXPECT_TRUE(Covers(collider, p.x, p.y)) << p.x << ", " << p.y;
        for (const Vector2f& p : c.outside)
            EXPECT_FALSE(Covers(collider, p.x, p.y)) << p.x << ", " << p.y;
    }
    // An L splits into more than one piece, each convex.
    collider.SetPolygon(Paths(cases[0].paths));
    EXPECT_GE(collider.GetFixtures().size(), 2u);
}

TEST_F(PolygonColliders2D, PiecesGoOnTheBodyScaledAndWeighTheirArea)
{
    GameObject* go = Make("Body", {"Rigidbody2D", "PolygonCollider2D"}, Vector3f(5, 5, 0));
    go->GetTransform().SetLocalScale(Vector3f(2, 1, 1));
    PolygonCollider2D& collider = go->GetComponent<PolygonCollider2D>();
    collider.SetPolygon(
        Paths({{Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(1, 1), Vector2f(1, 2), Vector2f(0, 2)}}));
    EXPECT_FALSE(collider.IsOnGround());
    EXPECT_EQ(collider.GetAttachedRigidbody(), &go->GetComponent<Rigidbody2D>());
    // The pieces weigh as the scaled L: its centroid is the body's centre of mass.
    EXPECT_NEAR(BodyOf(go)->GetLocalCenter().x, 10.0f / 6.0f, 1e-4f);
    EXPECT_NEAR(BodyOf(go)->GetLocalCenter().y, 5.0f / 6.0f, 1e-4f);
    EXPECT_TRUE(collider.OverlapPoint(Vector2f(5 + 3, 5 + 0.5f)));
    EXPECT_FALSE(collider.OverlapPoint(Vector2f(5 + 3, 5 + 1.5f)));
    // A body falls onto ground with it and rests on the L's top.
    GameObject* ground = Ground(0);
    (void)ground;
    go->GetTransform().SetLocalScale(Vector3f(1, 1, 1));
    Step(150);
    EXPECT_NEAR(go->GetTransform().GetPosition().y, 0.0f, 0.03f);
}

TEST_F(PolygonColliders2D, ConvexPieceCheck)
{
    struct Case
    {
        std::vector<Vector2f> points;
        bool valid;
    };
    const Case cases[] = {
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)}, true},
        {{Vector2f(0, 0), Vector2f(1, 0)}, false},                                            // too few
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(2, 0)}, false},                           // collinear
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(0.5f, 1e-7f)}, false},                    // sliver
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(0.001f, 0.001f)}, false},                // welded to a line
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1), Vector2f(0.001f, 0)}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidConvexPolygon(c.points.data(), int(c.points.size())), c.valid) << c.points.size();
    std::vector<Vector2f> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back(Vector2f(std::cos(i * 0.6981317f), std::sin(i * 0.6981317f)));
    EXPECT_FALSE(IsValidConvexPolygon(nine.data(), 9));
}

TEST_F(PolygonColliders2D, ResetPentagonStoredFormAndBoundsFit)
{
    GameObject* go = Make("Polygon", {"PolygonCollider2D"}, Vector3f(0, 0, 0));
    PolygonCollider2D& collider = go->GetComponent<PolygonCollider2D>();
    // No renderer: the unit pentagon, its first point straight up, running clockwise.
    const Polygon2D::Path& path = collider.GetPolygon().GetPath(0);
    ASSERT_EQ(collider.GetPolygon().GetPathCount(), 1);
    ASSERT_EQ(path.size(), 5u);
    EXPECT_NEAR(path[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(path[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(path[1].x, 0.9510565f, 1e-5f);
    EXPECT_NEAR(path[1].y, 0.3090170f, 1e-5f);
    EXPECT_FALSE(collider.GetFixtures().empty());

    // The stored form carries every path.
    collider.SetPolygon(Paths({Square(-2, -2, 2, 2), Square(-1, -1, 1, 1)}));
    GameObject* other = Make("Copy", {"PolygonCollider2D"}, Vector3f(0, 0, 0));
    PolygonCollider2D& copy = other->GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(CopyThroughStream(collider, copy));
    EXPECT_EQ(copy.GetPolygon().GetPaths(), collider.GetPolygon().GetPaths());

    // Added to a game object that draws: every collider kind fits the drawn bounds.
    Mesh* mesh = CreateObjectFromCode<Mesh>();
    mesh->SetBounds(AABB(Vector3f(1, 2, 0), Vector3f(3, 0.5f, 0)));
    GameObject* drawn = Make("Drawn", {"MeshFilter", "MeshRenderer"}, Vector3f(0, 0, 0));
    drawn->GetComponent<MeshFilter>().SetSharedMesh(mesh->GetInstanceID());
    std::string error;
    BoxCollider2D* box = static_cast<BoxCollider2D*>(AddComponentByName(*drawn, "BoxCollider2D", &error));
    CircleCollider2D* circle = static_cast<CircleCollider2D*>(AddComponentByName(*drawn, "CircleCollider2D", &error));
    EdgeCollider2D* edge = static_cast<EdgeCollider2D*>(AddComponentByName(*drawn, "EdgeCollider2D", &error));
    PolygonCollider2D* polygon =
        static_cast<PolygonCollider2D*>(AddComponentByName(*drawn, "PolygonCollider2D", &error));
    ASSERT_EQ(error, "");
    EXPECT_EQ(box->GetSize(), Vector2f(6, 1));
    EXPECT_EQ(box->GetCenter(), Vector2f(1, 2));
    EXPECT_FLOAT_EQ(circle->GetRadius(), 3.0f);
    EXPECT_EQ(circle->GetCenter(), Vector2f(1, 2));
    EXPECT_EQ(edge->GetPoints(), (std::vector<Vector2f>{Vector2f(-2, 2), Vector2f(4, 2)}));
    EXPECT_NEAR(polygon->GetPolygon().GetPath(0)[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(polygon->GetPolygon().GetPath(0)[0].y, 5.0f, 1e-5f);
    EXPECT_FALSE(polygon->GetFixtures().empty());
    DestroyObjectImmediate(mesh);
}
} // namespace
