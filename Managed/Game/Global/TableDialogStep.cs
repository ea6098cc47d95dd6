// A dialog of a table of seven columns.
public class TableDialogStep : DialogStepBase
{
    readonly object[][] columns;

    public TableDialogStep(object[] c1, object[] c2, object[] c3, object[] c4, object[] c5, object[] c6, object[] c7)
    {
        columns = new[] { c1, c2, c3, c4, c5, c6, c7 };
    }

    protected override DialogParam BuildParam()
    {
        return new TableDialogParam { column1 = columns[0], column2 = columns[1], column3 = columns[2],
                                      column4 = columns[3], column5 = columns[4], column6 = columns[5],
                                      column7 = columns[6] };
    }
}
