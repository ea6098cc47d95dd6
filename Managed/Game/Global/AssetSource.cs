// Where an asset is loaded from.
public enum AssetSource
{
    None = -1,
    Resources = 0,
    Bundle = 1,
}
