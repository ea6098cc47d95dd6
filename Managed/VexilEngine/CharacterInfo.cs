namespace VexilEngine
{
    // One character of a font: its image in the font texture (uv), its quad relative to the pen (vert), the pen
    // advance (width), the size and style it was rendered at, and whether the image is stored transposed.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct CharacterInfo
    {
        public int index;
        public Rect uv;
        public Rect vert;
        public float width;
        public int size;
        public FontStyle style;
        public bool flipped;
    }
}
