namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct GradientColorKey
    {
        internal Color color;
        internal float time;
    }
}
