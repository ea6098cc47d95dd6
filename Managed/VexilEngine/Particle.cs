namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Particle
    {
        internal Vector3 m_Position;
        internal Vector3 m_Velocity;
        internal float m_Size;
        internal float m_Rotation;
        internal float m_AngularVelocity;
        internal float m_Energy;
        internal float m_StartEnergy;
        internal Color m_Color;
    }
}
