using VexilEngine;

// The touch area of a UI part: its own rectangle (shape 0), a rectangle of size × its scale around offset (1), or a
// circle of radius × its x scale around offset (2). Other shapes never hit.
public class UIPartArea
{
    public int shape;
    public Vector2 offset = new Vector2(0f, 0f);
    public Vector2 size = new Vector2(1f, 1f);
    public float radius = 1.0f;
}
