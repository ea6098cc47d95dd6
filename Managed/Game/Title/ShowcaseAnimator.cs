using VexilEngine;

// What the showcase animators share: the character's legacy animation, its clips' playing times and the attaching of
// an object to an anchor. Each animator finds its objects by name when it starts and plays the idle clip whenever
// none of its own clips plays.
public abstract class ShowcaseAnimator : MonoBehaviour
{
    public const string IdleClip = "idle";
    public const string PlayerHolderName = "PlayerHolder";
    public const string ShowcaseHolderName = "ShowcaseHolder";

    protected Animation anim;

    protected static EffectInstance Effects { get { return EffectInstance.GetInstance(); } }

    protected static GameObject FindObject(string name) { return GameObject.Find(name); }

    protected static Animation AnimationOf(GameObject character)
    {
        return character != null ? character.GetComponent<Animation>() : null;
    }

    protected bool Playing(string clip) { return anim != null && anim.IsPlaying(clip); }

    // The playing time of the clip's state in seconds (0 when there is no such state).
    protected float ClipTime(string clip)
    {
        AnimationState state = anim != null ? anim[clip] : null;
        return state != null ? state.time : 0f;
    }

    protected void PlayClip(string clip)
    {
        if (anim != null)
            anim.Play(clip);
    }

    protected bool AnyPlaying(string[] clips)
    {
        foreach (string clip in clips)
            if (Playing(clip))
                return true;
        return false;
    }

    protected static void Attach(GameObject child, GameObject anchor)
    {
        if (child != null && anchor != null)
            child.transform.parent = anchor.transform;
    }

    protected static void Attach(GameObject child, GameObject anchor, Vector3 position, Quaternion rotation)
    {
        if (child == null || anchor == null)
            return;
        child.transform.parent = anchor.transform;
        child.transform.localPosition = position;
        child.transform.localRotation = rotation;
    }

    protected static void Hide(GameObject target)
    {
        if (target != null)
            target.SetActive(false);
    }

    protected static Transform TransformOf(GameObject target) { return target != null ? target.transform : null; }
}
