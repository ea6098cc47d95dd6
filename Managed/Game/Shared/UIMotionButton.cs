using VexilEngine;

// A button that also plays motion 0 of its object's motion animator when pressed and motion 1 when released. It has
// the fields, colours, pulse and click event of UIButton and differs in the hooks below.
public class UIMotionButton : UIButton
{
    public bool MotionPlaying;

    public override void OnRegistered()
    {
        base.OnRegistered();
        MotionPlaying = false;
    }

    public override void CancelTouch()
    {
        base.CancelTouch();
        if (HasNormalColor)
            MotionPlaying = false;
    }

    public override void OnTouchBegan(bool hit)
    {
        if (Enabled && hit)
            PlayMotion(0);
        base.OnTouchBegan(hit);
    }

    public override void OnTouchHeld(bool hit)
    {
        bool pulse = Enabled && PressFeedback && hit;
        base.OnTouchHeld(hit);
        if (pulse)
            MotionPlaying = true;
    }

    public override void OnTouchEnded(bool hit)
    {
        if (!Enabled)
            return;
        if (!hit)
            isPressed = false;
        if (isPressed)
            OnClick();
        if (PressFeedback || MotionPlaying)
        {
            PlayMotion(1);
            MotionPlaying = false;
        }
        if (!(PressFeedback && hit))
            SetColor(NormalColor);
        PressFeedback = false;
    }

    void PlayMotion(int entry)
    {
        var animator = GetComponent<MotionAnimator>();
        if (animator == null)
            return;
        animator.PlayOnly(entry);
        animator.ApplyBlend();
    }
}
