using System;

namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Vector3
    {
        public float x;
        public float y;
        public float z;

        public Vector3(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }

        public Vector3(float x, float y)
        {
            this.x = x;
            this.y = y;
            this.z = 0f;
        }

        public void Set(float newX, float newY, float newZ)
        {
            x = newX;
            y = newY;
            z = newZ;
        }

        public static Vector3 back { get { return new Vector3(0f, 0f, -1f); } }
        public static Vector3 down { get { return new Vector3(0f, -1f, 0f); } }
        public static Vector3 left { get { return new Vector3(-1f, 0f, 0f); } }

        public static Vector3 Lerp(Vector3 from, Vector3 to, float t)
        {
            t = Mathf.Clamp01(t);
            return new Vector3((float)(from.x + ((double)to.x - from.x) * t), (float)(from.y + ((double)to.y - from.y) * t),
                               (float)(from.z + ((double)to.z - from.z) * t));
        }

        public static Vector3 Scale(Vector3 a, Vector3 b)
        {
            return new Vector3((float)((double)a.x * b.x), (float)((double)a.y * b.y), (float)((double)a.z * b.z));
        }

        public static Vector3 Cross(Vector3 lhs, Vector3 rhs)
        {
            return new Vector3((float)((double)lhs.y * rhs.z - (double)lhs.z * rhs.y),
                               (float)((double)lhs.z * rhs.x - (double)lhs.x * rhs.z),
                               (float)((double)lhs.x * rhs.y - (double)lhs.y * rhs.x));
        }

        // A vector not longer than 1e-5 (or with a NaN length) normalises to zero.
        public static Vector3 Normalize(Vector3 value)
        {
            float num = Magnitude(value);
            if (num > 1E-05f)
                return value / num;
            return zero;
        }

        public void Normalize()
        {
            this = Normalize(this);
        }

        public Vector3 normalized { get { return Normalize(this); } }

        public static float Distance(Vector3 a, Vector3 b)
        {
            Vector3 d = new Vector3((float)((double)a.x - b.x), (float)((double)a.y - b.y), (float)((double)a.z - b.z));
            return Mathf.Sqrt(SqrMagnitude(d));
        }

        public static float Magnitude(Vector3 a)
        {
            return Mathf.Sqrt(SqrMagnitude(a));
        }

        public float magnitude { get { return Magnitude(this); } }

        public float sqrMagnitude { get { return SqrMagnitude(this); } }

        public static Vector3 zero { get { return new Vector3(0f, 0f, 0f); } }
        public static Vector3 one { get { return new Vector3(1f, 1f, 1f); } }
        public static Vector3 forward { get { return new Vector3(0f, 0f, 1f); } }
        public static Vector3 up { get { return new Vector3(0f, 1f, 0f); } }
        public static Vector3 right { get { return new Vector3(1f, 0f, 0f); } }

        public static float Dot(Vector3 a, Vector3 b)
        {
            return (float)((double)a.x * b.x + (double)a.y * b.y + (double)a.z * b.z);
        }

        public static float SqrMagnitude(Vector3 a)
        {
            return (float)((double)a.x * a.x + (double)a.y * a.y + (double)a.z * a.z);
        }

        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2) ^
                   (BitConverter.SingleToInt32Bits(z) >> 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector3))
                return false;
            Vector3 v = (Vector3)other;
            return x.Equals(v.x) && y.Equals(v.y) && z.Equals(v.z);
        }

        public override string ToString()
        {
            return VexilString.Format("({0:F1}, {1:F1}, {2:F1})", x, y, z);
        }

        public static Vector3 operator +(Vector3 a, Vector3 b)
        {
            return new Vector3((float)((double)a.x + b.x), (float)((double)a.y + b.y), (float)((double)a.z + b.z));
        }

        public static Vector3 operator -(Vector3 a, Vector3 b)
        {
            return new Vector3((float)((double)a.x - b.x), (float)((double)a.y - b.y), (float)((double)a.z - b.z));
        }

        public static Vector3 operator -(Vector3 a)
        {
            return new Vector3(-a.x, -a.y, -a.z);
        }

        public static Vector3 operator *(Vector3 a, float d)
        {
            return new Vector3((float)((double)a.x * d), (float)((double)a.y * d), (float)((double)a.z * d));
        }

        public static Vector3 operator *(float d, Vector3 a)
        {
            return new Vector3((float)((double)a.x * d), (float)((double)a.y * d), (float)((double)a.z * d));
        }

        public static Vector3 operator /(Vector3 a, float d)
        {
            return new Vector3((float)((double)a.x / d), (float)((double)a.y / d), (float)((double)a.z / d));
        }

        public static bool operator ==(Vector3 lhs, Vector3 rhs)
        {
            return SqrMagnitude(lhs - rhs) < 9.99999944e-11f;
        }

        public static bool operator !=(Vector3 lhs, Vector3 rhs)
        {
            return SqrMagnitude(lhs - rhs) >= 9.99999944e-11f;
        }
    }
}
