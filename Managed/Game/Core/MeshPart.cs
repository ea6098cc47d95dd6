using VexilEngine;

// A UI part drawn as a textured mesh: a pixel rectangle of the material's main texture (rectX, rectY)-(rectX2, rectY2)
// mapped onto the part's own copy of a template mesh, with one vertex colour for the whole part. Every operation
// initializes the part first, so it can be used before its start message has run.
//
// The part keeps what it last computed (vertices, triangles, texture coordinates, colours) and writes it into its
// mesh copy on the object's mesh filter; without a filter it only keeps the arrays.
public class MeshPart : UIPart
{
    public const string CopySuffix = " (Part)";

    public Object templateMesh;
    // The part's own copy of the template, on its mesh filter.
    public Mesh partMesh;
    public int meshWrites;
    public bool rebuildRequested;
    public bool restoreTemplate;
    public int rectX;
    public int rectY;
    public int rectX2;
    public int rectY2;
    public float pixelScale = 2.0f;
    public Color color = Color.white;
    public Color appliedColor = Color.white;
    public bool initialized;

    // Texture size of the part's material; 0 until the material reports one.
    public int textureWidth;
    public int textureHeight;

    // What the part last wrote in place of its mesh: vertices, triangles, texture coordinates and vertex colours.
    public Vector3[] vertices = new Vector3[0];
    public int[] triangles = new int[0];
    public Vector2[] uv = new Vector2[0];
    public Color[] colors = new Color[0];
    public int vertexCount = 4;
    public int colorWrites;

    public override Color GetColor() { return color; }
    public override void SetColor(Color c)
    {
        Init();
        SetMeshColor(c);
    }

    protected void Start() { Init(); }
    protected void Update() { OnUpdate(); }

    public virtual void OnUpdate()
    {
        if (!Application.isPlaying)
        {
            rebuildRequested = false;
            restoreTemplate = false;
            return;
        }
        if (color != appliedColor)
            ((IUIElement)this).SetColor(color);
    }

    public virtual void ApplyMesh()
    {
        ApplyRect();
        SetMeshColor(color);
    }

    // Copies the template (or the filter's mesh when there is no template) onto the mesh filter as the part's mesh.
    void TakeMeshCopy()
    {
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter == null)
            return;
        Mesh source = templateMesh as Mesh;
        if (source == null)
            source = filter.sharedMesh;
        if (source == null)
            return;
        Mesh copy = Instantiate(source) as Mesh;
        if (copy == null)
            return;
        copy.name = source.name + CopySuffix;
        filter.sharedMesh = copy;
        partMesh = copy;
        if (copy.vertexCount > 0)
            vertexCount = copy.vertexCount;
    }

    // The size of the renderer's main texture, when it has one. The renderer is looked up again only once the one
    // found last is gone.
    protected void ReadTextureSize()
    {
        // The shared material's main texture, in one engine call; the last size stays when there is none.
        int width = 0, height = 0;
        Renderer r = textureRenderer;
        int found = (object)r != null ? Renderer.Internal_GetMainTextureSize(r, out width, out height) : -1;
        if (found < 0)
        {
            r = GetComponent<Renderer>();
            textureRenderer = r;
            if (r == null)
                return;
            found = Renderer.Internal_GetMainTextureSize(r, out width, out height);
        }
        if (found <= 0)
            return;
        textureWidth = width;
        textureHeight = height;
    }

    Renderer textureRenderer;

    // What the part last wrote into its mesh copy (and that mesh's vertex count), so that arrays the part has not
    // replaced since are not written again.
    Mesh writtenMesh;
    int writtenVertexCount;
    Vector3[] writtenVertices;
    int[] writtenTriangles;
    Vector2[] writtenUv;
    Color[] writtenColors;

    void ForgetWrittenArrays()
    {
        writtenVertices = null;
        writtenTriangles = null;
        writtenUv = null;
        writtenColors = null;
    }

    // Writes the vertices, triangles and texture coordinates last computed into the part's mesh. A new vertex count
    // clears the mesh first; arrays that do not fit the vertices are left out, and so are arrays already written.
    // The bounds follow the vertices.
    protected void WriteGeometry()
    {
        Mesh mesh = partMesh;
        if (mesh == null)
            return;
        bool boundsStale = false;
        if ((object)mesh != (object)writtenMesh)
        {
            writtenMesh = mesh;
            writtenVertexCount = mesh.vertexCount;
            ForgetWrittenArrays();
            boundsStale = true;
        }
        if (vertices.Length > 0)
        {
            if (vertices.Length != writtenVertexCount)
            {
                mesh.Clear();
                ForgetWrittenArrays();
            }
            if ((object)vertices != (object)writtenVertices)
            {
                mesh.vertices = vertices;
                writtenVertices = vertices;
                writtenVertexCount = vertices.Length;
                boundsStale = true;
            }
            if (triangles.Length > 0 && (object)triangles != (object)writtenTriangles)
            {
                mesh.triangles = triangles;
                writtenTriangles = triangles;
            }
        }
        if (uv.Length > 0 && uv.Length == writtenVertexCount && (object)uv != (object)writtenUv)
        {
            mesh.uv = uv;
            writtenUv = uv;
        }
        if (colors.Length > 0 && colors.Length == writtenVertexCount && (object)colors != (object)writtenColors)
        {
            mesh.colors = colors;
            writtenColors = colors;
        }
        if (boundsStale)
            mesh.RecalculateBounds();
        meshWrites++;
    }

    void WriteColors()
    {
        if (partMesh != null && colors.Length == partMesh.vertexCount)
        {
            partMesh.colors = colors;
            if ((object)partMesh == (object)writtenMesh)
                writtenColors = colors;
        }
    }

    public virtual void ApplyRect()
    {
        if (textureWidth <= 0 || textureHeight <= 0)
            return;
        if (rectX == 0 && rectY == 0 && rectX2 == 0 && rectY2 == 0)
        {
            rectX2 = textureWidth;
            rectY2 = textureHeight;
        }
        uv = MathExt.QuadUV(rectX, rectY, rectX2, rectY2, textureWidth, textureHeight);
    }

    public virtual bool Init()
    {
        if (!Application.isPlaying)
            return false;
        if (initialized)
            return true;
        appliedColor = color;
        TakeMeshCopy();
        ReadTextureSize();
        ApplyMesh();
        WriteGeometry();
        initialized = true;
        return true;
    }

    public void Refresh()
    {
        if (!initialized)
            Init();
        ReadTextureSize();
        ApplyRect();
        WriteGeometry();
    }

    public void SetRect(int x, int y, int x2, int y2)
    {
        if (!initialized)
            Init();
        rectX = x;
        rectY = y;
        rectX2 = x2;
        rectY2 = y2;
        Refresh();
    }

    public void SetRectFrom(IntRect rect) { SetRect(rect.x, rect.y, rect.x2, rect.y2); }

    public void SetColors(Color[] values)
    {
        if (!initialized)
            Init();
        SetMeshColors(values);
    }

    // Every vertex gets the colour.
    public void SetMeshColor(Color c)
    {
        color = c;
        appliedColor = c;
        var array = new Color[vertexCount];
        for (int i = 0; i < array.Length; i++)
            array[i] = c;
        colors = array;
        colorWrites++;
        WriteColors();
    }

    // Vertex i gets values[i]; the part's colour is the first one. An empty array, or one shorter than the vertices,
    // is an index error.
    public void SetMeshColors(Color[] values)
    {
        color = values[0];
        appliedColor = values[0];
        var array = new Color[vertexCount];
        for (int i = 0; i < array.Length; i++)
            array[i] = values[i];
        colors = array;
        colorWrites++;
        WriteColors();
    }

    public void RequestRebuild() { rebuildRequested = true; }

    public void RebuildMesh(bool resize)
    {
        TakeMeshCopy();
        ApplyMesh();
        WriteGeometry();
        if (resize)
        {
            Vector3 scale = transform.localScale;
            transform.localScale = new Vector3((rectX2 - rectX) * pixelScale, (rectY2 - rectY) * pixelScale, scale.z);
        }
    }
}
