namespace VexilEngine
{
    // An axis-aligned box: centre and half-size, six floats in field order.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Bounds
    {
        internal Vector3 m_Center;
        internal Vector3 m_Extents;

        public Bounds(Vector3 center, Vector3 size)
        {
            m_Center = center;
            m_Extents = size * 0.5f;
        }

        public override int GetHashCode()
        {
            return m_Center.GetHashCode() ^ (m_Extents.GetHashCode() << 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Bounds))
                return false;
            Bounds b = (Bounds)other;
            return m_Center.Equals(b.m_Center) && m_Extents.Equals(b.m_Extents);
        }

        public Vector3 center
        {
            get { return m_Center; }
        }

        public Vector3 size
        {
            get { return m_Extents * 2.0f; }
            set { m_Extents = value * 0.5f; }
        }

        public Vector3 extents
        {
            get { return m_Extents; }
        }

        public Vector3 min
        {
            get { return m_Center - m_Extents; }
        }

        public Vector3 max
        {
            get { return m_Center + m_Extents; }
        }

        public override string ToString()
        {
            return VexilString.Format("Center: {0}, Extents: {1}", m_Center, m_Extents);
        }
    }
}
