using VexilEngine;

// A message dialog with an optional picture (loaded before the sequence starts).
public class DialogStep : DialogStepBase
{
    readonly string[] texts;
    readonly int option;
    readonly string imageName;
    VexilEngine.Object[] loaded;

    public DialogStep(string[] texts, int option, string imageName)
    {
        this.texts = texts;
        this.option = option;
        this.imageName = imageName;
    }

    public override string[] GetResourceNames() { return imageName != null ? new[] { imageName } : null; }
    public override void SetLoadedResources(VexilEngine.Object[] textures) { loaded = textures; }

    protected override DialogParam BuildParam()
    {
        Texture2D image = loaded != null && loaded.Length > 0 ? loaded[0] as Texture2D : null;
        return new MessageDialogParam { texts = texts, image = image, option = option };
    }
}
