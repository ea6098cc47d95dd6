#include "Runtime/Graphics/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Graphics/PolygonTessellator.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
class BitGrid
{
public:
    BitGrid(int width, int height) : m_Width(width), m_Height(height), m_Words((size_t(width) * height + 31) / 32, 0) {}
    bool Inside(int x, int y) const { return x >= 0 && x < m_Width && y >= 0 && y < m_Height; }
    bool Test(int x, int y) const
    {
        if (!Inside(x, y))
            return false;
        const size_t i = size_t(x) + size_t(y) * size_t(m_Width);
        return (m_Words[i / 32] >> (i % 32)) & 1u;
    }
    void Set(int x, int y)
    {
        if (Inside(x, y))
        {
            const size_t i = size_t(x) + size_t(y) * size_t(m_Width);
            m_Words[i / 32] |= 1u << (i % 32);
        }
    }
    void Clear(int x, int y)
    {
        if (Inside(x, y))
        {
            const size_t i = size_t(x) + size_t(y) * size_t(m_Width);
            m_Words[i / 32] &= ~(1u << (i % 32));
        }
    }
    void Toggle(int x, int y)
    {
        if (Inside(x, y))
        {
            const size_t i = size_t(x) + size_t(y) * size_t(m_Width);
            m_Words[i / 32] ^= 1u << (i % 32);
        }
    }
    // The first set bit in index order; false when none.
    bool First(int& x, int& y) const
    {
        for (size_t w = 0; w < m_Words.size(); ++w)
            if (m_Words[w])
            {
                uint32_t word = m_Words[w];
                int bit = 0;
                while (!((word >> bit) & 1u))
                    ++bit;
                const size_t i = w * 32 + size_t(bit);
                x = int(i % size_t(m_Width));
                y = int(i / size_t(m_Width));
                return true;
            }
        return false;
    }

private:
    int m_Width, m_Height;
    std::vector<uint32_t> m_Words;
};

const int kOutlineDirections[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

// The code of a move from prev to cur; -1 for no move.
int OutlineStepCode(int prevX, int prevY, int curX, int curY)
{
    const int dx = prevX - curX, dy = prevY - curY;
    if (dx < 0)
        return dy > 0 ? 0 : (dy == 0 ? 1 : 2);
    if (dx == 0)
        return dy > 0 ? 7 : (dy == 0 ? -1 : 3);
    return dy > 0 ? 6 : (dy == 0 ? 5 : 4);
}

struct TracedPoint
{
    int x, y;
};

void RefineCorners(const std::vector<TracedPoint>& pts, int start, int end, std::vector<int>& kept)
{
    const int n = int(pts.size());
    const int span = ((end - start) % n + n) % n;
    if (span <= 1)
    {
        kept.push_back(end);
        return;
    }
    const TracedPoint& S = pts[size_t(start)];
    const TracedPoint& E = pts[size_t(end)];
    const float a = float(S.y - E.y), b = float(E.x - S.x);
    const float c = -(a * float(S.x) + b * float(S.y));
    float best = -1;
    int bestIndex = start;
    for (int k = 0; k <= span; ++k)
    {
        const int i = (start + k) % n;
        const float d = std::fabs(a * float(pts[size_t(i)].x) + b * float(pts[size_t(i)].y) + c);
        if (d > best)
        {
            best = d;
            bestIndex = i;
        }
    }
    const float limit = 0.5f * float(std::max(std::abs(E.x - S.x), std::abs(E.y - S.y)));
    if (best > limit && bestIndex != start && bestIndex != end)
    {
        RefineCorners(pts, start, bestIndex, kept);
        RefineCorners(pts, bestIndex, end, kept);
    }
    else
        kept.push_back(end);
}

// Corner detection, refinement, normals, extrusion and bounds of a traced contour.
OutlinePath BuildOutlinePath(const std::vector<TracedPoint>& traced, int width, int height, int sign, float area,
                             float extrusion)
{
    OutlinePath path;
    path.width = width;
    path.height = height;
    path.sign = sign;
    path.area = area;
    std::vector<TracedPoint> pts = traced;
    const int n = int(pts.size());
    if (n >= 3)
    {
        std::vector<int> corners = {0};
        int runCode = -1;
        uint32_t seen = 0;
        int seenCount = 0;
        for (int i = 0; i < n; ++i)
        {
            const TracedPoint& a = pts[size_t(i)];
            const TracedPoint& b = pts[size_t((i + 1) % n)];
            const int code = OutlineStepCode(a.x, a.y, b.x, b.y);
            if (code < 0)
                continue;
            if (runCode < 0)
                runCode = code;
            if (!(seen & (1u << code)))
            {
                seen |= 1u << code;
                ++seenCount;
            }
            const bool near = code == runCode || code == (runCode + 1) % 8 || code == (runCode + 7) % 8;
            if (!near || seenCount >= 3)
            {
                corners.push_back(i);
                seen = 0;
                seenCount = 0;
                runCode = -1;
            }
        }
        std::vector<int> kept;
        for (size_t c = 0; c < corners.size(); ++c)
            RefineCorners(pts, corners[c], corners[(c + 1) % corners.size()], kept);
        // The last pair closes the path back to the first corner: its end is point 0, kept first.
        std::vector<TracedPoint> refined;
        if (!kept.empty())
        {
            std::rotate(kept.begin(), kept.end() - 1, kept.end());
            for (int i : kept)
                if (refined.empty() || refined.back().x != pts[size_t(i)].x || refined.back().y != pts[size_t(i)].y)
                    refined.push_back(pts[size_t(i)]);
        }
        pts.swap(refined);
    }
    for (const TracedPoint& p : pts)
    {
        OutlinePoint point;
        point.x = float(p.x);
        point.y = float(p.y);
        path.points.push_back(point);
    }
    if (path.points.size() >= 3)
    {
        for (int i = 0; i < int(path.points.size()); ++i)
            OutlinePointNormal(path, i);
        for (OutlinePoint& p : path.points)
        {
            p.x += extrusion * p.nx;
            p.y += extrusion * p.ny;
        }
    }
    if (!path.points.empty())
    {
        float minX = path.points[0].x, maxX = minX, minY = path.points[0].y, maxY = minY;
        for (const OutlinePoint& p : path.points)
        {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        path.minX = std::min(std::max(minX, 0.0f), float(width));
        path.maxX = std::min(std::max(maxX, 0.0f), float(width));
        path.minY = std::min(std::max(minY, 0.0f), float(height));
        path.maxY = std::min(std::max(maxY, 0.0f), float(height));
    }
    path.backup = path.points;
    return path;
}
} // namespace

OutlineSet ExtractOutlines(const uint8_t* pixels, int width, int height, float tolerance, int alphaThreshold,
                           int holeFlag, unsigned dilation, float extrusion, int mode)
{
    OutlineSet set;
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return set;
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> solid(count);
    for (size_t i = 0; i < count; ++i)
        solid[i] = int(pixels[i * 4 + 3]) > alphaThreshold;
    if (dilation != 0)
    {
        std::vector<int> d(count);
        for (size_t i = 0; i < count; ++i)
            d[i] = solid[i] ? 0 : width + height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                int& v = d[size_t(y) * width + x];
                if (y > 0)
                    v = std::min(v, d[size_t(y - 1) * width + x] + 1);
                if (x > 0)
                    v = std::min(v, d[size_t(y) * width + x - 1] + 1);
            }
        for (int y = height - 1; y >= 0; --y)
            for (int x = width - 1; x >= 0; --x)
            {
                int& v = d[size_t(y) * width + x];
                if (y + 1 < height)
                    v = std::min(v, d[size_t(y + 1) * width + x] + 1);
                if (x + 1 < width)
                    v = std::min(v, d[size_t(y) * width + x + 1] + 1);
            }
        for (size_t i = 0; i < count; ++i)
            solid[i] = unsigned(d[i]) <= dilation;
    }
    const int lw = width + 1, lh = height + 1;
    BitGrid A(lw, lh);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (solid[size_t(y) * width + x])
            {
                A.Set(x, y);
                A.Set(x + 1, y);
                A.Set(x, y + 1);
                A.Set(x + 1, y + 1);
            }
    BitGrid B = A;

    int sx, sy;
    while (B.First(sx, sy))
    {
        const int sign = A.Test(sx, sy) ? '+' : '-';
        std::vector<TracedPoint> contour;
        int prevX = sx - 1, prevY = sy, curX = sx, curY = sy;
        long long sum = 0;
        contour.push_back({sx, sy});
        const size_t limit = size_t(lw) * size_t(lh) * 4 + 8;
        for (;;)
        {
            const int code = OutlineStepCode(prevX, prevY, curX, curY);
            if (code < 0)
                break;
            int nextX = 0, nextY = 0;
            bool found = false;
            for (int i = 0; i < 8; ++i)
            {
                const int k = (code + i) % 8;
                const int nx = curX + kOutlineDirections[k][0], ny = curY + kOutlineDirections[k][1];
                if (B.Test(nx, ny))
                {
                    nextX = nx;
                    nextY = ny;
                    found = true;
                    break;
                }
            }
            if (!found)
                break;
            sum += (long long)curX * nextY - (long long)curY * nextX;
            if (nextX == sx && nextY == sy)
                break;
            contour.push_back({nextX, nextY});
            prevX = curX;
            prevY = curY;
            curX = nextX;
            curY = nextY;
            if (contour.size() > limit)
                break;
        }

        // Fill: toggle the spans between the reference column and each row run, removing the enclosed lattice.
        const int n = int(contour.size());
        const int xRef = contour[0].x;
        int i = 0;
        while (i < n)
        {
            const int runY = contour[size_t(i)].y;
            int end = i + 1;
            while (end < n && contour[size_t(end)].y == runY)
                ++end;
            const int prevYRun = contour[size_t(i == 0 ? n - 1 : i - 1)].y;
            int runX = contour[size_t(i)].x;
            for (int k = i + 1; k < end; ++k)
            {
                const int code = OutlineStepCode(contour[size_t(k)].x, contour[size_t(k)].y, runX, runY);
                if ((code == 1 && prevYRun < runY) || (code == 5 && prevYRun > runY))
                    runX = contour[size_t(k)].x;
            }
            const int lo = std::min(xRef, runX), hi = std::max(xRef, runX);
            for (int x = lo; x < hi; ++x)
                B.Toggle(x, runY);
            const bool last = end >= n;
            if (!last && prevYRun != runY && contour[size_t(end)].y == prevYRun)
                for (int x = lo; x < hi; ++x)
                    B.Toggle(x, runY);
            i = end;
        }
        for (const TracedPoint& p : contour)
            B.Clear(p.x, p.y);

        if (std::llabs(sum) < 4)
            continue;
        if ((sign == '-' && sum > 0) || (sign == '+' && sum < 0))
            std::reverse(contour.begin() + 1, contour.end());
        const float area = float(std::llabs(sum));
        if (sign == '-' && (holeFlag != 1 || (tolerance < 0 && area < 0.25f * float(width) * float(height))))
            continue;
        set.paths.push_back(BuildOutlinePath(contour, width, height, sign, area, extrusion));
    }

    float t = tolerance;
    if (t < 0)
    {
        float S = 0, T = 0;
        for (const OutlinePath& p : set.paths)
        {
            S += p.sign == '+' ? p.area : -p.area;
            T += p.sign == '+' ? float(int(p.points.size()) - 2) : 2.0f;
        }
        t = T != 0 ? 1.0f - 0.00040690103f * S / T : 1.0f;
        t = std::min(1.0f, std::max(0.0f, t));
    }
    for (OutlinePath& p : set.paths)
    {
        SimplifyOutlinePath(p, t, mode);
        for (OutlinePoint& pt : p.points)
        {
            pt.x = std::floor(pt.x + 0.5f);
            pt.y = std::floor(pt.y + 0.5f);
        }
    }
    return set;
}

void TessellateOutlines(const OutlineSet& outlines, std::vector<Vector2f>& vertices, std::vector<int>& indices)
{
    if (outlines.paths.empty())
        return;
    vertices.clear();
    indices.clear();
    PolygonTessellator tess;
    for (const OutlinePath& path : outlines.paths)
        if (!path.points.empty())
            tess.AddContour(&path.points[0].x, int(sizeof(OutlinePoint)), int(path.points.size()));
    if (!tess.Tessellate())
        return;
    const float* v = tess.GetVertices();
    const int* elements = tess.GetElements();
    for (int e = 0; e < tess.GetElementCount() * 3; ++e)
    {
        const int k = elements[e];
        const Vector2f p(std::floor(v[k * 2] + 0.5f), std::floor(v[k * 2 + 1] + 0.5f));
        int found = -1;
        for (size_t j = 0; j < vertices.size(); ++j)
            if (std::fabs(vertices[j].x - p.x) <= 1e-5f && std::fabs(vertices[j].y - p.y) <= 1e-5f)
            {
                found = int(j);
                break;
            }
        if (found < 0)
        {
            found = int(vertices.size());
            vertices.push_back(p);
        }
        indices.push_back(found);
    }
}

bool OutlineBounds(const OutlineSet& outlines, Rectf& out)
{
    if (outlines.paths.empty())
        return false;
    float minX = outlines.paths[0].minX, minY = outlines.paths[0].minY;
    float maxX = outlines.paths[0].maxX, maxY = outlines.paths[0].maxY;
    for (const OutlinePath& p : outlines.paths)
    {
        minX = std::min(minX, p.minX);
        minY = std::min(minY, p.minY);
        maxX = std::max(maxX, p.maxX);
        maxY = std::max(maxY, p.maxY);
    }
    out = Rectf(minX, minY, maxX - minX, maxY - minY);
    return true;
}

void GenerateSpriteOutline(int textureInstanceID, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                           float tolerance, int alphaThreshold, int holeFlag, unsigned detail, int mode,
                           std::vector<std::vector<Vector2f>>* paths, std::vector<Vector3f>* vertices,
                           std::vector<Vector2f>* uvs, std::vector<uint16_t>* indices, Rectf* outRect)
{
    Texture2D* texture = dynamic_pptr_cast<Texture2D>(PPtr<Object>::FromInstanceID(textureInstanceID).Get());
    if (texture == nullptr)
        return;
    // The stored image's size addresses the pixels, whatever size the GPU copy has.
    const int texWidth = texture->GetDataWidth(), texHeight = texture->GetDataHeight();
    const int x0 = int(std::floor(rect.x)), y0 = int(std::floor(rect.y));
    int x1 = int(std::ceil(rect.x + rect.width)), y1 = int(std::ceil(rect.y + rect.height));
    if (x0 < 0 || y0 < 0 || x1 > texWidth + 1 || y1 > texHeight + 1)
        return;
    x1 = std::min(x1, texWidth);
    y1 = std::min(y1, texHeight);
    const int W = x1 - x0, H = y1 - y0;
    if (W <= 0 || H <= 0)
        return;
    std::vector<ColorRGBA32> whole(size_t(texWidth) * size_t(texHeight));
    // Pixels that cannot be read count as transparent.
    if (!texture->GetPixels32(0, whole.data()))
        std::memset(static_cast<void*>(whole.data()), 0, whole.size() * sizeof(ColorRGBA32));
    std::vector<uint8_t> region(size_t(W) * size_t(H) * 4);
    for (int y = 0; y < H; ++y)
        std::memcpy(region.data() + size_t(y) * W * 4, &whole[size_t(y0 + y) * texWidth + x0], size_t(W) * 4);
    whole.clear();

    const float t = tolerance < 0 ? tolerance : 1.0f - std::min(tolerance, 1.0f);
    const unsigned dilation = detail == 0 ? 1u : std::min(detail, 32u);
    const OutlineSet outlines = ExtractOutlines(region.data(), W, H, t, alphaThreshold, holeFlag, dilation, 1.0f, mode);

    const float cx = float(W) / 2 + offset.x - (rect.x - float(x0));
    const float cy = float(H) / 2 + offset.y - (rect.y - float(y0));
    auto map = [&](float x, float y) { return Vector2f((x - cx) / pixelsToUnits, (y - cy) / pixelsToUnits); };

    if (paths)
    {
        paths->assign(outlines.paths.size(), std::vector<Vector2f>());
        for (size_t k = 0; k < outlines.paths.size(); ++k)
            for (const OutlinePoint& p : outlines.paths[k].points)
                (*paths)[k].push_back(map(p.x, p.y));
    }
    if (vertices && indices)
    {
        std::vector<Vector2f> mesh2D;
        std::vector<int> meshIndices;
        TessellateOutlines(outlines, mesh2D, meshIndices);
        if (!meshIndices.empty())
        {
            vertices->clear();
            indices->clear();
            if (uvs)
                uvs->clear();
            for (auto it = meshIndices.rbegin(); it != meshIndices.rend(); ++it)
                indices->push_back(uint16_t(*it));
            for (const Vector2f& v : mesh2D)
            {
                const Vector2f m = map(v.x, v.y);
                vertices->push_back(Vector3f(m.x, m.y, 0));
                if (uvs)
                    uvs->push_back(Vector2f((v.x + rect.x) / float(texWidth), (v.y + rect.y) / float(texHeight)));
            }
        }
    }
    if (outRect && !OutlineBounds(outlines, *outRect))
        *outRect = Rectf(0, 0, float(W), float(H));
}

void GenerateSpritePhysicsOutline(const SpriteOutlineSource& sprite, float tolerance, int alphaThreshold,
                                  int holeFlag, std::vector<std::vector<Vector2f>>& paths, int detail)
{
    const int used = detail < 0 ? sprite.defaultDetail : detail;
    GenerateSpriteOutline(sprite.texture, sprite.pixelsToUnits, sprite.rect, sprite.offset, tolerance,
                          alphaThreshold, holeFlag, unsigned(used), 1, &paths, nullptr, nullptr, nullptr, nullptr);
}

AABB SpriteLocalBounds(const SpriteOutlineSource& sprite, float ax, float ay)
{
    const float w = sprite.rect.width / sprite.pixelsToUnits, h = sprite.rect.height / sprite.pixelsToUnits;
    const float ox = sprite.offset.x / sprite.pixelsToUnits, oy = sprite.offset.y / sprite.pixelsToUnits;
    return AABB(Vector3f(ax - ox, ay - oy, 0), Vector3f(w / 2, h / 2, 0.1f));
}
