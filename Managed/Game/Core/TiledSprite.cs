using VexilEngine;

// The rectangle repeated tilesX × tilesY times over the part (a count of 0 or less is 1), each tile showing all of it.
public class TiledSprite : MeshPart
{
    public int tilesX;
    public int tilesY;

    public override void ApplyRect()
    {
        if (textureWidth <= 0 || textureHeight <= 0)
            return;
        Vector3[] v;
        int[] tris;
        Vector2[] t;
        BuildTiles(tilesX, tilesY, rectX, rectY, rectX2, rectY2, textureWidth, textureHeight, out v, out tris, out t);
        vertices = v;
        triangles = tris;
        uv = t;
        vertexCount = v.Length;
    }

    // Tiles row by row from the bottom, each row left to right; tile k uses vertices 4k..4k+3 and triangles
    // (4k, 4k+2, 4k+1), (4k+2, 4k+3, 4k+1).
    public static void BuildTiles(int tilesX, int tilesY, float x, float y, float x2, float y2, int w, int h,
                                  out Vector3[] vertices, out int[] triangles, out Vector2[] uv)
    {
        int nx = tilesX > 0 ? tilesX : 1;
        int ny = tilesY > 0 ? tilesY : 1;
        if (x == 0f && y == 0f && x2 == 0f && y2 == 0f)
        {
            x2 = w;
            y2 = h;
        }
        float u0 = x / w, u1 = x2 / w, vBottom = 1f - y2 / h, vTop = 1f - y / h;
        int count = nx * ny;
        vertices = new Vector3[4 * count];
        triangles = new int[6 * count];
        uv = new Vector2[4 * count];
        float stepX = 1f / nx, stepY = 1f / ny;
        int k = 0;
        float y0 = -0.5f;
        for (int row = 0; row < ny; row++, y0 += stepY)
        {
            float x0 = -0.5f;
            for (int col = 0; col < nx; col++, x0 += stepX, k++)
            {
                int n = 4 * k;
                vertices[n] = new Vector3(x0, y0, 0f);
                vertices[n + 1] = new Vector3(x0 + stepX, y0, 0f);
                vertices[n + 2] = new Vector3(x0, y0 + stepY, 0f);
                vertices[n + 3] = new Vector3(x0 + stepX, y0 + stepY, 0f);
                uv[n] = new Vector2(u0, vBottom);
                uv[n + 1] = new Vector2(u1, vBottom);
                uv[n + 2] = new Vector2(u0, vTop);
                uv[n + 3] = new Vector2(u1, vTop);
                int[] tile = { n, n + 2, n + 1, n + 2, n + 3, n + 1 };
                System.Array.Copy(tile, 0, triangles, 6 * k, 6);
            }
        }
    }
}
