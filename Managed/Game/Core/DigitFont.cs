using VexilEngine;

// The 19 bitmap digit fonts. Glyphs 0 to 9 are the digits, 10 the point and colon, 11 the dollar sign, 12 the comma.
public static class DigitFont
{
    public const string MaterialFolder = "Materials/Digits/";
    const string Menu = "DigitMenu";
    const string MenuSmall = "DigitMenuSmall";
    const string Result = "DigitResult";
    const string Large = "DigitLarge";
    const string Battle = "DigitBattle";
    const string Status = "DigitStatus";
    const string Gauge = "DigitGauge";
    const string Event = "DigitEvent";

    public static readonly DigitFontEntry[] Fonts;

    static DigitFont()
    {
        Fonts = new[] {
            new DigitFontEntry(Menu, 32, 32, 0, 416, 32, 448),
            new DigitFontEntry(Menu, 32, 32, 384, 416, 416, 448),
            new DigitFontEntry(MenuSmall, 32, 32, 0, 384, 32, 416),
            new DigitFontEntry(Result, 64, 64, 0, 832, 64, 896),
            new DigitFontEntry(Large, 64, 64, 0, 256, 64, 320),
            new DigitFontEntry(Large, 64, 64, 0, 320, 64, 384),
            new DigitFontEntry(Battle, 32, 64, 0, 832, 32, 896),
            new DigitFontEntry(Battle, 32, 32, 0, 896, 32, 928),
            new DigitFontEntry(Battle, 32, 64, 0, 832, 32, 896),
            new DigitFontEntry(Battle, 32, 32, 0, 896, 32, 928),
            new DigitFontEntry(Menu, 96, 98, 0, 511, 96, 609),
            new DigitFontEntry(Status, 32, 32, 591, 2, 623, 34),
            new DigitFontEntry(Status, 9, 9, 888, 250, 897, 259),
            new DigitFontEntry(Status, 30, 20, 592, 40, 622, 60),
            new DigitFontEntry(Gauge, 15, 14, 136, 137, 151, 151),
            new DigitFontEntry(Event, 32, 32, 3, 110, 35, 142),
            new DigitFontEntry(Event, 32, 32, 3, 2, 35, 34),
            new DigitFontEntry(Event, 32, 32, 3, 38, 35, 70),
            new DigitFontEntry(Event, 32, 32, 3, 74, 35, 106) };
    }

    public static string GetMaterialPath(int font) { return MaterialFolder + Fonts[font].materialName; }
    public static Vector2 GetCellSize(int font) { return Fonts[font].cellSize; }
    public static IntRect GetBaseRect(int font) { return Fonts[font].baseRect; }

    public static IntRect GetRect(int font, int row, int column)
    {
        DigitFontEntry f = Fonts[font];
        int dx = column * (int)f.cellSize.x, dy = row * (int)f.cellSize.y;
        return new IntRect(f.baseRect.x + dx, f.baseRect.y + dy, f.baseRect.x2 + dx, f.baseRect.y2 + dy);
    }

    public static IntRect GetGlyphRect(int font, char c) { return GetRect(font, 0, GlyphIndex(c)); }

    public static int GlyphIndex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        switch (c)
        {
            case '.': case ':': return 10;
            case '$': return 11;
            case ',': return 12;
            default: return 0;
        }
    }

    public static int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }
}
