// A dialog of a table given as seven columns of equal length.
public class TableDialogParam : DialogParam
{
    public object[] column1;
    public object[] column2;
    public object[] column3;
    public object[] column4;
    public object[] column5;
    public object[] column6;
    public object[] column7;
}
