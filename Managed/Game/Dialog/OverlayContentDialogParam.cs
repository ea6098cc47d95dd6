using VexilEngine;

// A picture-page window turned page by page.
public class OverlayContentDialogParam : DialogParam
{
    public bool overlay;
    public Texture2D[] textures;
    public int[] pageIndices;
}
