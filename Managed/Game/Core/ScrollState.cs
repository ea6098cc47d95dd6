using VexilEngine;

// A list's scroll values: at the content's home position, now (−1 at the content's start to 1 at its end), and the
// content's size beyond the view.
public class ScrollState
{
    public Vector2 start;
    public Vector2 value;
    public Vector2 overflow;
}
