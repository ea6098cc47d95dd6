namespace VexilEngine
{
    // An 8-bit RGBA colour; four bytes in field order.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Color32
    {
        public byte r;
        public byte g;
        public byte b;
        public byte a;

        public Color32(byte r, byte g, byte b, byte a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        public override string ToString()
        {
            return VexilString.Format("RGBA({0}, {1}, {2}, {3})", r, g, b, a);
        }

        // Each channel is clamped to [0, 1], scaled by 255 and truncated toward zero.
        public static implicit operator Color32(Color c)
        {
            return new Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        }

        static byte ToByte(float channel)
        {
            return (byte)((double)Mathf.Clamp01(channel) * 255.0);
        }
    }
}
