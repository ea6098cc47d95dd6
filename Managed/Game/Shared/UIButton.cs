using System;
using VexilEngine;

// The colour-changing button of the 2D UI: its target part shows the resting, pressed (pulsing while held), click and
// disabled colours; a release over the pressed button posts a click event named after the button's object. Button
// classes with more behaviour derive from it and override single hooks.
public class UIButton : UIPressable
{
    public MeshPart Target;
    public Color PressedColor = new Color(1f, 1f, 1f, 1f);
    public Color ClickColor = new Color(1f, 1f, 1f, 1f);
    public Color DisabledColor = new Color(0.5f, 0.5f, 0.5f, 1f);
    public bool HasNormalColor;
    public Color NormalColor = new Color(0f, 0f, 0f, 0f);
    public bool PressFeedback = true;
    public double PulsePhase;
    public bool Enabled = true;

    const double kDegreesToRadians = 0.017453292;

    public override void CancelTouch()
    {
        isPressed = false;
        if (!HasNormalColor)
            return;
        PressFeedback = false;
        SetColor(NormalColor);
        PulsePhase = 0;
    }

    public override Color GetColor() { return Target != null ? ((IUIElement)Target).GetColor() : Color.white; }

    public override void SetColor(Color color)
    {
        if (Target != null)
            Target.SetColor(color);
    }

    public override void OnRegistered()
    {
        NormalColor = GetColor();
        HasNormalColor = true;
    }

    // Turning a button on shows its resting colour once that is known (else the colour it shows); turning it off
    // drops a press under way, so that a touch begun before cannot click after it comes back on.
    public void Enable()
    {
        if (Target == null)
            return;
        SetColor(HasNormalColor ? NormalColor : GetColor());
        Enabled = true;
    }

    public void Disable()
    {
        if (Target == null)
            return;
        PressFeedback = false;
        PulsePhase = 0;
        isPressed = false;
        Target.SetColor(DisabledColor);
        Enabled = false;
    }

    public bool IsEnabled() { return Enabled; }

    // The look of a click, kept on the target (the title's remembered selected button).
    public void ApplyClickColor() { SetColor(ClickColor); }

    public void SetNormalColor(Color color) { NormalColor = color; }

    protected void OnApplicationPause(bool paused) { OnApplicationStateChange(paused); }

    public void OnApplicationStateChange(bool flag)
    {
        if (!flag || !Enabled)
            return;
        PressFeedback = false;
        SetColor(NormalColor);
    }

    public override void OnTouchBegan(bool hit)
    {
        if (!Enabled)
        {
            if (hit && GameRoot.Audio != null)
                GameRoot.Audio.PlaySeCue4();
            return;
        }
        isPressed = hit;
        PressFeedback = hit;
        if (hit)
        {
            SetColor(PressedColor);
            PulsePhase = 1.0;
        }
        else
        {
            SetColor(NormalColor);
            PulsePhase = 0;
        }
    }

    public override void OnTouchHeld(bool hit)
    {
        if (!Enabled)
            return;
        if (!hit)
            isPressed = false;
        if (!PressFeedback)
            return;
        if (!hit)
        {
            SetColor(NormalColor);
            PressFeedback = false;
            return;
        }
        Color color = Blend(NormalColor, PressedColor, PulseWeight(PulsePhase));
        PulsePhase += Scene.FrameStep;
        SetColor(color);
    }

    public override void OnTouchEnded(bool hit)
    {
        if (!Enabled)
            return;
        base.OnTouchEnded(hit);
        if (!PressFeedback || !hit)
            SetColor(NormalColor);
        PressFeedback = false;
    }

    public override void OnClick()
    {
        if (!Enabled)
            return;
        SetColor(ClickColor);
        Scene.PostEvent(gameObject.name, gameObject, false);
    }

    // 1 at phase 1 (full pressed colour), 0 at phase 2, repeating every 2; held at 1 while |sin| is 0.8 or more.
    public static float PulseWeight(double phase)
    {
        double w = Math.Abs(Math.Sin(phase * 90.0 * kDegreesToRadians) * 1.25);
        return (float)Math.Min(w, 1.0);
    }

    // Exactly a at weight 0 and b at weight 1.
    public static Color Blend(Color a, Color b, float t)
    {
        float s = 1f - t;
        return new Color(a.r * s + b.r * t, a.g * s + b.g * t, a.b * s + b.b * t, a.a * s + b.a * t);
    }
}
