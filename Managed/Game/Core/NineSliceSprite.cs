using VexilEngine;

// A stretchable frame: the rectangle split into 3 x 3 cells whose borders keep their size in border pixels ×
// pixelScale whatever the part's scale. The template mesh carries the nine cells' triangles over 16 vertices.
public class NineSliceSprite : MeshPart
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
        BuildNineSlice(rectX, rectY, rectX2, rectY2, borderLeft, borderTop, borderRight, borderBottom, textureWidth,
                       textureHeight, transform.localScale, pixelScale, vertexCount, out v, out t);
        vertices = v;
        uv = t;
    }

    // Vertex 4 × row + col, rows bottom to top, columns left to right; vertexCount must be at least 16 (an index error
    // otherwise). All four borders 0 split the rectangle in thirds.
    public static void BuildNineSlice(float x, float y, float x2, float y2, int left, int top, int right, int bottom,
                                      int w, int h, Vector3 localScale, float pixelScale, int vertexCount,
                                      out Vector3[] vertices, out Vector2[] uv)
    {
        if (x == 0f && y == 0f && x2 == 0f && y2 == 0f)
        {
            x2 = w;
            y2 = h;
        }
        float rw = x2 - x, rh = y2 - y;
        float L = left, T = top, R = right, B = bottom;
        if (left == 0 && top == 0 && right == 0 && bottom == 0)
        {
            L = R = rw / 3f;
            T = B = rh / 3f;
        }
        float sx = localScale.x / (rw * pixelScale), sy = localScale.y / (rh * pixelScale);
        float l = L / rw / sx, r = R / rw / sx, t = T / rh / sy, b = B / rh / sy;
        float[] xs = { -0.5f, -0.5f + l, 0.5f - r, 0.5f };
        float[] ys = { -0.5f, -0.5f + b, 0.5f - t, 0.5f };
        vertices = new Vector3[vertexCount];
        for (int row = 0; row < 4; row++)
            for (int col = 0; col < 4; col++)
                vertices[4 * row + col] = new Vector3(xs[col], ys[row], 0f);
        float[] us = { x / w, (x + L) / w, (x2 - R) / w, x2 / w };
        float[] vs = { 1f - y2 / h, 1f - (y2 - B) / h, 1f - (y + T) / h, 1f - y / h };
        uv = new Vector2[vertexCount];
        for (int row = 0; row < 4; row++)
            for (int col = 0; col < 4; col++)
                uv[4 * row + col] = new Vector2(us[col], vs[row]);
    }
}
