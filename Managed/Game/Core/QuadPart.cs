using VexilEngine;

// One textured quad with freely placed corners, a float pixel rectangle (all zeros: the whole texture) and one colour.
public class QuadPart : UIPart
{
    public Object templateMesh;
    public bool rebuildRequested;
    public bool restoreTemplate;
    public float left;
    public float top;
    public float right;
    public float bottom;
    public Color color = Color.white;
    public Vector2 topLeft = new Vector2(-0.5f, 0.5f);
    public Vector2 topRight = new Vector2(0.5f, 0.5f);
    public Vector2 bottomLeft = new Vector2(-0.5f, -0.5f);
    public Vector2 bottomRight = new Vector2(0.5f, -0.5f);

    // Texture size of the material (0: none) and what the part last wrote in place of its mesh.
    public int textureWidth;
    public int textureHeight;
    public Vector3[] vertices = new Vector3[0];
    public Vector2[] uv = new Vector2[0];
    public Color[] colors = new Color[0];

    public override Color GetColor() { return color; }
    public override void SetColor(Color c) { SetMeshColor(c); }

    protected void Start() { Init(); }
    protected void Update() { OnUpdate(); }

    public virtual void OnUpdate()
    {
        if (Application.isPlaying)
            return;
        rebuildRequested = false;
        restoreTemplate = false;
    }

    public virtual void Init()
    {
        if (Application.isPlaying)
            ApplyAll();
    }

    public virtual void BuildQuad()
    {
        vertices = AtlasQuadSprite.Corners(bottomLeft, bottomRight, topLeft, topRight);
        if (textureWidth <= 0 || textureHeight <= 0)
            return;
        if (left == 0f && top == 0f && right == 0f && bottom == 0f)
        {
            right = textureWidth;
            bottom = textureHeight;
        }
        uv = MathExt.QuadUV(left, top, right, bottom, textureWidth, textureHeight);
    }

    public void Refresh() { BuildQuad(); }

    public void SetRect(float l, float t, float r, float b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
        Refresh();
    }

    public void SetRect(IntRect rect) { SetRect(rect.x, rect.y, rect.x2, rect.y2); }

    public void SetMeshColor(Color c)
    {
        color = c;
        var array = new Color[4];
        for (int i = 0; i < array.Length; i++)
            array[i] = c;
        colors = array;
    }

    public void ApplyAll()
    {
        BuildQuad();
        SetMeshColor(color);
    }
}
