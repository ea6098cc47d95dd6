using VexilEngine;

// A data asset that keeps three assets referenced.
public class AssetRefHolder : ScriptableObject
{
    public Object first;
    public Object second;
    public Object third;
}
