// Picks character colours from the palettes.
public class ColorPicker
{
    // The palette type of a character: the selector (0 costume, 1 parts) and the first kind value.
    public static int GetPaletteType(int kind, int bodyKind, int selector)
    {
        return selector * 2 + (kind == 1 ? 1 : 0);
    }

    // The colour of three palette values: hue (value 1 in degrees), brightness (value 2 in ten-thousandths) and
    // saturation (value 3 in ten-thousandths; palette types 1 and 5 keep full saturation).
    public static VexilEngine.Color GetColor(int value1, int value2, int value3, int paletteType)
    {
        return GetTintColor(value1, value2, value3, paletteType);
    }

    public static VexilEngine.Color GetTintColor(int value1, int value2, int value3, int type)
    {
        float hue = (((value1 % 360) + 360) % 360) / 60f;
        float brightness = Clamp01(value2 == 0 ? 1f : value2 / 10000f);
        float saturation = type == 1 || type == 5 ? 1f : Clamp01(value3 / 10000f);
        int sector = (int)hue % 6;
        float f = hue - (int)hue;
        float p = brightness * (1 - saturation);
        float q = brightness * (1 - saturation * f);
        float t = brightness * (1 - saturation * (1 - f));
        switch (sector)
        {
            case 0: return new VexilEngine.Color(brightness, t, p, 1f);
            case 1: return new VexilEngine.Color(q, brightness, p, 1f);
            case 2: return new VexilEngine.Color(p, brightness, t, 1f);
            case 3: return new VexilEngine.Color(p, q, brightness, 1f);
            case 4: return new VexilEngine.Color(t, p, brightness, 1f);
            default: return new VexilEngine.Color(brightness, p, q, 1f);
        }
    }

    static float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

    // A colour of a character: two palette coordinates and a blend value.
    public class Indexer
    {
        public int X;
        public int Y;
        public int Blend;

        public Indexer() { }

        public Indexer(int x, int y, int blend)
        {
            X = x;
            Y = y;
            Blend = blend;
        }
    }
}
