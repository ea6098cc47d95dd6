// Assets loaded once at boot for the battles.
public class PreloadedAssets
{
}
