namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct GradientAlphaKey
    {
        internal float alpha;
        internal float time;
    }
}
