// Base of the effect builders: a hold counter that keeps a finished effect alive while positive, and an active flag.
public class EffectBuilderBase
{
    public int holdCount;
    public bool active;

    public virtual void OnRelease() { }
    public virtual bool IsActive() { return active; }
    public virtual void Update() { }
    public virtual void Finish() { active = false; }

    public virtual void RequestFinish()
    {
        if (holdCount <= 0)
            Finish();
    }
}
