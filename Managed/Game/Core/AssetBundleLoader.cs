using VexilEngine;

// Downloads and loads asset bundles.
public class AssetBundleLoader : MonoBehaviour
{
}
