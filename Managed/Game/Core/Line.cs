using System;
using VexilEngine;

// A flat ribbon through a list of 2D points: each point splits into two vertices, offset on either side in the
// point's own direction, and neighbouring points are joined by two triangles.
public class Line : MonoBehaviour
{
    [Serializable]
    public class Point
    {
        public float x;
        public float y;
        public Color color = Color.white;
        public float angle;
    }

    public struct SplitVertex
    {
        public Vector3 position;
        public Color color;
    }

    public Point[] points;
    public VexilEngine.Object material;
    public float width;
    public float depth;

    // The mesh the last build made.
    public Vector3[] vertices = new Vector3[0];
    public Vector2[] uv = new Vector2[0];
    public Color[] colors = new Color[0];
    public int[] triangles = new int[0];

    public void Rebuild() { Build(gameObject, points, width, depth); }

    public void Build(GameObject target, Point[] list, float w, float z)
    {
        if (list == null || list.Length < 2)
            return;
        BuildRibbon(list, w, z, out vertices, out uv, out colors, out triangles);
    }

    public void SetColor(Color c) { colors = FilledLike(colors, c); }

    public static Color[] FilledLike(Color[] current, Color c)
    {
        var array = new Color[current == null ? 0 : current.Length];
        for (int i = 0; i < array.Length; i++)
            array[i] = c;
        return array;
    }

    public static float LimitMagnitude(float value, float limit)
    {
        float l = Math.Abs(limit);
        return value < -l ? -l : value > l ? l : value;
    }

    public static void Split(Point p, float w, float z, out SplitVertex first, out SplitVertex second)
    {
        float half = w / 2f;
        float a1 = p.angle * 0.017453292f, a2 = (p.angle + 180f) * 0.017453292f;
        first.position = new Vector3(p.x + LimitMagnitude(w * Mathf.Cos(a1), half),
                                     p.y + LimitMagnitude(w * Mathf.Sin(a1), half), z);
        second.position = new Vector3(p.x + LimitMagnitude(w * Mathf.Cos(a2), half),
                                      p.y + LimitMagnitude(w * Mathf.Sin(a2), half), z);
        first.color = p.color;
        second.color = p.color;
    }

    // Vertex j + n·i is side i of point j; texture coordinates (j / (n − 1), i); triangles (i, n + i, i + 1) and
    // (n + i, n + i + 1, i + 1) per segment.
    public static void BuildRibbon(Point[] list, float w, float z, out Vector3[] vertices, out Vector2[] uv,
                                   out Color[] colors, out int[] triangles)
    {
        int n = list.Length;
        vertices = new Vector3[2 * n];
        uv = new Vector2[2 * n];
        colors = new Color[2 * n];
        for (int j = 0; j < n; j++)
        {
            SplitVertex a, b;
            Split(list[j], w, z, out a, out b);
            vertices[j] = a.position;
            vertices[n + j] = b.position;
            colors[j] = a.color;
            colors[n + j] = b.color;
            float u = (float)j / (n - 1);
            uv[j] = new Vector2(u, 0f);
            uv[n + j] = new Vector2(u, 1f);
        }
        triangles = new int[6 * (n - 1)];
        for (int i = 0; i < n - 1; i++)
        {
            int[] pair = { i, n + i, i + 1, n + i, n + i + 1, i + 1 };
            Array.Copy(pair, 0, triangles, 6 * i, 6);
        }
    }
}
