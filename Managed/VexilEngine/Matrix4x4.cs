using System;
using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // A 4x4 float matrix stored column by column (element of row r and column c at field r + 4c). Points are column
    // vectors: the translation sits in m03, m13, m23.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Matrix4x4
    {
        internal float m00;
        internal float m10;
        internal float m20;
        internal float m30;
        internal float m01;
        internal float m11;
        internal float m21;
        internal float m31;
        internal float m02;
        internal float m12;
        internal float m22;
        internal float m32;
        internal float m03;
        internal float m13;
        internal float m23;
        internal float m33;

        // Only the combined index row + 4 * column is range-checked.
        public float this[int row, int column]
        {
            get { return this[row + column * 4]; }
            set { this[row + column * 4] = value; }
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return m00;
                    case 1: return m10;
                    case 2: return m20;
                    case 3: return m30;
                    case 4: return m01;
                    case 5: return m11;
                    case 6: return m21;
                    case 7: return m31;
                    case 8: return m02;
                    case 9: return m12;
                    case 10: return m22;
                    case 11: return m32;
                    case 12: return m03;
                    case 13: return m13;
                    case 14: return m23;
                    case 15: return m33;
                    default: throw new IndexOutOfRangeException("Invalid matrix index!");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: m00 = value; break;
                    case 1: m10 = value; break;
                    case 2: m20 = value; break;
                    case 3: m30 = value; break;
                    case 4: m01 = value; break;
                    case 5: m11 = value; break;
                    case 6: m21 = value; break;
                    case 7: m31 = value; break;
                    case 8: m02 = value; break;
                    case 9: m12 = value; break;
                    case 10: m22 = value; break;
                    case 11: m32 = value; break;
                    case 12: m03 = value; break;
                    case 13: m13 = value; break;
                    case 14: m23 = value; break;
                    case 15: m33 = value; break;
                    default: throw new IndexOutOfRangeException("Invalid matrix index!");
                }
            }
        }

        public Vector4 GetColumn(int i)
        {
            return new Vector4(this[0, i], this[1, i], this[2, i], this[3, i]);
        }

        public Vector4 GetRow(int i)
        {
            return new Vector4(this[i, 0], this[i, 1], this[i, 2], this[i, 3]);
        }

        public void SetColumn(int i, Vector4 v)
        {
            this[0, i] = v.x;
            this[1, i] = v.y;
            this[2, i] = v.z;
            this[3, i] = v.w;
        }

        // Full transformation with the perspective divide; no guard against a zero divisor.
        public Vector3 MultiplyPoint(Vector3 v)
        {
            double vx = v.x, vy = v.y, vz = v.z;
            float d = (float)(m30 * vx + m31 * vy + m32 * vz + m33);
            float k = (float)(1.0 / d);
            Vector3 result;
            result.x = (float)((double)(float)(m00 * vx + m01 * vy + m02 * vz + m03) * k);
            result.y = (float)((double)(float)(m10 * vx + m11 * vy + m12 * vz + m13) * k);
            result.z = (float)((double)(float)(m20 * vx + m21 * vy + m22 * vz + m23) * k);
            return result;
        }

        public Vector3 MultiplyPoint3x4(Vector3 v)
        {
            double vx = v.x, vy = v.y, vz = v.z;
            Vector3 result;
            result.x = (float)(m00 * vx + m01 * vy + m02 * vz + m03);
            result.y = (float)(m10 * vx + m11 * vy + m12 * vz + m13);
            result.z = (float)(m20 * vx + m21 * vy + m22 * vz + m23);
            return result;
        }

        public static Matrix4x4 identity
        {
            get
            {
                Matrix4x4 m = new Matrix4x4();
                m.m00 = 1f;
                m.m11 = 1f;
                m.m22 = 1f;
                m.m33 = 1f;
                return m;
            }
        }

        public static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s)
        {
            return INTERNAL_CALL_TRS(ref pos, ref q, ref s);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Matrix4x4 INTERNAL_CALL_TRS(ref Vector3 pos, ref Quaternion q, ref Vector3 s);

        public void SetTRS(Vector3 pos, Quaternion q, Vector3 s)
        {
            this = TRS(pos, q, s);
        }

        public static Matrix4x4 operator *(Matrix4x4 lhs, Matrix4x4 rhs)
        {
            Matrix4x4 res = new Matrix4x4();
            for (int r = 0; r < 4; r++)
            {
                double l0 = lhs[r, 0], l1 = lhs[r, 1], l2 = lhs[r, 2], l3 = lhs[r, 3];
                for (int c = 0; c < 4; c++)
                    res[r, c] = (float)(l0 * rhs[0, c] + l1 * rhs[1, c] + l2 * rhs[2, c] + l3 * rhs[3, c]);
            }
            return res;
        }

        public static Vector4 operator *(Matrix4x4 lhs, Vector4 v)
        {
            double vx = v.x, vy = v.y, vz = v.z, vw = v.w;
            Vector4 res;
            res.x = (float)(lhs.m00 * vx + lhs.m01 * vy + lhs.m02 * vz + lhs.m03 * vw);
            res.y = (float)(lhs.m10 * vx + lhs.m11 * vy + lhs.m12 * vz + lhs.m13 * vw);
            res.z = (float)(lhs.m20 * vx + lhs.m21 * vy + lhs.m22 * vz + lhs.m23 * vw);
            res.w = (float)(lhs.m30 * vx + lhs.m31 * vy + lhs.m32 * vz + lhs.m33 * vw);
            return res;
        }

        public override int GetHashCode()
        {
            return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2) ^
                   (GetColumn(3).GetHashCode() >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Matrix4x4))
                return false;
            Matrix4x4 m = (Matrix4x4)other;
            return GetColumn(0).Equals(m.GetColumn(0)) && GetColumn(1).Equals(m.GetColumn(1)) &&
                   GetColumn(2).Equals(m.GetColumn(2)) && GetColumn(3).Equals(m.GetColumn(3));
        }

        public override string ToString()
        {
            return VexilString.Format("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n" +
                                      "{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n",
                                      m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
        }
    }
}
