using System;
using VexilEngine;

// One named rectangle of an atlas texture, in texture pixels from the top-left, with an optional inner rectangle
// (relative to the cell) for stretchable frames.
[Serializable]
public class AtlasCell
{
    public string name;
    public int x;
    public int y;
    public int width;
    public int height;
    public int innerX;
    public int innerY;
    public int innerWidth;
    public int innerHeight;

    public Rect GetRect() { return new Rect(x, y, width, height); }
    public Rect GetInnerRect() { return new Rect(innerX, innerY, innerWidth, innerHeight); }
}
