// One icon that a screen asked the item icon manager for.
public class IconRequest
{
    public AssetHandle handle;
    public int urgent;
    public bool releaseRequested;
    public int itemKind;
    public long itemId;
    public ushort category;
    public ushort subcategory;
}
