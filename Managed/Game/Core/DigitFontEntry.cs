using VexilEngine;

// One bitmap digit font: its atlas material, its glyph cell size and the cell of glyph 0 (the others follow it in one
// row).
public struct DigitFontEntry
{
    public string materialName;
    public Vector2 cellSize;
    public IntRect baseRect;

    public DigitFontEntry(string materialName, float width, float height, int x, int y, int x2, int y2)
    {
        this.materialName = materialName;
        cellSize = new Vector2(width, height);
        baseRect = new IntRect(x, y, x2, y2);
    }
}
