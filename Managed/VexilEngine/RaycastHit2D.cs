using System.Runtime.InteropServices;

namespace VexilEngine
{
    // One hit of a 2D query, filled by native code in field order (the collider reference last).
    [StructLayout(LayoutKind.Sequential)]
    public struct RaycastHit2D
    {
        Vector2 m_Point;
        Vector2 m_Normal;
        float m_Fraction;
        Collider2D m_Collider;

        public Vector2 point { get { return m_Point; } }
        public Vector2 normal { get { return m_Normal; } }
        public float fraction { get { return m_Fraction; } }
        public Collider2D collider { get { return m_Collider; } }

        public Rigidbody2D rigidbody
        {
            get { return m_Collider != null ? m_Collider.attachedRigidbody : null; }
        }
    }
}
