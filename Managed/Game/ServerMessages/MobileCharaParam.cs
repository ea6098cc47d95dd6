// The request record of a character registration (AddMobileChara, AddQoChara): what character creation chose.
public class MobileCharaParam
{
    public string Name = "";
    public ColorIndexParam[] Colors = new ColorIndexParam[7];
    public ShapeValueParam[] Shapes = new ShapeValueParam[16];
    public byte Job;
    public byte Type;
    public byte Gender;
    public ushort ExtraShort;
    public byte ExtraByte;
    public ushort[] Settings = new ushort[16];

    public MobileCharaParam()
    {
        for (int i = 0; i < Colors.Length; ++i)
            Colors[i] = new ColorIndexParam();
        for (int i = 0; i < Shapes.Length; ++i)
            Shapes[i] = new ShapeValueParam();
    }
}

// One colour: three palette coordinates.
public class ColorIndexParam
{
    public ushort x;
    public ushort y;
    public ushort z;
}

// One body-shape entry.
public class ShapeValueParam
{
    public short x;
    public short y;
    public short z;
}
