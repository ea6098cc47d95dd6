using System;

namespace VexilEngine
{
    // A rectangle: left edge, top edge, width and height. The right and bottom edges are derived; nothing keeps the
    // size non-negative.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Rect
    {
        internal float m_XMin;
        internal float m_YMin;
        internal float m_Width;
        internal float m_Height;

        public Rect(float left, float top, float width, float height)
        {
            m_XMin = left;
            m_YMin = top;
            m_Width = width;
            m_Height = height;
        }

        public void Set(float left, float top, float width, float height)
        {
            m_XMin = left;
            m_YMin = top;
            m_Width = width;
            m_Height = height;
        }

        public float x
        {
            get { return m_XMin; }
            set { m_XMin = value; }
        }

        public float y
        {
            get { return m_YMin; }
            set { m_YMin = value; }
        }

        public float width
        {
            get { return m_Width; }
            set { m_Width = value; }
        }

        public float height
        {
            get { return m_Height; }
            set { m_Height = value; }
        }

        public float xMin
        {
            get { return m_XMin; }
        }

        public float yMin
        {
            get { return m_YMin; }
        }

        public float xMax
        {
            get { return (float)((double)m_Width + m_XMin); }
        }

        public float yMax
        {
            get { return (float)((double)m_Height + m_YMin); }
        }

        // Left and top edges are inside, right and bottom edges outside; NaN is never contained.
        public bool Contains(Vector2 point)
        {
            return ContainsXY(point.x, point.y);
        }

        public bool Contains(Vector3 point)
        {
            return ContainsXY(point.x, point.y);
        }

        // Written as positive tests so that a NaN coordinate fails on either axis.
        bool ContainsXY(float px, float py)
        {
            if (!(px >= m_XMin))
                return false;
            if (!(px < (float)((double)m_Width + m_XMin)))
                return false;
            if (!(py >= m_YMin))
                return false;
            return py < (float)((double)m_Height + m_YMin);
        }

        public static bool operator !=(Rect lhs, Rect rhs)
        {
            return lhs.m_XMin != rhs.m_XMin || lhs.m_YMin != rhs.m_YMin || lhs.m_Width != rhs.m_Width ||
                   lhs.m_Height != rhs.m_Height;
        }

        public static bool operator ==(Rect lhs, Rect rhs)
        {
            return lhs.m_XMin == rhs.m_XMin && lhs.m_YMin == rhs.m_YMin && lhs.m_Width == rhs.m_Width &&
                   lhs.m_Height == rhs.m_Height;
        }

        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect r = (Rect)other;
            return m_XMin.Equals(r.m_XMin) && m_YMin.Equals(r.m_YMin) && m_Width.Equals(r.m_Width) &&
                   m_Height.Equals(r.m_Height);
        }

        // The width, not y, is the term shifted left.
        public override int GetHashCode()
        {
            return BitConverter.SingleToInt32Bits(m_XMin) ^ (BitConverter.SingleToInt32Bits(m_Width) << 2) ^
                   (BitConverter.SingleToInt32Bits(m_YMin) >> 2) ^ (BitConverter.SingleToInt32Bits(m_Height) >> 1);
        }

        public override string ToString()
        {
            return VexilString.Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", m_XMin, m_YMin, m_Width,
                                      m_Height);
        }
    }
}
