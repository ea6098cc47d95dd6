using VexilEngine;

// A button that needs two clicks: the first arms it (click colour, first-step event), the second confirms
// (second-step event); a release off the button disarms it.
public class UIConfirmButton : UIColorButton
{
    public const string FirstStepSuffix = "_Arm";
    public const string SecondStepSuffix = "_Confirm";

    public int ClickCount;

    public override void OnTouchBegan(bool hit)
    {
        if (Enabled)
            base.OnTouchBegan(hit);
    }

    public override void OnTouchEnded(bool hit)
    {
        base.OnTouchEnded(hit);
        if (hit)
            return;
        ClickCount = 0;
        SetColor(NormalColor);
    }

    public override void OnClick()
    {
        if (!Enabled)
            return;
        if (ClickCount == 0)
        {
            Scene.PostEvent(gameObject.name + FirstStepSuffix, gameObject, false);
            SetColor(ClickColor);
            ClickCount = 1;
        }
        else
        {
            SetColor(NormalColor);
            Scene.PostEvent(gameObject.name + SecondStepSuffix, gameObject, false);
            ClickCount = 0;
        }
    }
}
