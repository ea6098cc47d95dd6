using System.Collections.Generic;
using VexilEngine;

// A row of atlas cells side by side, from a list of cell names, aligned at one of nine anchor points (0 top-left to 8
// bottom-right, row by row).
public class AtlasLabel : MonoBehaviour
{
    public Atlas atlas;
    public string[] names = new string[0];
    public bool dirty;
    public int spacing;
    public int alignment = 3;
    public int lastSpacing;
    public int lastCount;
    public int lastAlignment = 3;

    // Texture size of the material (0: none) and the mesh the last rebuild made.
    public int textureWidth;
    public int textureHeight;
    public Vector3[] vertices = new Vector3[0];
    public Vector2[] uv = new Vector2[0];
    public Color[] colors = new Color[0];
    public int[] triangles = new int[0];

    public Atlas GetAtlas() { return atlas; }

    public void SetName(string name, bool rebuild) { SetNames(new[] { name }, rebuild); }

    public void SetNames(string[] list, bool rebuild)
    {
        names = list ?? new string[0];
        if (rebuild)
            Rebuild();
    }

    public void AddName(string name, bool rebuild) { AddNames(new[] { name }, rebuild); }

    public void AddNames(string[] list, bool rebuild)
    {
        if (list == null || list.Length == 0)
            return;
        var joined = new string[names.Length + list.Length];
        names.CopyTo(joined, 0);
        list.CopyTo(joined, names.Length);
        names = joined;
        if (rebuild)
            Rebuild();
    }

    protected void Update()
    {
        if (!dirty && spacing == lastSpacing && names.Length == lastCount && alignment == lastAlignment)
            return;
        dirty = false;
        lastSpacing = spacing;
        lastCount = names.Length;
        lastAlignment = alignment;
        Rebuild();
    }

    public void Rebuild()
    {
        if (textureWidth <= 0 || textureHeight <= 0)
            return;
        var found = new List<AtlasCell>();
        foreach (string name in names)
        {
            AtlasCell cell = atlas == null ? null : atlas.FindCell(name);
            if (cell != null)
                found.Add(cell);
        }
        BuildGlyphs(found.ToArray(), spacing, alignment, textureWidth, textureHeight, out vertices, out uv, out colors,
                    out triangles);
    }

    // Cell i takes vertices 4i..4i+3: (x, height), (x, 0), (x + width, 0), (x + width, height), then moved by the
    // alignment's offset from the row's size.
    public static void BuildGlyphs(AtlasCell[] cells, int spacing, int alignment, int w, int h, out Vector3[] vertices,
                                   out Vector2[] uv, out Color[] colors, out int[] triangles)
    {
        int n = cells.Length;
        vertices = new Vector3[4 * n];
        uv = new Vector2[4 * n];
        colors = new Color[4 * n];
        triangles = new int[6 * n];
        float x = 0f, totalWidth = 0f, height = 0f;
        for (int i = 0; i < n; i++)
        {
            AtlasCell c = cells[i];
            vertices[4 * i] = new Vector3(x, c.height, 0f);
            vertices[4 * i + 1] = new Vector3(x, 0f, 0f);
            vertices[4 * i + 2] = new Vector3(x + c.width, 0f, 0f);
            vertices[4 * i + 3] = new Vector3(x + c.width, c.height, 0f);
            x += c.width + spacing;
            float uLeft = (float)c.x / w, uRight = (float)(c.x + c.width) / w;
            float vTop = 1f - (float)c.y / h, vBottom = 1f - (float)(c.y + c.height) / h;
            uv[4 * i] = new Vector2(uLeft, vTop);
            uv[4 * i + 1] = new Vector2(uLeft, vBottom);
            uv[4 * i + 2] = new Vector2(uRight, vBottom);
            uv[4 * i + 3] = new Vector2(uRight, vTop);
            for (int k = 0; k < 4; k++)
                colors[4 * i + k] = Color.white;
            int b = 4 * i;
            int[] quad = { b, b + 3, b + 1, b + 3, b + 2, b + 1 };
            System.Array.Copy(quad, 0, triangles, 6 * i, 6);
            totalWidth += c.width;
            if (c.height > height)
                height = c.height;
        }
        totalWidth += spacing * (n - 1);
        Vector2 offset = AlignmentOffset(alignment, totalWidth, height);
        for (int i = 0; i < vertices.Length; i++)
            vertices[i] = new Vector3(vertices[i].x + offset.x, vertices[i].y + offset.y, 0f);
    }

    public static Vector2 AlignmentOffset(int alignment, float width, float height)
    {
        if (alignment < 0 || alignment > 8)
            return new Vector2(0f, 0f);
        float[] dx = { 0f, -width / 2f, -width };
        float[] dy = { -height, -height / 2f, 0f };
        return new Vector2(dx[alignment % 3], dy[alignment / 3]);
    }
}
