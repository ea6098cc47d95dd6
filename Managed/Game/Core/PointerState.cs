using VexilEngine;

// One frame of the single pointer the UI follows: went down, is down (also on the frame it went down), went up, and
// where (screen pixels; zero when nothing happened).
public class PointerState
{
    public bool began;
    public bool held;
    public bool ended;
    public Vector3 position;
}
