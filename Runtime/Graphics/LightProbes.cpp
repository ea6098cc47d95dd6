#include "Runtime/Graphics/LightProbes.h"

#include <cmath>
#include <cstring>

#include "Runtime/Graphics/Renderer.h"

namespace
{
const LightProbes* s_SceneLightProbes = nullptr;

double RealCubeRoot(double v)
{
    return v < 0.0 ? -std::pow(-v, 1.0 / 3.0) : std::pow(v, 1.0 / 3.0);
}

// The index of the smallest weight, ties going to the later one.
int SmallestWeight(const float w[4])
{
    if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
        return 0;
    if (w[1] < w[2] && w[1] < w[3])
        return 1;
    if (w[2] < w[3])
        return 2;
    return 3;
}
} // namespace

const LightProbes* GetLightProbes()
{
    return s_SceneLightProbes;
}

void SetLightProbes(const LightProbes* probes)
{
    s_SceneLightProbes = probes;
}

Renderer* GetLightProbeRenderer(BaseRenderer* renderer)
{
    const LightProbes* probes = s_SceneLightProbes;
    if (!renderer || !probes || probes->tetrahedra.empty() || renderer->GetRendererKind() == kRendererIntermediate)
        return nullptr;
    Renderer* component = dynamic_cast<Renderer*>(renderer);
    return component && component->GetUseLightProbes() ? component : nullptr;
}

void AddLightProbeSH(Renderer& renderer, const Vector3f& boundsCenter, float sh[27])
{
    const LightProbes* probes = s_SceneLightProbes;
    if (!probes)
        return;
    float probeSH[27], weights[4], t = 0.0f;
    int tetrahedron = -1;
    probes->GetInterpolatedSH(renderer.GetLightProbePosition(boundsCenter), &renderer, probeSH, tetrahedron, weights,
                              t);
    for (int i = 0; i < 27; ++i)
        sh[i] += probeSH[i];
}

void LightProbes::GetBarycentric(int tetrahedron, const Vector3f& p, float weights[4], float& t) const
{
    const LightProbeTetrahedron& cell = tetrahedra[(size_t)tetrahedron];
    if (cell.indices[3] < 0)
    {
        GetOuterCellBarycentric(tetrahedron, p, weights, t);
        return;
    }
    const Vector3f d = p - positions[(size_t)cell.indices[3]];
    const float* m = cell.matrix;
    weights[0] = m[0] * d.x + m[3] * d.y + m[6] * d.z;
    weights[1] = m[1] * d.x + m[4] * d.y + m[7] * d.z;
    weights[2] = m[2] * d.x + m[5] * d.y + m[8] * d.z;
    weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
}

void LightProbes::GetOuterCellBarycentric(int tetrahedron, const Vector3f& p, float weights[4], float& t) const
{
    const LightProbeTetrahedron& cell = tetrahedra[(size_t)tetrahedron];
    const Vector3f& A = positions[(size_t)cell.indices[0]];
    const Vector3f& B = positions[(size_t)cell.indices[1]];
    const Vector3f& C = positions[(size_t)cell.indices[2]];
    const float s = Dot(p - A, Cross(C - A, B - A));
    if (s < 0.0f)
    {
        weights[0] = weights[1] = weights[2] = 0.0f;
        weights[3] = -1.0f;
        t = s;
        return;
    }
    const float* f = cell.matrix;
    const float a = f[0] * p.x + f[3] * p.y + f[6] * p.z + f[9];
    const float b = f[1] * p.x + f[4] * p.y + f[7] * p.z + f[10];
    const float c = f[2] * p.x + f[5] * p.y + f[8] * p.z + f[11];
    if (cell.indices[3] == -1)
    {
        const double v = a / 3.0;
        const double u = b / 3.0 - v * v;
        const double h = v * v * v - v * b / 2.0 + c / 2.0;
        const double disc = u * u * u + h * h;
        if (disc >= 0.0)
        {
            const double r = RealCubeRoot(std::sqrt(disc) - h);
            t = (float)(r != 0.0 ? r - u / r - v : -v);
        }
        else
        {
            const double g = std::sqrt(-u * u * u);
            const double r = RealCubeRoot(g);
            const double theta = std::acos(-h / g);
            t = (float)((r - u / r) * std::cos(theta / 3.0) - v);
        }
    }
    else
    {
        // Quadratic (or linear) cells; without a root t keeps b.
        t = b;
        const float disc = b * b - 4.0f * a * c;
        if (std::fabs(a) >= 1e-5f && disc >= 0.0f)
            t = (std::sqrt(disc) - b) / (2.0f * a);
        else if (std::fabs(a) < 1e-5f && std::fabs(b) > 1e-5f)
            t = -c / b;
    }
    const Vector3f A2 = A + hullRays[(size_t)cell.indices[0]] * t;
    const Vector3f B2 = B + hullRays[(size_t)cell.indices[1]] * t;
    const Vector3f C2 = C + hullRays[(size_t)cell.indices[2]] * t;
    // Barycentric weights in the coordinate plane that drops the normal's largest axis (ties drop x, then y).
    const Vector3f n = Cross(B2 - A2, C2 - A2);
    const float nx = std::fabs(n.x), ny = std::fabs(n.y), nz = std::fabs(n.z);
    int u0 = 1, u1 = 2; // drop x
    if (!(nx >= ny && nx >= nz))
    {
        if (ny >= nz)
        {
            u0 = 0;
            u1 = 2;
        }
        else
        {
            u0 = 0;
            u1 = 1;
        }
    }
    const float ax = A2[u0], ay = A2[u1], bx = B2[u0], by = B2[u1], cx = C2[u0], cy = C2[u1];
    const float px = p[u0], py = p[u1];
    const float det = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy);
    if (det == 0.0f)
    {
        weights[0] = weights[1] = weights[2] = 1.0f / 3.0f;
        weights[3] = 0.0f;
        return;
    }
    weights[0] = ((by - cy) * (px - cx) + (cx - bx) * (py - cy)) / det;
    weights[1] = ((cy - ay) * (px - cx) + (ax - cx) * (py - cy)) / det;
    weights[2] = 1.0f - weights[0] - weights[1];
    weights[3] = 0.0f;
}

int LightProbes::FindTetrahedron(const Vector3f& position, int start, float weights[4], float& t, int& steps) const
{
    const int count = (int)tetrahedra.size();
    int current = start >= 0 && start < count ? start : 0;
    int previous = -1, beforePrevious = -1;
    steps = 0;
    for (int n = 0; n < count; ++n)
    {
        GetBarycentric(current, position, weights, t);
        if (weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f)
            break;
        if (current == beforePrevious)
            break;
        const int next = tetrahedra[(size_t)current].neighbors[SmallestWeight(weights)];
        if (next < 0 || next >= count)
            break;
        beforePrevious = previous;
        previous = current;
        current = next;
        ++steps;
    }
    return current;
}

void LightProbes::GetInterpolatedSH(const Vector3f& position, Renderer* renderer, float outSH[27], int& tetrahedron,
                                    float weights[4], float& t) const
{
    std::memset(outSH, 0, sizeof(float) * 27);
    const int count = (int)tetrahedra.size();
    if (count == 0)
    {
        tetrahedron = -1;
        weights[0] = weights[1] = weights[2] = weights[3] = 0.0f;
        return;
    }
    int start = tetrahedron;
    if ((start < 0 || start >= count) && renderer)
        start = renderer->GetLightProbeCache();
    int steps = 0;
    tetrahedron = FindTetrahedron(position, start, weights, t, steps);
    if (tetrahedron < 0 || tetrahedron >= count)
        return;
    if (renderer)
        renderer->SetLightProbeCache(tetrahedron);
    const LightProbeTetrahedron& cell = tetrahedra[(size_t)tetrahedron];
    const int probes = cell.indices[3] >= 0 ? 4 : 3;
    for (int k = 0; k < probes; ++k)
    {
        const size_t probe = (size_t)cell.indices[k];
        if ((probe + 1) * 27 > coefficients.size())
            continue;
        for (int i = 0; i < 27; ++i)
            outSH[i] += weights[k] * coefficients[probe * 27 + (size_t)i];
    }
}
