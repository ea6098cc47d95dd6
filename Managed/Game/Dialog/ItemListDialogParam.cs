// A detailed item window whose item buttons report their index.
public class ItemListDialogParam : DialogParam
{
    public long[] itemKeys;
}
