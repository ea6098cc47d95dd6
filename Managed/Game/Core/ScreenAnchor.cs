using VexilEngine;

// Keeps a UI object at one of nine anchor points of the real screen (0 top-left to 8 bottom-right, row by row) while
// the UI is laid out in the 960 x 640 reference layout.
public class ScreenAnchor : MonoBehaviour
{
    public bool dirty;
    public int anchor;
    public int lastWidth = -1;
    public int lastHeight = -1;

    public static double PixelScale;
    public static readonly Vector2[] AnchorOffsets = {
        new Vector2(480f, -320f), new Vector2(0f, -320f), new Vector2(-480f, -320f),
        new Vector2(480f, 0f),    new Vector2(0f, 0f),    new Vector2(-480f, 0f),
        new Vector2(480f, 320f),  new Vector2(0f, 320f),  new Vector2(-480f, 320f) };

    protected void Update() { UpdateAnchor(); }

    public void UpdateAnchor()
    {
        int width = Screen.width, height = Screen.height;
        bool trigger;
        if (Application.isPlaying)
            trigger = width != lastWidth || height != lastHeight;
        else
        {
            trigger = dirty;
            dirty = false;
        }
        if (!trigger)
            return;
        lastWidth = width;
        lastHeight = height;
        PixelScale = PixelScaleFor(width, height);
        Vector3 current = transform.localPosition;
        Vector2 p = Placement(anchor, width, height, PixelScale);
        if (p.x != current.x || p.y != current.y)
            transform.localPosition = new Vector3(p.x, p.y, current.z);
    }

    // Reference units per screen pixel: max(960 / width, 640 / height).
    public static double PixelScaleFor(int width, int height)
    {
        double r = System.Math.Max((double)height / width, 2.0 / 3.0);
        return r / (2.0 / 3.0) * 640.0 / height;
    }

    // The anchor point's position from the screen's centre, in reference units.
    public static Vector2 Placement(int anchor, int width, int height, double scale)
    {
        if (anchor < 0 || anchor > 8)
            return new Vector2(0f, 0f);
        double[] xs = { -width / 2.0, 0.0, width / 2.0 };
        double[] ys = { height / 2.0, 0.0, -height / 2.0 };
        return new Vector2((float)(xs[anchor % 3] * scale), (float)(ys[anchor / 3] * scale));
    }

    public static Vector3 GetAnchorOffset(Vector3 v, int anchor)
    {
        Vector2 offset = AnchorOffsets[anchor];
        return new Vector3(offset.x, offset.y, v.z);
    }
}
