using VexilEngine;

// The parts of a message balloon and where they stood when the balloon woke.
public class BalloonLayout
{
    public MeshPart Background;
    public AtlasSprite Icon;
    public TextMesh TitleText;
    public TextMesh BodyText;
    public bool Animating;
    public Vector3 BaseScale;
    public Vector3 BackgroundPosition;
    public Vector3 TitlePosition;
    public Vector3 BodyPosition;
    public Vector3 IconPosition;

    public static readonly string[] IconCells = { "balloon1", "balloon2", "balloon3", "balloon4" };
}
