using VexilEngine;

// A button that brings its own colour scheme: blue at rest, orange while pressed, light blue when clicked.
public class UIColorButton : UIButton
{
    public static readonly Color SchemeBase = new Color(0.09803922f, 0.6862745f, 0.8823529f, 1f);
    public static readonly Color SchemePressed = new Color(0.9529412f, 0.5960785f, 0.0f, 1f);
    public static readonly Color SchemeClick = new Color(0.2156863f, 0.8627451f, 1.0f, 1f);

    public Color BaseColor = SchemeBase;

    public override void OnRegistered()
    {
        base.OnRegistered();
        NormalColor = BaseColor;
        SetColor(NormalColor);
        PressedColor = SchemePressed;
        ClickColor = SchemeClick;
    }

    public void ApplyBaseColor() { SetColor(BaseColor); }
}
