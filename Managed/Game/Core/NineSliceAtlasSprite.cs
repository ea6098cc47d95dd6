using VexilEngine;

// A stretchable frame drawn from a named atlas cell.
public class NineSliceAtlasSprite : AtlasSprite
{
    public int borderLeft;
    public int borderTop;
    public int borderRight;
    public int borderBottom;

    public override void ApplyRect()
    {
        if (textureWidth <= 0 || textureHeight <= 0)
            return;
        Vector3[] v;
        Vector2[] t;
        NineSliceSprite.BuildNineSlice(rectX, rectY, rectX2, rectY2, borderLeft, borderTop, borderRight, borderBottom,
                                       textureWidth, textureHeight, transform.localScale, pixelScale, vertexCount,
                                       out v, out t);
        vertices = v;
        uv = t;
    }
}
