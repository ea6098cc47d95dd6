// The player's figure. Its build record says what a figure is made of.
public class PlayerFigure
{
    // The look of a figure to build: eleven shape groups, body type and gender, four optional part values, three part
    // numbers, the extra part, a scale and seven colours (fields the builders do not fill stay 0).
    public class BuildInfo
    {
        public FigureValue3[] Shapes = new FigureValue3[11];
        public int Value;
        public int BodyType;
        public int Gender;
        public int ZeroA;
        public int ZeroB;
        public bool[] OptionFlags = new bool[4];
        public int[] OptionNumbers = new int[4];
        public int PartNumber1;
        public int PartNumber2;
        public int PartNumber3;
        public bool HasExtraPart;
        public int ExtraPart;
        public int ZeroC;
        public int ZeroD;
        public float Scale;
        public ColorPicker.Indexer[] Colours = new ColorPicker.Indexer[7];
    }
}
