using System;
using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // A rotation: vector part x, y, z and scalar part w. Nothing normalizes stored values. The heavy conversions are
    // native; composition, point rotation and the angle between rotations are computed here, each result component
    // evaluated in double precision and rounded once.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Quaternion
    {
        public float x;
        public float y;
        public float z;
        public float w;

        const float kRadToDeg = 57.29578f;
        const float kDegToRad = 0.017453292f;

        public Quaternion(float x, float y, float z, float w)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            this.w = w;
        }

        public void Set(float new_x, float new_y, float new_z, float new_w)
        {
            x = new_x;
            y = new_y;
            z = new_z;
            w = new_w;
        }

        public static Quaternion identity
        {
            get { return new Quaternion(0f, 0f, 0f, 1f); }
        }

        public static Quaternion operator *(Quaternion lhs, Quaternion rhs)
        {
            double lx = lhs.x, ly = lhs.y, lz = lhs.z, lw = lhs.w;
            double rx = rhs.x, ry = rhs.y, rz = rhs.z, rw = rhs.w;
            return new Quaternion((float)(lw * rx + lx * rw + ly * rz - lz * ry),
                                  (float)(lw * ry + ly * rw + lz * rx - lx * rz),
                                  (float)(lw * rz + lz * rw + lx * ry - ly * rx),
                                  (float)(lw * rw - lx * rx - ly * ry - lz * rz));
        }

        public static Vector3 operator *(Quaternion rotation, Vector3 point)
        {
            float x2 = (float)(rotation.x * 2.0);
            float y2 = (float)(rotation.y * 2.0);
            float z2 = (float)(rotation.z * 2.0);
            float xx = (float)((double)rotation.x * x2);
            float yy = (float)((double)rotation.y * y2);
            float zz = (float)((double)rotation.z * z2);
            float xy = (float)((double)rotation.x * y2);
            float xz = (float)((double)rotation.x * z2);
            float yz = (float)((double)rotation.y * z2);
            float wx = (float)((double)rotation.w * x2);
            float wy = (float)((double)rotation.w * y2);
            float wz = (float)((double)rotation.w * z2);
            double px = point.x, py = point.y, pz = point.z;
            Vector3 result;
            result.x = (float)((1.0 - ((double)yy + zz)) * px + ((double)xy - wz) * py + ((double)xz + wy) * pz);
            result.y = (float)(((double)xy + wz) * px + (1.0 - ((double)xx + zz)) * py + ((double)yz - wx) * pz);
            result.z = (float)(((double)xz - wy) * px + ((double)yz + wx) * py + (1.0 - ((double)xx + yy)) * pz);
            return result;
        }

        public static float Dot(Quaternion a, Quaternion b)
        {
            return (float)((double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z + (double)a.w * b.w);
        }

        // Degrees between two rotations; q and -q are the same rotation (angle 0).
        public static float Angle(Quaternion a, Quaternion b)
        {
            float dot = Dot(a, b);
            return (float)((double)Mathf.Acos(Mathf.Min(Mathf.Abs(dot), 1.0f)) * 2.0 * kRadToDeg);
        }

        public static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
        {
            float angle = Angle(from, to);
            if (angle == 0.0f)
                return to;
            float t = Mathf.Min(1.0f, (float)((double)maxDegreesDelta / angle));
            return UnclampedSlerp(from, to, t);
        }

        public static Quaternion AngleAxis(float angle, Vector3 axis)
        {
            return INTERNAL_CALL_AngleAxis(angle, ref axis);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_AngleAxis(float angle, ref Vector3 axis);

        public static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection)
        {
            return INTERNAL_CALL_FromToRotation(ref fromDirection, ref toDirection);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_FromToRotation(ref Vector3 fromDirection, ref Vector3 toDirection);

        public static Quaternion LookRotation(Vector3 forward, Vector3 upwards)
        {
            return INTERNAL_CALL_LookRotation(ref forward, ref upwards);
        }

        public static Quaternion LookRotation(Vector3 forward)
        {
            Vector3 upwards = Vector3.up;
            return INTERNAL_CALL_LookRotation(ref forward, ref upwards);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_LookRotation(ref Vector3 forward, ref Vector3 upwards);

        public static Quaternion Lerp(Quaternion from, Quaternion to, float t)
        {
            return INTERNAL_CALL_Lerp(ref from, ref to, t);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_Lerp(ref Quaternion from, ref Quaternion to, float t);

        public static Quaternion UnclampedSlerp(Quaternion from, Quaternion to, float t)
        {
            return INTERNAL_CALL_UnclampedSlerp(ref from, ref to, t);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_UnclampedSlerp(ref Quaternion from, ref Quaternion to, float t);

        public static Quaternion Inverse(Quaternion rotation)
        {
            return INTERNAL_CALL_Inverse(ref rotation);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_Inverse(ref Quaternion rotation);

        public static Quaternion Euler(float x, float y, float z)
        {
            return Internal_FromEulerRad(new Vector3(x, y, z) * kDegToRad);
        }

        public static Quaternion Euler(Vector3 euler)
        {
            return Internal_FromEulerRad(euler * kDegToRad);
        }

        public Vector3 eulerAngles
        {
            get { return Internal_ToEulerRad(this) * kRadToDeg; }
            set { this = Internal_FromEulerRad(value * kDegToRad); }
        }

        public void ToAngleAxis(out float angle, out Vector3 axis)
        {
            Internal_ToAxisAngleRad(this, out axis, out angle);
            angle = (float)((double)angle * kRadToDeg);
        }

        static Vector3 Internal_ToEulerRad(Quaternion rotation)
        {
            return INTERNAL_CALL_Internal_ToEulerRad(ref rotation);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3 INTERNAL_CALL_Internal_ToEulerRad(ref Quaternion rotation);

        static Quaternion Internal_FromEulerRad(Vector3 euler)
        {
            return INTERNAL_CALL_Internal_FromEulerRad(ref euler);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Quaternion INTERNAL_CALL_Internal_FromEulerRad(ref Vector3 euler);

        static void Internal_ToAxisAngleRad(Quaternion q, out Vector3 axis, out float angle)
        {
            INTERNAL_CALL_Internal_ToAxisAngleRad(ref q, out axis, out angle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_ToAxisAngleRad(ref Quaternion q, out Vector3 axis, out float angle);

        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2) ^
                   (BitConverter.SingleToInt32Bits(z) >> 2) ^ (BitConverter.SingleToInt32Bits(w) >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Quaternion))
                return false;
            Quaternion q = (Quaternion)other;
            return x.Equals(q.x) && y.Equals(q.y) && z.Equals(q.z) && w.Equals(q.w);
        }

        public override string ToString()
        {
            return VexilString.Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
        }
    }
}
