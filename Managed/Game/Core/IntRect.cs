// An integer rectangle given by two corners (x, y) and (x2, y2), in pixels.
public struct IntRect
{
    public int x;
    public int y;
    public int x2;
    public int y2;

    public IntRect(int x, int y, int x2, int y2)
    {
        this.x = x;
        this.y = y;
        this.x2 = x2;
        this.y2 = y2;
    }

    public void Set(int x, int y, int x2, int y2)
    {
        this.x = x;
        this.y = y;
        this.x2 = x2;
        this.y2 = y2;
    }
}
