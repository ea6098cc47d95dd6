namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct AnimationInfo
    {
        internal int m_ClipInstanceID;
        internal float m_Weight;
    }
}
