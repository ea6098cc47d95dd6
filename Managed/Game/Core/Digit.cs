using VexilEngine;

// One glyph of a digit row: a mesh part showing the glyph's cell of its font's atlas.
public class Digit : MeshPart
{
    public int font;
    public Vector3 position;
    public Vector3 scale;
    int glyphIndex;
    char shownCharacter;
    public bool visible = true;
    public string materialPath;

    public int index { get { return glyphIndex; } set { glyphIndex = value; } }
    public char character { get { return shownCharacter; } set { shownCharacter = value; } }

    public virtual void OnGlyphChanged() {}
    public virtual Vector3 GetScale() { return scale; }
    public virtual void SetScale(Vector3 s)
    {
        scale = s;
        transform.localScale = s;
    }
    public virtual Vector3 GetPosition() { return position; }
    public virtual void SetPosition(Vector3 p)
    {
        position = p;
        transform.localPosition = p;
    }

    public void Setup(int fontIndex, char c, float width, float height, int position)
    {
        font = fontIndex;
        SetChar(c);
        index = position;
        SetScale(new Vector3(width, height, 1.0f));
        materialPath = DigitFont.GetMaterialPath(fontIndex);
    }

    public void SetChar(char c)
    {
        character = c;
        SetRectFrom(DigitFont.GetGlyphRect(font, c));
    }

    public void SetVisible(bool shown) { visible = shown; }
    public bool IsVisible() { return visible; }
    public bool IsNarrow() { return IsNarrowChar(character); }
    public static bool IsNarrowChar(char c) { return c == ',' || c == '.' || c == ':'; }
}
