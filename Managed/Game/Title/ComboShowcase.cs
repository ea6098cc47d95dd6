using VexilEngine;

// A chained combo: the opener leads into the follow-up, the charge into the opener again with a finishing effect,
// and a sweeping effect travels across the stage.
public class ComboShowcase : ShowcaseAnimator
{
    public const string CharacterName = "ComboChara";
    public const string ClipP = "combo_p";
    public const string ClipQ = "combo_q";
    public const string ClipR = "combo_r";
    public const string ClipS = "combo_s";
    public const float SweepStart = -5f;
    public const float SweepEnd = 5f;
    public const float SweepStep = 0.1f;
    static readonly string[] s_Clips = { ClipS, ClipP, ClipR, ClipQ };

    public GameObject target;
    public GameObject character;
    public float timer;
    public byte finishPending;
    public byte chargePending;
    public int sweepSlot = -1;
    public float sweepPosition = SweepStart;
    public int chargeSlot = -1;

    void Start()
    {
        character = FindObject(CharacterName);
        anim = AnimationOf(character);
        PlayClip(IdleClip);
        timer = 0f;
        finishPending = 0;
        chargePending = 0;
        sweepSlot = -1;
        sweepPosition = SweepStart;
        chargeSlot = -1;
    }

    void Update()
    {
        float delta = Time.deltaTime;
        if (Playing(ClipP))
        {
            timer += delta;
            if (timer >= 1.6f)
                PlayClip(ClipQ);
        }
        if (Playing(ClipR))
        {
            if (chargePending != 0)
            {
                chargeSlot = Effects.Charge.Play(TransformOf(target));
                chargePending = 0;
            }
            timer += delta;
            if (timer >= 5f)
            {
                PlayClip(ClipP);
                finishPending = 1;
                timer = 0f;
            }
        }
        if (!Playing(ClipS) && finishPending != 0)
        {
            if (chargeSlot != -1)
                Effects.Charge.Stop(chargeSlot);
            Effects.Finish.Play(TransformOf(target));
            finishPending = 0;
        }
        if (sweepSlot != -1)
        {
            Effects.Sweep.Move(sweepSlot, new Vector3(sweepPosition, 0f, -2f));
            sweepPosition += SweepStep;
            if (sweepPosition >= SweepEnd)
                sweepPosition = SweepStart;
        }
        if (!AnyPlaying(s_Clips))
            PlayClip(IdleClip);
    }
}
