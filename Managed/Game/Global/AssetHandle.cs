// A caller's ticket for one asset-cache entry: its position in the cache (-1 when empty) and whether the caller took
// the asset out through it.
public class AssetHandle
{
    public int index = -1;
    public bool taken;

    public bool IsEmpty() { return index == -1; }

    public void Clear()
    {
        index = -1;
        taken = false;
    }

    public void CopyFrom(AssetHandle other)
    {
        index = other.index;
        taken = other.taken;
    }

    public bool GetTaken() { return taken; }
    public void SetTaken(bool value) { taken = value; }
}
