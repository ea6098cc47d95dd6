using System;
using VexilEngine;

// One screen fade overlay: animates its mesh part's alpha between invisible and a target alpha, after an optional
// delay, with a texture and a completion callback. Fading out ends invisible and inactive; fading in ends shown at the
// target alpha.
public class FadeObject : MonoBehaviour
{
    public const double DefaultDuration = 0.3;

    public SwitchState direction = new SwitchState(true);
    public Action onFinished;
    public double duration;
    public float targetAlpha;
    public bool finished = true;
    public double timer;
    public double delay;
    public int tag;
    public bool fitToScreen;
    public Texture texture;

    MeshPart part;

    MeshPart Part
    {
        get
        {
            if (part == null)
                part = GetComponent<MeshPart>();
            return part;
        }
    }

    public bool IsFinished() { return finished; }
    public int GetTag() { return tag; }
    public void SetTag(int value) { tag = value; }
    public void Deactivate() { gameObject.SetActive(false); }

    Color CurrentColor() { return Part != null ? Part.GetColor() : Color.clear; }

    void SetColor(Color c)
    {
        if (Part != null)
            Part.SetColor(c);
    }

    // Fades out: from the colour, fully shown, to invisible; then deactivates.
    public void StartFade(Color c, double seconds, double wait, Texture tex, Action callback)
    {
        Begin(c, c.a, true, seconds, wait, tex, callback);
    }

    // Fades in: from invisible in (r, g, b) to alpha a; stays shown.
    public void StartFadeRgba(float r, float g, float b, float a, double seconds, double wait, Texture tex,
                              Action callback)
    {
        Begin(new Color(r, g, b, 0f), a, false, seconds, wait, tex, callback);
    }

    void Begin(Color start, float alpha, bool fadeOut, double seconds, double wait, Texture tex, Action callback)
    {
        SetColor(start);
        targetAlpha = alpha;
        texture = tex;
        gameObject.SetActive(true);
        if (fadeOut)
            direction.TurnOn();
        else
            direction.TurnOff();
        duration = seconds > 0 ? seconds : DefaultDuration;
        finished = false;
        timer = fadeOut ? duration : 0.0;
        delay = wait;
        onFinished = callback;
    }

    public void ShowSolid(Color c, Texture tex)
    {
        SetColor(c);
        texture = tex;
        finished = true;
        gameObject.SetActive(true);
    }

    public void HideNow()
    {
        SetColor(new Color(0f, 0f, 0f, 0f));
        texture = null;
        finished = true;
        gameObject.SetActive(false);
    }

    protected void Update() { Advance(Time.deltaTime); }

    public void Advance(float dt)
    {
        direction.Update();
        if (finished)
            return;
        delay -= dt;
        if (delay > 0)
            return;
        Color c = CurrentColor();
        if (direction.IsOn)
        {
            timer -= dt;
            double ratio = Math.Max(timer / duration, 0.0);
            SetColor(new Color(c.r, c.g, c.b, (float)(ratio * targetAlpha)));
            if (timer <= 0)
            {
                finished = true;
                gameObject.SetActive(false);
                if (onFinished != null)
                    onFinished();
            }
        }
        else
        {
            timer += dt;
            double ratio = Math.Min(timer / duration, 1.0);
            SetColor(new Color(c.r, c.g, c.b, (float)(ratio * targetAlpha)));
            if (timer >= duration)
            {
                finished = true;
                if (onFinished != null)
                    onFinished();
            }
        }
    }
}
