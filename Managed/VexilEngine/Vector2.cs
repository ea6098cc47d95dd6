using System;

namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Vector2
    {
        public float x;
        public float y;

        public Vector2(float x, float y)
        {
            this.x = x;
            this.y = y;
        }

        public void Set(float newX, float newY)
        {
            x = newX;
            y = newY;
        }

        public static Vector2 zero { get { return new Vector2(0f, 0f); } }
        public static Vector2 one { get { return new Vector2(1f, 1f); } }

        public static Vector2 Lerp(Vector2 from, Vector2 to, float t)
        {
            t = Mathf.Clamp01(t);
            return new Vector2((float)(from.x + ((double)to.x - from.x) * t), (float)(from.y + ((double)to.y - from.y) * t));
        }

        // In place; a vector not longer than 1e-5 becomes zero.
        public void Normalize()
        {
            float m = magnitude;
            if (m > 1E-05f)
                this = this / m;
            else
                this = zero;
        }

        public Vector2 normalized
        {
            get
            {
                Vector2 result = new Vector2(x, y);
                result.Normalize();
                return result;
            }
        }

        public override string ToString()
        {
            return VexilString.Format("({0:F1}, {1:F1})", x, y);
        }

        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(x) ^ (BitConverter.SingleToInt32Bits(y) << 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Vector2))
                return false;
            Vector2 v = (Vector2)other;
            return x.Equals(v.x) && y.Equals(v.y);
        }

        public static float Dot(Vector2 lhs, Vector2 rhs)
        {
            return (float)((double)lhs.x * rhs.x + (double)lhs.y * rhs.y);
        }

        public float magnitude { get { return Mathf.Sqrt(sqrMagnitude); } }
        public float sqrMagnitude { get { return (float)((double)x * x + (double)y * y); } }

        public static float SqrMagnitude(Vector2 a)
        {
            return a.sqrMagnitude;
        }

        public static float Angle(Vector2 from, Vector2 to)
        {
            return (float)(Mathf.Acos(Mathf.Clamp(Dot(from.normalized, to.normalized), -1f, 1f)) * 57.29578);
        }

        public static float Distance(Vector2 a, Vector2 b)
        {
            return (a - b).magnitude;
        }

        public static Vector2 operator +(Vector2 a, Vector2 b)
        {
            return new Vector2((float)((double)a.x + b.x), (float)((double)a.y + b.y));
        }

        public static Vector2 operator -(Vector2 a, Vector2 b)
        {
            return new Vector2((float)((double)a.x - b.x), (float)((double)a.y - b.y));
        }

        public static Vector2 operator -(Vector2 a)
        {
            return new Vector2(-a.x, -a.y);
        }

        public static Vector2 operator *(Vector2 a, float d)
        {
            return new Vector2((float)((double)a.x * d), (float)((double)a.y * d));
        }

        public static Vector2 operator /(Vector2 a, float d)
        {
            return new Vector2((float)((double)a.x / d), (float)((double)a.y / d));
        }

        public static bool operator ==(Vector2 lhs, Vector2 rhs)
        {
            return SqrMagnitude(lhs - rhs) < 9.99999944e-11f;
        }

        public static bool operator !=(Vector2 lhs, Vector2 rhs)
        {
            return !(lhs == rhs);
        }

        public static implicit operator Vector2(Vector3 v)
        {
            return new Vector2(v.x, v.y);
        }

        public static implicit operator Vector3(Vector2 v)
        {
            return new Vector3(v.x, v.y, 0f);
        }
    }
}
