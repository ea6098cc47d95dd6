namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct AnimatorTransitionInfo
    {
        internal int m_Name;
        internal int m_UserName;
        internal float m_NormalizedTime;
    }
}
