#include "Runtime/Graphics/Tests/GraphicsTestSupport.h"

#include <cmath>
#include <string>

#include "Runtime/Graphics/OutlinePath.h"
#include "Runtime/Graphics/Polygon2D.h"
#include "Runtime/Graphics/SpriteOutline.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
// An RGBA image drawn from rows of text (first row at the bottom): '#' opaque, anything else transparent.
struct AlphaImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    explicit AlphaImage(const std::vector<std::string>& rows)
    {
        height = int(rows.size());
        width = int(rows[0].size());
        rgba.assign(size_t(width) * size_t(height) * 4, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (rows[size_t(y)][size_t(x)] == '#')
                    rgba[(size_t(y) * width + x) * 4 + 3] = 255;
    }
    bool Opaque(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3] > 0; }
};

double SignedArea(const OutlinePath& path)
{
    double sum = 0;
    for (size_t i = 0; i < path.points.size(); ++i)
    {
        const OutlinePoint& a = path.points[i];
        const OutlinePoint& b = path.points[(i + 1) % path.points.size()];
        sum += double(a.x) * b.y - double(a.y) * b.x;
    }
    return sum / 2;
}

bool InsideTriangle(const Vector2f& p, const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    auto side = [](const Vector2f& o, const Vector2f& u, const Vector2f& v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// A '+' star of 2 * tips points, radii alternating 20 and 15, counter-clockwise.
OutlinePath Star(int tips)
{
    OutlinePath path;
    path.width = path.height = 64;
    for (int i = 0; i < tips * 2; ++i)
    {
        const float angle = float(i) * 3.14159265f / float(tips);
        const float r = (i & 1) ? 15.0f : 20.0f;
        OutlinePoint p;
        p.x = 32 + r * std::cos(angle);
        p.y = 32 + r * std::sin(angle);
        path.points.push_back(p);
    }
    path.minX = path.minY = 0;
    path.maxX = path.maxY = 64;
    path.backup = path.points;
    return path;
}
} // namespace

TEST(SpriteOutlines, LonePixelsDropAndPairsTrace)
{
    const AlphaImage one({".....", "..#..", "....."});
    EXPECT_TRUE(ExtractOutlines(one.rgba.data(), one.width, one.height, 0, 0, 1, 0, 1.0f, 1).paths.empty());
    const AlphaImage two({".....", "..##.", "....."});
    const OutlineSet set = ExtractOutlines(two.rgba.data(), two.width, two.height, 0, 0, 1, 0, 1.0f, 1);
    ASSERT_EQ(set.paths.size(), 1u);
    EXPECT_EQ(set.paths[0].sign, '+');
    EXPECT_GT(SignedArea(set.paths[0]), 0.0);
    for (const OutlinePoint& p : set.paths[0].points)
    {
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
    }
    // Nothing opaque: no outline, no triangles, the mesh outputs untouched.
    const AlphaImage none({"...", "..."});
    const OutlineSet empty = ExtractOutlines(none.rgba.data(), 3, 2, 0, 0, 1, 1, 1.0f, 1);
    std::vector<Vector2f> vertices = {Vector2f(7, 7)};
    std::vector<int> indices = {3};
    TessellateOutlines(empty, vertices, indices);
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_EQ(indices.size(), 1u);
    Rectf bounds;
    EXPECT_FALSE(OutlineBounds(empty, bounds));
}

namespace
{
// A size x size image with an opaque ring `thickness` pixels wide, one transparent pixel around it.
AlphaImage Ring(int size, int thickness)
{
    std::vector<std::string> rows(size_t(size), std::string(size_t(size), '.'));
    for (int y = 1; y < size - 1; ++y)
        for (int x = 1; x < size - 1; ++x)
            if (x <= thickness || y <= thickness || x >= size - 1 - thickness || y >= size - 1 - thickness)
                rows[size_t(y)][size_t(x)] = '#';
    return AlphaImage(rows);
}
} // namespace

TEST(SpriteOutlines, RingsKeepTheirHoleUnlessSmallUnderAutomaticTolerance)
{
    const AlphaImage ring = Ring(20, 2);
    const OutlineSet kept = ExtractOutlines(ring.rgba.data(), 20, 20, 0, 0, 1, 0, 1.0f, 1);
    ASSERT_EQ(kept.paths.size(), 2u);
    EXPECT_EQ(kept.paths[0].sign, '+');
    EXPECT_EQ(kept.paths[1].sign, '-');
    EXPECT_GT(SignedArea(kept.paths[0]), 0.0);
    EXPECT_LT(SignedArea(kept.paths[1]), 0.0);
    // Without the hole flag only the outer path; an automatic tolerance keeps a hole of a quarter of the region.
    EXPECT_EQ(ExtractOutlines(ring.rgba.data(), 20, 20, 0, 0, 0, 0, 1.0f, 1).paths.size(), 1u);
    EXPECT_EQ(ExtractOutlines(ring.rgba.data(), 20, 20, -1, 0, 1, 0, 1.0f, 1).paths.size(), 2u);
    // A small hole (traced area 8 of a 12 x 12 region) is ignored under an automatic tolerance.
    const AlphaImage small = Ring(12, 3);
    EXPECT_EQ(ExtractOutlines(small.rgba.data(), 12, 12, -1, 0, 1, 0, 1.0f, 1).paths.size(), 1u);
    EXPECT_EQ(ExtractOutlines(small.rgba.data(), 12, 12, 0, 0, 1, 0, 1.0f, 1).paths.size(), 2u);
}

TEST(SpriteOutlines, TrianglesCoverEveryOpaquePixel)
{
    uint32_t seed = 7;
    for (int round = 0; round < 20; ++round)
    {
        std::vector<std::string> rows(12, std::string(14, '.'));
        for (int y = 2; y < 10; ++y)
            for (int x = 2; x < 12; ++x)
            {
                seed = seed * 1664525u + 1013904223u;
                if ((seed >> 24) < 150)
                    rows[size_t(y)][size_t(x)] = '#';
            }
        const AlphaImage image(rows);
        const OutlineSet set = ExtractOutlines(image.rgba.data(), image.width, image.height, 0.5f, 0, 1, 1, 1.0f, 1);
        std::vector<Vector2f> vertices;
        std::vector<int> indices;
        TessellateOutlines(set, vertices, indices);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                if (!image.Opaque(x, y))
                    continue;
                const Vector2f centre(float(x) + 0.5f, float(y) + 0.5f);
                bool covered = false;
                for (size_t t = 0; t + 2 < indices.size() && !covered; t += 3)
                    covered = InsideTriangle(centre, vertices[size_t(indices[t])], vertices[size_t(indices[t + 1])],
                                             vertices[size_t(indices[t + 2])]);
                EXPECT_TRUE(covered) << "round " << round << " pixel " << x << "," << y;
            }
    }
}

TEST(OutlineSimplification, BudgetsOfBothModes)
{
    OutlinePath star = Star(20);
    SimplifyOutlinePath(star, 0.75f, 1);
    EXPECT_EQ(star.points.size(), 9u);
    // Farthest-point refinement to four points keeps four of the traced ones.
    OutlinePath refined = Star(20);
    SimplifyOutlinePath(refined, 0.9f, 0);
    EXPECT_EQ(refined.points.size(), 4u);
    // Four points are not reduced; an outer path is still clipped to its bounds.
    OutlinePath small = Star(2);
    small.maxX = 40;
    small.backup = small.points;
    SimplifyOutlinePath(small, 0.9f, 1);
    for (const OutlinePoint& p : small.points)
        EXPECT_LE(p.x, 40.0f);
    EXPECT_GE(small.points.size(), 4u);
}

TEST(OutlineSimplification, SegmentTestsAndConvexity)
{
    OutlinePath square;
    const float corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const auto& c : corners)
    {
        OutlinePoint p;
        p.x = c[0];
        p.y = c[1];
        square.points.push_back(p);
    }
    EXPECT_TRUE(OutlineSegmentHitsPath(square, 5, 5, 15, 5));
    EXPECT_FALSE(OutlineSegmentHitsPath(square, 2, 2, 8, 8));
    // Sharing an endpoint with an edge does not count.
    EXPECT_FALSE(OutlineSegmentHitsPath(square, 0, 0, 5, 5));
    // Counter-clockwise corners of an outer path are -1; a notch is +1.
    EXPECT_EQ(OutlinePointConvexity(square, 1), -1);
    square.points[1].x = 5;
    square.points[1].y = 5;
    EXPECT_EQ(OutlinePointConvexity(square, 1), 1);
    OutlinePointNormal(square, 0);
    EXPECT_NEAR(square.points[0].nx * square.points[0].nx + square.points[0].ny * square.points[0].ny, 1.0f, 1e-5f);
}

typedef TextureDrawTest SpriteOutlineTexture;

TEST_F(SpriteOutlineTexture, RegionsDetailAndPolygons)
{
    Texture2D* texture = CreateTexture2DFromCode(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 0));
    std::vector<ColorRGBA32> pixels(256, ColorRGBA32(0, 0, 0, 0));
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            pixels[size_t(y * 16 + x)] = ColorRGBA32(255, 255, 255, 255);
    texture->SetPixels32(0, pixels.data(), 256);

    struct Case
    {
        Rectf rect;
        bool produced;
    } cases[] = {{Rectf(0, 0, 16, 16), true}, {Rectf(1, 1, 16, 16), true}, {Rectf(2, 2, 16, 16), false},
                 {Rectf(-1, 0, 8, 8), false}};
    for (const Case& c : cases)
    {
        std::vector<std::vector<Vector2f>> paths = {{Vector2f(99, 99)}};
        GenerateSpriteOutline(texture->GetInstanceID(), 1.0f, c.rect, Vector2f(0, 0), 0, 0, 1, 0, 1, &paths, nullptr,
                              nullptr, nullptr, nullptr);
        EXPECT_EQ(paths.size() == 1 && paths[0].size() > 1, c.produced) << c.rect.x;
    }

    // Detail 0 dilates like detail 1, detail 100 like detail 32, and they differ.
    auto outline = [&](unsigned detail) {
        std::vector<std::vector<Vector2f>> paths;
        Rectf bounds;
        GenerateSpriteOutline(texture->GetInstanceID(), 1.0f, Rectf(0, 0, 16, 16), Vector2f(0, 0), 0, 0, 1, detail, 1,
                              &paths, nullptr, nullptr, nullptr, &bounds);
        return bounds;
    };
    EXPECT_EQ(outline(0), outline(1));
    EXPECT_EQ(outline(100), outline(32));
    EXPECT_NE(outline(0), outline(3));

    // A mesh of the region: vertices in units around the pivot, texture coordinates within the texture.
    std::vector<Vector3f> vertices;
    std::vector<Vector2f> uvs;
    std::vector<uint16_t> indices;
    GenerateSpriteOutline(texture->GetInstanceID(), 2.0f, Rectf(0, 0, 16, 16), Vector2f(0, 0), 0, 0, 1, 0, 1, nullptr,
                          &vertices, &uvs, &indices, nullptr);
    ASSERT_FALSE(indices.empty());
    EXPECT_EQ(indices.size() % 3, 0u);
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        EXPECT_LE(std::fabs(vertices[i].x), 4.0f);
        EXPECT_GE(uvs[i].x, 0.0f);
        EXPECT_LE(uvs[i].x, 1.0f);
    }

    Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0), (Polygon2D::Path{Vector2f(-1, -1), Vector2f(-1, 1), Vector2f(1, 1), Vector2f(1, -1)}));
    SpriteOutlineSource sprite;
    sprite.texture = texture->GetInstanceID();
    sprite.rect = Rectf(0, 0, 16, 16);
    sprite.pixelsToUnits = 1;
    polygon.GenerateFromSprite(sprite, Vector2f(0, 0), 0, 0, 1);
    ASSERT_EQ(polygon.GetPathCount(), 1);
    const Polygon2D::Path plain = polygon.GetPath(0);
    polygon.GenerateFromSprite(sprite, Vector2f(1, 2), 0, 0, 1);
    ASSERT_EQ(polygon.GetPath(0).size(), plain.size());
    EXPECT_EQ(polygon.GetPath(0)[0].x, plain[0].x + 1);
    // A transparent sprite region gives no path.
    sprite.rect = Rectf(0, 0, 4, 4);
    polygon.GenerateFromSprite(sprite, Vector2f(0, 0), 0, 0, 1);
    EXPECT_EQ(polygon.GetPathCount(), 0);
    // SetPath: the first path of an empty polygon; outside the list a reported error.
    const Vector2f tri[] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};
    polygon.SetPath(0, tri, 3);
    EXPECT_EQ(polygon.GetPathCount(), 1);
    polygon.SetPathCount(2);
    {
        GlesLog log;
        polygon.SetPath(2, tri, 3);
        EXPECT_TRUE(log.Contains("Failed setting path. Index is out of bounds."));
    }
    EXPECT_EQ(polygon.GetPathCount(), 2);
    EXPECT_TRUE(polygon.GetPath(1).empty());
    const AABB box = SpriteLocalBounds(SpriteOutlineSource{0, Rectf(0, 0, 20, 10), Vector2f(2, 0), 2.0f, 0}, 0, 0);
    EXPECT_EQ(box.m_Center, Vector3f(-1, 0, 0));
    EXPECT_EQ(box.m_Extent, Vector3f(5, 2.5f, 0.1f));
    DeleteObjectNow(texture);
}
