using VexilEngine;

// A button whose resting colour is its click colour and whose colour is copied onto up to two more UI elements.
public class UIMirrorButton : UIButton
{
    public MonoBehaviour MirrorA;
    public MonoBehaviour MirrorB;

    public override void OnRegistered()
    {
        base.OnRegistered();
        NormalColor = ClickColor;
        SetColor(NormalColor);
    }

    public override void SetColor(Color color)
    {
        base.SetColor(color);
        Mirror(MirrorA, color);
        Mirror(MirrorB, color);
    }

    static void Mirror(MonoBehaviour target, Color color)
    {
        var element = target as IUIElement;
        if (target != null && element != null)
            element.SetColor(color);
    }
}
