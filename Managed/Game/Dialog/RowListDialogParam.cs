// A message dialog with one text row laid out in a list.
public class RowListDialogParam : DialogParam
{
    public string rowText;
}
