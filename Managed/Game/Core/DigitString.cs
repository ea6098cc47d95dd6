using System;
using System.Globalization;
using VexilEngine;

// A number drawn with bitmap digits: a row of `count` glyphs showing the formatted value, leading zeros hidden, laid
// out left-aligned, centred or right-aligned at the component's origin, and rolled from one value to another on
// request. The glyphs change only when the formatted text changes.
public class DigitString : MonoBehaviour
{
    // The default format: the whole number, padded with leading spaces to the row's length.
    public const string DefaultFormat = "0";
    public const string GlyphPrefabPath = "Prefabs/UI/Digit";

    public GameObject[] objects;
    public Digit[] digits;
    public string text = "";
    public string shownText = "";
    public string format = DefaultFormat;
    public int font;
    public int count = 1;
    public double value;
    public double startValue;
    public double targetValue;
    public bool useFontCellSize = true;
    public Vector2 cellSize = new Vector2(32f, 32f);
    public float spacing;
    public float narrowSpacing;
    public bool showLeadingZeros;
    public int alignment = 2;
    public bool rolling;
    public Typedefine.timer rollTime;
    public float rollDuration = 1.0f;
    public bool built;
    public Color color = Color.white;

    public void SetValue(double v)
    {
        value = startValue = targetValue = v;
        rolling = false;
    }

    public void MoveTo(double target, float duration)
    {
        startValue = value;
        targetValue = target;
        rolling = true;
        rollTime = 0.0;
        rollDuration = duration;
    }

    public void Refresh()
    {
        text = FormatValue(value, format, count);
        if (!string.Equals(text, shownText, StringComparison.Ordinal))
        {
            shownText = text;
            ApplyText();
            Layout();
        }
    }

    public void SetFont(int f)
    {
        if (digits == null)
            return;
        for (int i = 0; i < digits.Length; i++)
            digits[i].Setup(f, CharacterAt(text, i), cellSize.x, cellSize.y, i);
    }

    public void SetColor(Color c)
    {
        foreach (Digit d in digits)
            d.SetColor(c);
    }

    public void SetAlpha(float a)
    {
        foreach (Digit d in digits)
        {
            Color c = d.GetColor();
            d.SetColor(new Color(c.r, c.g, c.b, a));
        }
    }

    protected void Start()
    {
        Build();
        text = FormatValue(value, format, count);
        ApplyText();
        Layout();
        foreach (Digit d in digits)
            if (d.IsNarrow())
                d.SetPosition(MathExt.WithZ(d.GetPosition(), 1.0f));
    }

    protected void Update()
    {
        UpdateRoll();
        Refresh();
    }

    protected void OnDisable() {}

    void Build()
    {
        if (count <= 0)
            count = 1;
        objects = new GameObject[count];
        digits = new Digit[count];
        for (int i = 0; i < count; i++)
        {
            // Without the glyph prefab (a level built without it) the glyph is a plain object with the part.
            VexilEngine.Object prefab = Resources.Load(GlyphPrefabPath);
            GameObject glyph = prefab != null
                ? Instantiate(prefab, new Vector3(0f, 0f, 0f), Quaternion.Euler(0f, 0f, 0f)) as GameObject : null;
            if (glyph == null)
                glyph = new GameObject("Digit");
            glyph.transform.parent = transform;
            glyph.layer = gameObject.layer;
            Digit d = glyph.GetComponent<Digit>() ?? glyph.AddComponent<Digit>();
            if (useFontCellSize)
                cellSize = DigitFont.GetCellSize(font);
            d.Setup(font, CharacterAt(text, i), cellSize.x, cellSize.y, i);
            d.SetColor(color);
            objects[i] = glyph;
            digits[i] = d;
        }
        built = true;
    }

    public static char CharacterAt(string s, int i) { return s != null && i < s.Length ? s[i] : '0'; }

    // The value in the format; the default format pads the whole number with spaces to the row's length.
    public static string FormatValue(double v, string fmt, int glyphs)
    {
        string s = v.ToString(fmt, CultureInfo.InvariantCulture);
        if (fmt == DefaultFormat)
            s = s.PadLeft(Math.Max(glyphs, 1));
        return s;
    }

    public void ApplyText()
    {
        bool[] shown = Visibility(text, digits.Length, showLeadingZeros);
        if (text.Length != 0)
            for (int i = 0; i < digits.Length; i++)
                digits[i].SetChar(CharacterAt(text, i));
        for (int i = 0; i < digits.Length; i++)
            digits[i].SetVisible(shown[i]);
    }

    // Which glyphs show: none for an empty text; positions before the first significant one only as wanted zeros;
    // positions past the text never. Nothing significant makes the last position significant.
    public static bool[] Visibility(string s, int glyphs, bool leadingZeros)
    {
        var shown = new bool[glyphs];
        if (string.IsNullOrEmpty(s))
            return shown;
        int first = -1;
        for (int i = 0; i < glyphs && first < 0; i++)
            if (DigitFont.GlyphIndex(CharacterAt(s, i)) != 0)
                first = i;
        if (first < 0)
            first = glyphs - 1;
        for (int i = 0; i < glyphs; i++)
        {
            bool v = true;
            if (i < first)
                v = DigitFont.DigitValue(CharacterAt(s, i)) == 0 && leadingZeros;
            if (i >= s.Length)
                v = false;
            shown[i] = v;
        }
        return shown;
    }

    public void Layout()
    {
        int n = digits.Length;
        var narrow = new bool[n];
        var shown = new bool[n];
        for (int i = 0; i < n; i++)
        {
            narrow[i] = digits[i].IsNarrow();
            shown[i] = digits[i].IsVisible();
        }
        float w = digits[0].GetScale().x;
        float?[] xs = LayoutPositions(narrow, shown, w, spacing, narrowSpacing, alignment);
        for (int i = 0; i < n; i++)
            if (xs[i].HasValue)
                digits[i].SetPosition(new Vector3(xs[i].Value, 0f, 0f));
    }

    // The centre x of each visible glyph (null: not placed); a gap next to a narrow glyph is narrowSpacing.
    public static float?[] LayoutPositions(bool[] narrow, bool[] shown, float w, float spacing, float narrowSpacing,
                                           int alignment)
    {
        int n = narrow.Length;
        var xs = new float?[n];
        Func<int, bool> narrowAt = i => i >= 0 && i < n && narrow[i];
        if (alignment == 0 || alignment == 1)
        {
            float x = 0f;
            if (alignment == 1)
            {
                float total = 0f;
                for (int i = 0; i < n; i++)
                    if (shown[i])
                        total += w + (narrow[i] ? narrowSpacing : spacing);
                x = -(total - spacing) / 2f;
            }
            for (int i = 0; i < n; i++)
            {
                if (!shown[i])
                    continue;
                xs[i] = x + w / 2f;
                x += w + (narrowAt(i) || narrowAt(i + 1) ? narrowSpacing : spacing);
            }
        }
        else if (alignment == 2)
        {
            float x = 0f;
            for (int i = n - 1; i >= 0; i--)
            {
                if (!shown[i])
                    continue;
                xs[i] = x - w / 2f;
                x -= w + (narrowAt(i) || narrowAt(i - 1) ? narrowSpacing : spacing);
            }
        }
        return xs;
    }

    public void UpdateRoll()
    {
        if (!rolling)
            return;
        rollTime = Typedefine.timer.Advance(rollTime);
        bool done;
        value = RollValue(startValue, targetValue, rollTime.value, rollDuration, out done);
        if (done)
            rolling = false;
    }

    // The rolled value after `elapsed` seconds: the target once the duration is over, else the single-precision
    // interpolation kept between the two ends.
    public static double RollValue(double from, double to, double elapsed, float duration, out bool done)
    {
        done = elapsed >= duration;
        if (done)
            return to;
        float t = (float)MathUtil.Ratio(elapsed, (double)duration);
        double v = Mathf.Lerp((float)from, (float)to, t);
        double lo = Math.Min(from, to), hi = Math.Max(from, to);
        return v < lo ? lo : v > hi ? hi : v;
    }
}
