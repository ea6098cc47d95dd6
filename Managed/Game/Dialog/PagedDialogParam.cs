// A dialog of pages turned by its page buttons.
public class PagedDialogParam : DialogParam
{
    public bool flag;
    public object[] pages;
    public int pageCount;
}
