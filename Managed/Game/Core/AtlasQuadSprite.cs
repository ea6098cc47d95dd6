using VexilEngine;

// An atlas sprite with freely placed corners that shows the fraction uMin..uMax, vMin..vMax of its cell.
public class AtlasQuadSprite : AtlasSprite
{
    public float uMin;
    public float vMin;
    public float uMax = 1f;
    public float vMax = 1f;
    public Vector2 topLeft = new Vector2(-0.5f, 0.5f);
    public Vector2 topRight = new Vector2(0.5f, 0.5f);
    public Vector2 bottomLeft = new Vector2(-0.5f, -0.5f);
    public Vector2 bottomRight = new Vector2(0.5f, -0.5f);

    public override void ApplyRect()
    {
        vertices = Corners(bottomLeft, bottomRight, topLeft, topRight);
        if (textureWidth <= 0 || textureHeight <= 0)
            return;
        if (rectX == 0 && rectY == 0 && rectX2 == 0 && rectY2 == 0)
        {
            rectX2 = textureWidth;
            rectY2 = textureHeight;
        }
        uv = SubRangeUV(rectX, rectY, rectX2, rectY2, uMin, vMin, uMax, vMax, textureWidth, textureHeight);
    }

    public static Vector3[] Corners(Vector2 bottomLeft, Vector2 bottomRight, Vector2 topLeft, Vector2 topRight)
    {
        return new[] { new Vector3(bottomLeft.x, bottomLeft.y, 0f), new Vector3(bottomRight.x, bottomRight.y, 0f),
                       new Vector3(topLeft.x, topLeft.y, 0f), new Vector3(topRight.x, topRight.y, 0f) };
    }

    // Coordinates of the sub-range in vertex order bottom-left, bottom-right, top-left, top-right.
    public static Vector2[] SubRangeUV(int x, int y, int x2, int y2, float uMin, float vMin, float uMax, float vMax,
                                       int w, int h)
    {
        float cw = x2 - x, ch = y2 - y;
        float uLeft = (x + cw * uMin) / w, uRight = (x + cw * uMax) / w;
        float vTop = 1f - (y + ch * vMin) / h, vBottom = 1f - (y + ch * vMax) / h;
        return new[] { new Vector2(uLeft, vBottom), new Vector2(uRight, vBottom), new Vector2(uLeft, vTop),
                       new Vector2(uRight, vTop) };
    }
}
