namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct AnimatorStateInfo
    {
        internal int m_Name;
        internal int m_Path;
        internal float m_NormalizedTime;
        internal float m_Length;
        internal int m_Tag;
        internal int m_Loop;
    }
}
