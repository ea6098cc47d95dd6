using System;
using VexilEngine;

// A dialog of pictures (loaded before the sequence starts) with texts.
public class ImageDialogStep : DialogStepBase
{
    readonly string[] resourceNames;
    readonly string[] texts;
    readonly bool flag;
    VexilEngine.Object[] loaded;

    // Each reference names one picture by its text key.
    public ImageDialogStep(string[] resourceNames, string[] texts, bool flag)
    {
        this.resourceNames = resourceNames;
        this.texts = texts;
        this.flag = flag;
    }

    protected override int KindCode { get { return 4; } }
    public override string[] GetResourceNames() { return resourceNames; }
    public override void SetLoadedResources(VexilEngine.Object[] textures) { loaded = textures; }

    protected override DialogParam BuildParam()
    {
        var images = new Texture2D[loaded != null ? loaded.Length : 0];
        for (int i = 0; i < images.Length; ++i)
            images[i] = loaded[i] as Texture2D;
        Action close = () => { if (Scene.Dialog != null) Scene.Dialog.Close(); };
        return new ImageDialogParam { images = images, texts = texts, flag = flag, onThird = close };
    }
}
