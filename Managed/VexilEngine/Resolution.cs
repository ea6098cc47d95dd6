namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Resolution
    {
        internal int m_Width;
        internal int m_Height;
        internal int m_RefreshRate;
    }
}
