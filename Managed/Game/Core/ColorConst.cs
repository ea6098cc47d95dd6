using VexilEngine;

// Fully transparent white and black.
public static class ColorConst
{
    public static readonly Color ClearWhite = new Color(1, 1, 1, 0);
    public static readonly Color ClearBlack = new Color(0, 0, 0, 0);
}
