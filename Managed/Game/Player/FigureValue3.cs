// Three body-shape values of a player figure.
public class FigureValue3
{
    public int X;
    public int Y;
    public int Z;

    public FigureValue3() { }

    public FigureValue3(int x, int y, int z)
    {
        X = x;
        Y = y;
        Z = z;
    }
}
