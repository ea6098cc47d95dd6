// A page window on its own layer, closed through the layer close.
public class PagedLayerDialogParam : DialogParam
{
    public bool flag;
    public object[] pages;
    public int pageCount;
}
