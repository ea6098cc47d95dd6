namespace VexilEngine
{
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct CharacterInfo
    {
        internal int index;
        internal Rect uv;
        internal Rect vert;
        internal float width;
        internal int size;
        internal int style;
        internal bool flipped;
    }
}
