// A result window revealed step by step; flag A proceeds, flag B skips.
public class SequenceDialogParam : DialogParam
{
    public byte flagA;
    public byte flagB;
    public int partCount;
    public int currentValue;
}
