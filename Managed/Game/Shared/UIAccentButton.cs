using VexilEngine;

// A button that can take the colour scheme of UIColorButton and reports its clicks on the scene's second channel.
public class UIAccentButton : UIButton
{
    public bool UseScheme;
    public Color BaseColor = UIColorButton.SchemeBase;

    public override void OnRegistered()
    {
        base.OnRegistered();
        if (!UseScheme)
            return;
        NormalColor = BaseColor;
        SetColor(NormalColor);
        PressedColor = UIColorButton.SchemePressed;
        ClickColor = UIColorButton.SchemeClick;
    }

    public override void OnClick()
    {
        if (!Enabled)
            return;
        SetColor(ClickColor);
        Scene.PostSecondaryEvent(gameObject.name, gameObject, false);
    }
}
