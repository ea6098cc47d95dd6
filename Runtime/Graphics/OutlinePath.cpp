#include "Runtime/Graphics/OutlinePath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <queue>

namespace
{
int Wrap(int i, int n)
{
    i %= n;
    return i < 0 ? i + n : i;
}

// Within steps float steps of target.
bool WithinFloatSteps(float value, float target, int steps)
{
    if (value == target)
        return true;
    auto ordered = [](float f) {
        int32_t bits;
        std::memcpy(&bits, &f, 4);
        return bits < 0 ? int64_t(INT32_MIN) - bits : int64_t(bits);
    };
    const int64_t d = ordered(value) - ordered(target);
    return (d < 0 ? -d : d) <= steps;
}

float ConvexityValue(const OutlinePoint& p, const OutlinePoint& q, const OutlinePoint& n)
{
    return (p.y - n.y) * (q.x - p.x) + (n.x - p.x) * (q.y - p.y);
}

void CutCost(OutlinePath& path, int index)
{
    const int count = int(path.points.size());
    OutlinePoint& q = path.points[size_t(index)];
    const OutlinePoint& p = path.points[size_t(Wrap(index - 1, count))];
    const OutlinePoint& n = path.points[size_t(Wrap(index + 1, count))];
    const float v = ConvexityValue(p, q, n);
    q.shift = 0;
    q.cost = v >= 0 ? v : -1.0f;
}

void ShiftCost(OutlinePath& path, int index)
{
    const int count = int(path.points.size());
    OutlinePoint& q = path.points[size_t(index)];
    q.cost = -1;
    if (count < 5)
        return;
    const OutlinePoint& pp = path.points[size_t(Wrap(index - 2, count))];
    const OutlinePoint& p = path.points[size_t(Wrap(index - 1, count))];
    const OutlinePoint& n = path.points[size_t(Wrap(index + 1, count))];
    const OutlinePoint& nn = path.points[size_t(Wrap(index + 2, count))];
    const float ax = p.nx, ay = p.ny, bx = n.nx, by = n.ny;
    const float dot = ax * bx + ay * by;
    if (dot < 0 || WithinFloatSteps(dot, 0.0f, 10) || WithinFloatSteps(dot, 1.0f, 10))
        return;
    const float w = ay * bx - ax * by;
    const float A = (bx - ax) * (q.y - p.y) - (by - ay) * (q.x - p.x) + ay * (p.x - n.x) - ax * (p.y - n.y);
    const float K = (q.y - p.y) * (p.x - n.x) - (p.y - n.y) * (q.x - p.x);
    float D;
    if (std::fabs(w) < 1e-5f)
    {
        if (std::fabs(A) <= 1e-5f)
            return;
        D = std::max(K / A, -1.0f);
    }
    else
    {
        const float disc = A * A - 4 * w * K;
        if (disc < 0)
            return;
        const float root = std::sqrt(disc);
        const float r1 = (A + root) * (0.5f / w), r2 = (A - root) * (0.5f / w);
        D = (r1 > 0 && r2 > 0) ? std::min(r1, r2) : std::max(r1, r2);
    }
    if (!(D > 0 || WithinFloatSteps(D, 0.0f, 10)))
        return;
    const float px = p.x + D * ax, py = p.y + D * ay;
    const float nxp = n.x + D * bx, nyp = n.y + D * by;
    const float cost = ((q.x - px) * (p.y - py) - (px - p.x) * (py - q.y)) +
                       ((px - pp.x) * (p.y - pp.y) - (pp.x - p.x) * (pp.y - py)) +
                       ((nxp - q.x) * (n.y - q.y) - (q.x - n.x) * (q.y - nyp)) +
                       ((nn.x - nxp) * (n.y - nyp) - (nxp - n.x) * (nyp - nn.y));
    q.cost = cost;
    q.shift = D;
}

void Requeue(std::vector<int>& queue, int erased)
{
    for (int& i : queue)
        if (i > erased)
            --i;
}

// One vertex removed, the cheapest that may go; false when none may.
bool RemoveOneVertex(OutlinePath& path)
{
    const int count = int(path.points.size());
    if (count < 5)
        return false;
    std::vector<uint8_t> refused(size_t(count), 0);
    for (int attempt = 0; attempt <= count; ++attempt)
    {
        int best = -1;
        float bestCost = 0;
        for (int i = 0; i < count; ++i)
        {
            const OutlinePoint& pt = path.points[size_t(i)];
            if (pt.cost < 0 || refused[size_t(i)])
                continue;
            const float c = pt.cost + pt.accumulatedCost;
            if (best < 0 || c < bestCost)
            {
                best = i;
                bestCost = c;
            }
        }
        if (best < 0)
            return false;
        const int ip = Wrap(best - 1, count), in = Wrap(best + 1, count);
        const int ipp = Wrap(best - 2, count), inn = Wrap(best + 2, count);
        OutlinePoint& q = path.points[size_t(best)];
        OutlinePoint& p = path.points[size_t(ip)];
        OutlinePoint& n = path.points[size_t(in)];
        if (q.convexity == -1)
        {
            const float px = p.x + q.shift * p.nx, py = p.y + q.shift * p.ny;
            const float nxp = n.x + q.shift * n.nx, nyp = n.y + q.shift * n.ny;
            const OutlinePoint& pp = path.points[size_t(ipp)];
            const OutlinePoint& nn = path.points[size_t(inn)];
            if (OutlineSegmentHitsPath(path, pp.x, pp.y, px, py) || OutlineSegmentHitsPath(path, px, py, nxp, nyp) ||
                OutlineSegmentHitsPath(path, nxp, nyp, nn.x, nn.y))
            {
                refused[size_t(best)] = 1;
                continue;
            }
            p.x = px;
            p.y = py;
            n.x = nxp;
            n.y = nyp;
            p.accumulatedCost += q.cost;
            n.accumulatedCost += q.cost;
            path.queue.insert(path.queue.end(), {ipp, ip, in, inn});
        }
        else
        {
            if (OutlineSegmentHitsPath(path, p.x, p.y, n.x, n.y))
            {
                refused[size_t(best)] = 1;
                continue;
            }
            p.accumulatedCost += q.cost;
            n.accumulatedCost += q.cost;
            path.queue.push_back(best);
            path.queue.push_back(in);
        }
        path.points.erase(path.points.begin() + best);
        Requeue(path.queue, best);
        // An index that pointed past the old end wraps to the new one.
        for (int& i : path.queue)
            i = Wrap(i, int(path.points.size()));
        return true;
    }
    return false;
}

float SegmentDistance(const OutlinePoint& a, const OutlinePoint& b, const OutlinePoint& p)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = dx * dx + dy * dy;
    float t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0.0f;
    t = std::min(1.0f, std::max(0.0f, t));
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

void FarthestPointRefinement(OutlinePath& path, int target)
{
    const int count = int(path.points.size());
    auto farthestFrom = [&](int from) {
        int best = 0;
        float bestDistance = -1;
        for (int i = 0; i < count; ++i)
        {
            const float dx = path.points[size_t(i)].x - path.points[size_t(from)].x;
            const float dy = path.points[size_t(i)].y - path.points[size_t(from)].y;
            const float d = dx * dx + dy * dy;
            if (d >= bestDistance)
            {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };
    const int h = farthestFrom(0);
    const int l = farthestFrom(h);
    std::vector<uint8_t> keep(size_t(count), 0);
    keep[size_t(h)] = keep[size_t(l)] = 1;
    struct Segment
    {
        int span, start, end, split;
        bool operator<(const Segment& o) const { return span < o.span; }
    };
    auto makeSegment = [&](int start, int end) {
        Segment s{Wrap(end - start, count), start, end, start};
        float best = -1;
        for (int k = 0; k < s.span; ++k)
        {
            const int i = Wrap(start + k, count);
            const float d = SegmentDistance(path.points[size_t(start)], path.points[size_t(end)], path.points[size_t(i)]);
            if (d >= best)
            {
                best = d;
                s.split = i;
            }
        }
        return s;
    };
    std::priority_queue<Segment> heap;
    if (h != l)
    {
        heap.push(makeSegment(h, l));
        heap.push(makeSegment(l, h));
    }
    int budget = std::max(target, 4) - 2;
    while (budget > 0 && !heap.empty())
    {
        const Segment s = heap.top();
        heap.pop();
        if (s.span < 2)
            continue;
        keep[size_t(s.split)] = 1;
        if (--budget == 0)
            break;
        heap.push(makeSegment(s.start, s.split));
        heap.push(makeSegment(s.split, s.end));
    }
    std::vector<OutlinePoint> kept;
    for (int i = 0; i < count; ++i)
        if (keep[size_t(i)])
            kept.push_back(path.points[size_t(i)]);
    path.points.swap(kept);
}
} // namespace

void OutlinePointNormal(OutlinePath& path, int index)
{
    const int count = int(path.points.size());
    OutlinePoint& q = path.points[size_t(index)];
    q.nx = q.ny = 0;
    if (count < 3)
        return;
    const OutlinePoint& p = path.points[size_t(Wrap(index - 1, count))];
    const OutlinePoint& n = path.points[size_t(Wrap(index + 1, count))];
    float sx = 0, sy = 0;
    const float edges[2][2] = {{q.x - p.x, q.y - p.y}, {n.x - q.x, n.y - q.y}};
    for (const auto& d : edges)
    {
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1]);
        if (len > 1e-5f)
        {
            sx += d[1] / len;
            sy += -d[0] / len;
        }
    }
    const float len = std::sqrt(sx * sx + sy * sy);
    if (len > 1e-5f)
    {
        q.nx = sx / len;
        q.ny = sy / len;
    }
}

int OutlinePointConvexity(OutlinePath& path, int index)
{
    const int count = int(path.points.size());
    OutlinePoint& q = path.points[size_t(index)];
    const OutlinePoint& p = path.points[size_t(Wrap(index - 1, count))];
    const OutlinePoint& n = path.points[size_t(Wrap(index + 1, count))];
    const float v = ConvexityValue(p, q, n);
    if (v > 0)
        q.convexity = 1;
    else if (v < 0)
        q.convexity = -1;
    else
        q.convexity = (p.y - n.y < 0 || (p.y == n.y && n.x - p.x < 0)) ? 1 : -1;
    return q.convexity;
}

bool OutlineSegmentHitsPath(const OutlinePath& path, float ax, float ay, float bx, float by)
{
    const int count = int(path.points.size());
    for (int i = 0; i < count; ++i)
    {
        const OutlinePoint& c = path.points[size_t(i)];
        const OutlinePoint& d = path.points[size_t(Wrap(i + 1, count))];
        auto same = [](float x1, float y1, float x2, float y2) { return x1 == x2 && y1 == y2; };
        if (same(ax, ay, c.x, c.y) || same(ax, ay, d.x, d.y) || same(bx, by, c.x, c.y) || same(bx, by, d.x, d.y))
            continue;
        const float denominator = (d.y - c.y) * (bx - ax) - (d.x - c.x) * (by - ay);
        const float na = (d.x - c.x) * (ay - c.y) - (d.y - c.y) * (ax - c.x);
        const float nb = (bx - ax) * (ay - c.y) - (by - ay) * (ax - c.x);
        const double den = denominator, numA = na, numB = nb;
        if (std::fabs(numA) < 1e-5 && std::fabs(numB) < 1e-5 && std::fabs(den) < 1e-5)
            continue;
        if (std::fabs(den) < 1e-5)
            continue;
        const double ua = numA / den, ub = numB / den;
        if (ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1)
            return true;
    }
    return false;
}

void ClipOutlineToBounds(OutlinePath& path)
{
    struct P
    {
        double x, y;
    };
    std::vector<P> polygon;
    for (const OutlinePoint& pt : path.points)
        polygon.push_back({pt.x, pt.y});
    const double minX = path.minX, maxX = path.maxX, minY = path.minY, maxY = path.maxY;
    for (int side = 0; side < 4 && !polygon.empty(); ++side)
    {
        auto inside = [&](const P& p) {
            switch (side)
            {
            case 0:
                return p.x >= minX;
            case 1:
                return p.x <= maxX;
            case 2:
                return p.y >= minY;
            default:
                return p.y <= maxY;
            }
        };
        auto crossing = [&](const P& in, const P& out) {
            const double s = (out.y - in.y) / (out.x - in.x);
            const double t0 = in.y - in.x * s;
            if (side < 2)
            {
                const double X = side == 0 ? minX : maxX;
                return std::isfinite(s) ? P{X, X * s + t0} : P{in.x, in.y};
            }
            const double Y = side == 2 ? minY : maxY;
            return std::isfinite(s) && s != 0 ? P{(Y - t0) / s, Y} : P{in.x, Y};
        };
        std::vector<P> out;
        const size_t n = polygon.size();
        for (size_t i = 0; i < n; ++i)
        {
            const P& p = polygon[(i + n - 1) % n];
            const P& q = polygon[i];
            if (inside(q))
            {
                if (!inside(p))
                    out.push_back(crossing(q, p));
                out.push_back(q);
            }
            else if (inside(p))
                out.push_back(crossing(p, q));
        }
        polygon.swap(out);
    }
    std::vector<OutlinePoint> points;
    for (const P& p : polygon)
    {
        OutlinePoint pt;
        pt.x = float(p.x);
        pt.y = float(p.y);
        points.push_back(pt);
    }
    path.points.swap(points);
}

void SimplifyOutlinePath(OutlinePath& path, float tolerance, int mode)
{
    path.points = path.backup;
    path.queue.clear();
    const int count = int(path.points.size());
    const float e = tolerance < 0 ? 0.0f : std::min(tolerance, 1.0f);
    const int target = int(float(count) * (1.0f - e));
    if (count < 5)
    {
        if (mode == 1 && path.sign == '+')
            ClipOutlineToBounds(path);
        return;
    }
    if (mode != 1)
    {
        FarthestPointRefinement(path, target);
        return;
    }
    const int budget = std::max(target, 5);
    for (int i = 0; i < count; ++i)
        path.queue.push_back(i);
    for (;;)
    {
        const int atStart = int(path.points.size());
        for (int i : path.queue)
        {
            OutlinePointNormal(path, i);
            OutlinePointConvexity(path, i);
        }
        for (int i : path.queue)
        {
            if (path.points[size_t(i)].convexity == 1)
                CutCost(path, i);
            else
                ShiftCost(path, i);
        }
        path.queue.clear();
        const bool removed = RemoveOneVertex(path);
        if (!removed || atStart <= budget)
            break;
    }
    path.queue.clear();
    if (path.sign == '+')
        ClipOutlineToBounds(path);
}
