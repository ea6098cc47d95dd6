// Picks character colours from the palettes.
public class ColorPicker
{
    // A colour of a character: two palette coordinates and a blend value.
    public class Indexer
    {
        public int X;
        public int Y;
        public int Blend;

        public Indexer() { }

        public Indexer(int x, int y, int blend)
        {
            X = x;
            Y = y;
            Blend = blend;
        }
    }
}
