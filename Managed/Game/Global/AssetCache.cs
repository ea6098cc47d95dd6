using VexilEngine;

// Caches loaded assets across scenes.
public class AssetCache : MonoBehaviour
{
}
