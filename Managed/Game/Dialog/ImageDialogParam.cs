using System;
using VexilEngine;

// A dialog of pictures with texts (the tutorial's picture pages).
public class ImageDialogParam : DialogParam
{
    public Texture2D[] images;
    public string[] texts;
    public bool flag;
    public Action onThird;
}
