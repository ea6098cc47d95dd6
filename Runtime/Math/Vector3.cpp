#include "Runtime/Math/Vector3.h"

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
    const float kOneOverSqrt2 = 0.70710677f;
    if (Abs(n.z) > kOneOverSqrt2)
    {
        float k = 1.0f / Sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / Sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

void OrthoNormalize(Vector3f& normal, Vector3f& tangent)
{
    float normalMag = Magnitude(normal);
    if (normalMag > kEpsilon)
        normal /= normalMag;
    else
        normal = Vector3f(1.0f, 0.0f, 0.0f);

    tangent -= normal * Dot(normal, tangent);
    float tangentMag = Magnitude(tangent);
    if (tangentMag < kEpsilon)
        tangent = OrthoNormalVectorFast(normal);
    else
        tangent /= tangentMag;
}

Vector3f NormalizeRobust(const Vector3f& v, float& outReciprocalLength)
{
    float c[3];
    float a[3];
    for (int i = 0; i < 3; ++i)
    {
        c[i] = v[i];
        a[i] = Abs(c[i]);
        if (a[i] < kEpsilon)
        {
            c[i] = 0.0f;
            a[i] = 0.0f;
        }
    }

    // Largest magnitude; ties go to the earlier component.
    int largest = 0;
    if (a[1] > a[largest])
        largest = 1;
    if (a[2] > a[largest])
        largest = 2;

    float m = a[largest];
    if (m == 0.0f)
    {
        outReciprocalLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    int i1 = (largest + 1) % 3;
    int i2 = (largest + 2) % 3;
    float r1 = c[i1] / m;
    float r2 = c[i2] / m;
    float r = 1.0f / Sqrt(1.0f + r1 * r1 + r2 * r2);

    Vector3f result;
    result[i1] = r1 * r;
    result[i2] = r2 * r;
    result[largest] = c[largest] < 0.0f ? -r : r;
    outReciprocalLength = r / m;
    return result;
}

Vector3f NormalizeRobust(const Vector3f& v)
{
    float reciprocalLength;
    return NormalizeRobust(v, reciprocalLength);
}
