using VexilEngine;

// A horizontal gauge: a value between 0 and a maximum shown by cropping the textured strip on its object from the
// right (edge and right texture corners move together, so the texture is cut, not squeezed). The strip is the
// object's QuadPart, else its AtlasQuadSprite; changes are drawn by the next per-frame refresh. Touches do nothing.
public class UIMeter : UITouchable
{
    public QuadPart quadStrip;
    public AtlasQuadSprite meshStrip;
    public Vector2[] fullCorners = new Vector2[4];
    public float maximum = 100.0f;
    public bool initialized;
    public float fullRight;
    public float emptyRight;
    public float value;
    public float drawnValue;
    public int tag;
    // Strip rebuilds made so far.
    public int rebuilds;

    bool HasStrip { get { return quadStrip != null || meshStrip != null; } }

    public void Initialize(float max, float initialValue)
    {
        quadStrip = GetComponent<QuadPart>();
        meshStrip = GetComponent<AtlasQuadSprite>();
        if (!HasStrip)
            return;
        if (quadStrip != null)
        {
            fullRight = quadStrip.right;
            emptyRight = quadStrip.left;
            fullCorners = new[] { quadStrip.bottomLeft, quadStrip.bottomRight, quadStrip.topLeft, quadStrip.topRight };
        }
        else
        {
            fullRight = meshStrip.rectX2;
            emptyRight = meshStrip.rectX;
            fullCorners = new[] { meshStrip.bottomLeft, meshStrip.bottomRight, meshStrip.topLeft, meshStrip.topRight };
        }
        maximum = max;
        value = initialValue;
        drawnValue = initialValue;
        tag = 0;
        Refresh();
        initialized = true;
    }

    public void SetMaximum(float max) { maximum = max; }
    public float GetMaximum() { return maximum; }
    public void SetValue(float v) { value = v; }
    public float GetValue() { return value; }
    public float GetDrawnValue() { return drawnValue; }

    public void Add(float amount)
    {
        value += amount;
        if (value > maximum)
            value = maximum;
    }

    public void Subtract(float amount)
    {
        value -= amount;
        if (value < 0f)
            value = 0f;
    }

    public void Clear() { value = 0f; }
    public void Fill() { value = maximum; }
    public void SetTag(int t) { tag = t; }
    public int GetTag() { return tag; }

    public override void CancelTouch()
    {
        if (initialized)
            value = maximum;
    }

    protected void Update() { Refresh(); }

    public void Refresh()
    {
        if (!HasStrip || (value == drawnValue && initialized))
            return;
        drawnValue = value;
        float t = 1f - value / maximum;
        float right = t * emptyRight + (1f - t) * fullRight;
        float x1 = t * fullCorners[0].x + (1f - t) * fullCorners[1].x;
        float x3 = t * fullCorners[2].x + (1f - t) * fullCorners[3].x;
        if (quadStrip != null)
        {
            quadStrip.right = right;
            quadStrip.bottomRight = new Vector2(x1, quadStrip.bottomRight.y);
            quadStrip.topRight = new Vector2(x3, quadStrip.topRight.y);
            quadStrip.Refresh();
        }
        else
        {
            meshStrip.rectX2 = (int)System.Math.Round(right);
            meshStrip.bottomRight = new Vector2(x1, meshStrip.bottomRight.y);
            meshStrip.topRight = new Vector2(x3, meshStrip.topRight.y);
            meshStrip.Refresh();
        }
        rebuilds++;
    }
}
