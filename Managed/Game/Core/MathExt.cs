using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using VexilEngine;

// Stateless helpers: an unsigned range test, the generic clamp, deep copy, Unicode round trips, vector component
// replacement, and the fit of a reference layout to the screen.
public static class MathExt
{
    public static bool InRange(uint value, uint low, uint high) { return low <= value && value < high; }

    // Limits value to [min, max] by the type's own comparison: value against min first, then against max; returns
    // one of its arguments unchanged. Floats order NaN before every number.
    public static T Clamp<T>(T value, T min, T max) where T : IComparable<T>
    {
        if (value.CompareTo(min) < 0)
            return min;
        if (value.CompareTo(max) > 0)
            return max;
        return value;
    }

    public static object DeepCopy(object source)
    {
        using (var stream = new MemoryStream())
        {
            var formatter = new BinaryFormatter();
            formatter.Serialize(stream, source);
            stream.Position = 0;
            return formatter.Deserialize(stream);
        }
    }

    public static string RoundTripUtf8(string text)
    {
        byte[] utf16 = Encoding.Convert(Encoding.UTF8, Encoding.Unicode, Encoding.UTF8.GetBytes(text));
        return Encoding.Unicode.GetString(utf16);
    }

    public static string RoundTripUtf16(string text)
    {
        byte[] utf8 = Encoding.Convert(Encoding.Unicode, Encoding.UTF8, Encoding.Unicode.GetBytes(text));
        return Encoding.UTF8.GetString(utf8);
    }

    public static Vector2 Vec2(float x, float y) { return new Vector2(x, y); }
    public static Vector3 Vec3(float x, float y, float z) { return new Vector3(x, y, z); }
    public static Vector2 WithX(Vector2 v, float x) { return new Vector2(x, v.y); }
    public static Vector2 WithY(Vector2 v, float y) { return new Vector2(v.x, y); }
    public static Vector3 WithX(Vector3 v, float x) { return new Vector3(x, v.y, v.z); }
    public static Vector3 WithY(Vector3 v, float y) { return new Vector3(v.x, y, v.z); }
    public static Vector3 WithZ(Vector3 v, float z) { return new Vector3(v.x, v.y, z); }
    public static Vector3 WithXY(Vector3 v, float x, float y) { return new Vector3(x, y, v.z); }
    public static Vector3 WithXZ(Vector3 v, float x, float z) { return new Vector3(x, v.y, z); }
    public static Vector3 WithYZ(Vector3 v, float y, float z) { return new Vector3(v.x, y, z); }

    // Reference units per screen pixel at which the whole w x h reference layout fits on the screen.
    public static float GetFitScale(int w, int h) { return GetFitScale(w, h, Screen.width, Screen.height); }

    public static float GetFitScale(int w, int h, int screenWidth, int screenHeight)
    {
        float referenceRatio = (float)h / w;
        float screenRatio = (float)screenHeight / screenWidth;
        return referenceRatio < screenRatio ? (float)w / screenWidth : (float)h / screenHeight;
    }

    // The uniform scale that maps a w x h layout onto a camera two world units high, keeping its shape.
    public static float FitScreenScale(int w, int h, int screenWidth, int screenHeight)
    {
        float referenceRatio = (float)h / w;
        float screenRatio = (float)screenHeight / screenWidth;
        float m = Math.Max(referenceRatio, screenRatio);
        int effectiveHeight = (int)(h * ((double)m / referenceRatio));
        return (float)(2.0 / effectiveHeight);
    }

    public static void FitObjectToScreen(GameObject target, int w, int h)
    {
        if (Screen.width <= 0 || Screen.height <= 0)
            return;
        float s = FitScreenScale(w, h, Screen.width, Screen.height);
        Transform t = target.transform;
        Vector3 scale = t.localScale;
        if (scale.x != s || scale.y != s || scale.z != s)
            t.localScale = new Vector3(s, s, s);
    }

    // The texture coordinates of a quad showing the pixel rectangle (x, y)-(x2, y2) of a w x h texture (y downwards),
    // in vertex order bottom-left, bottom-right, top-left, top-right. Four zeros mean the whole texture.
    public static Vector2[] QuadUV(float x, float y, float x2, float y2, int w, int h)
    {
        if (x == 0f && y == 0f && x2 == 0f && y2 == 0f)
        {
            x2 = w;
            y2 = h;
        }
        float uLeft = x / w, uRight = x2 / w;
        float vBottom = 1f - y2 / h, vTop = 1f - y / h;
        // Written field by field: the rectangle of every UI part goes through here.
        var uv = new Vector2[4];
        uv[0].x = uLeft;
        uv[0].y = vBottom;
        uv[1].x = uRight;
        uv[1].y = vBottom;
        uv[2].x = uLeft;
        uv[2].y = vTop;
        uv[3].x = uRight;
        uv[3].y = vTop;
        return uv;
    }

    // Gives a quad mesh the texture coordinates of a pixel rectangle of the main texture of the component's shared
    // material (all zeros: the whole texture). False, and nothing changed, without a renderer, material, texture or
    // mesh.
    public static bool SetQuadUV(Component component, Mesh mesh, int x0, int y0, int x1, int y1)
    {
        Renderer renderer = component != null ? component.GetComponent<Renderer>() : null;
        Material material = renderer != null ? renderer.sharedMaterial : null;
        Texture texture = material != null ? material.mainTexture : null;
        if (texture == null || mesh == null)
            return false;
        mesh.uv = QuadUV(x0, y0, x1, y1, texture.width, texture.height);
        return true;
    }
}
