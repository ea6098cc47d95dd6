// Native bodies of the internal calls of the managed rotation and matrix value types. Value-type arguments arrive
// by pointer to the caller's storage; results are returned by value in the managed field order. Nothing here
// allocates or calls managed code.

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

namespace
{
const float kVectorLengthThreshold = 0.00001f;
const float kAngleThreshold = 0.000001f;
}

// ---- VexilEngine.Quaternion ----

static Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis)
{
    const float length = Magnitude(*axis);
    if (!(length > kAngleThreshold))
        return Quaternionf::identity();
    const float half = angle / 360.0f * (2.0f * kPI) * 0.5f;
    const float s = std::sin(half) / length;
    return Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

static Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_FromToRotation(const Vector3f* fromDirection,
                                                                  const Vector3f* toDirection)
{
    return FromToQuaternion(*fromDirection, *toDirection);
}

static Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards)
{
    Quaternionf q = Quaternionf::identity();
    if (LookRotationToQuaternion(*forward, *upwards, q))
        return q;
    const float length = Magnitude(*forward);
    if (length > kVectorLengthThreshold)
    {
        // Ignore the up direction: the shortest rotation that turns the z axis onto forward.
        Matrix3x3f m;
        m.SetFromToRotation(Vector3f::zAxis, *forward / length);
        return MatrixToQuaternion(m);
    }
    LogString("Look rotation viewing vector is zero");
    return q;
}

static Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Lerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    t = std::min(std::max(t, 0.0f), 1.0f);
    Quaternionf target = *to;
    if (Dot(*from, target) < 0.0f)
        target = -target;
    const Quaternionf q = *from + (target - *from) * t;
    return q / Magnitude(q);
}

static Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_UnclampedSlerp(const Quaternionf* from, const Quaternionf* to,
                                                                  float t)
{
    return Slerp(*from, *to, t);
}

// The conjugate: exact for unit rotations, and deliberately not divided by the squared length.
static Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Inverse(const Quaternionf* rotation)
{
    return Conjugate(*rotation);
}

static Vector3f Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation)
{
    return QuaternionToEuler(NormalizeSafe(*rotation));
}

static Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

static void Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf* q, Vector3f* axis,
                                                                    float* angle)
{
    const Quaternionf n = NormalizeSafe(*q);
    // Rounding in the normalisation can leave |w| a hair above 1, outside the arc cosine's domain.
    *angle = 2.0f * std::acos(std::min(std::max(n.w, -1.0f), 1.0f));
    if (std::fabs(*angle) < kAngleThreshold)
    {
        *axis = Vector3f(1.0f, 0.0f, 0.0f);
        return;
    }
    const float k = 1.0f / std::sqrt(1.0f - n.w * n.w);
    *axis = Vector3f(n.x * k, n.y * k, n.z * k);
}

// ---- VexilEngine.Matrix4x4 ----

static Matrix4x4f Matrix4x4_CUSTOM_INTERNAL_CALL_TRS(const Vector3f* pos, const Quaternionf* q, const Vector3f* s)
{
    Matrix4x4f m;
    m.SetTRS(*pos, *q, *s);
    return m;
}

// ---- Registration ----

void Register_VexilEngine_Quaternion_INTERNAL_CALL_AngleAxis()
{
    ScriptingAddInternalCall("VexilEngine.Quaternion::INTERNAL_CALL_AngleAxis",
                             (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis);
}

void Register_VexilEngine_Quaternion_INTERNAL_CALL_FromToRotation()
{
    ScriptingAddInternalCall("VexilEngine.Quaternion::INTERNAL_CALL_FromToRotation",
                             (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_FromToRotation);
}

void Register_VexilEngine_Quaternion_INTERNAL_CALL_LookRotation()
{
    ScriptingAddInternalCall("VexilEngine.Quaternion::INTERNAL_CALL_LookRotation",
                             (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_LookRotation);
}

void Register_VexilEngine_Quaternion_INTERNAL_CALL_Lerp()
{
    ScriptingAddInternalCall("VexilEngine.Quaternion::INTERNAL_CALL_Lerp",
                             (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_Lerp);
}

void Register_VexilEngine_Quaternion_INTERNAL_CALL_UnclampedSlerp()
{
    ScriptingAddInternalCall("VexilEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp",
                             (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_UnclampedSlerp);
}

void Register_VexilEngine_Quaternion_INTERNAL_CALL_Inverse()
{
    ScriptingAddInternalCall("VexilEngine.Quaternion::INTERNAL_CALL_Inverse",
                             (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_Inverse);
}

void Register_VexilEngine_Quaternion_INTERNAL_CALL_Internal_ToEulerRad()
{
    ScriptingAddInternalCall("VexilEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
                             (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad);
}

void Register_VexilEngine_Quaternion_INTERNAL_CALL_Internal_FromEulerRad()
{
    ScriptingAddInternalCall("VexilEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
                             (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad);
}

void Register_VexilEngine_Quaternion_INTERNAL_CALL_Internal_ToAxisAngleRad()
{
    ScriptingAddInternalCall("VexilEngine.Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad",
                             (const void*)&Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToAxisAngleRad);
}

void Register_VexilEngine_Matrix4x4_INTERNAL_CALL_TRS()
{
    ScriptingAddInternalCall("VexilEngine.Matrix4x4::INTERNAL_CALL_TRS",
                             (const void*)&Matrix4x4_CUSTOM_INTERNAL_CALL_TRS);
}
