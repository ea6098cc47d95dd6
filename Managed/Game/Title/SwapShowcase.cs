using VexilEngine;

// A character swapping its weapon between back and hand at fixed clip times, with its trail and a flash.
public class SwapShowcase : ShowcaseAnimator
{
    public const string CharacterName = "SwapChara";
    public const string ClipA = "swap_a";
    public const string ClipB = "swap_b";
    public const string ClipC = "swap_c";
    public const string ClipD = "swap_d";
    public const string ClipE = "swap_e";
    public static readonly Color FlashColor = new Color(0.7f, 0.2f, 0.2f, 1f);
    static readonly string[] s_Clips = { ClipA, ClipB, ClipC, ClipD, ClipE };

    public GameObject weapon;
    public GameObject handAnchor;
    public GameObject thirdObject;
    public GameObject backAnchor;
    public GameObject effectTarget;
    public GameObject character;
    public WeaponTrail trail;
    public byte flashA;
    public byte flashB;
    public byte flashC;

    void Start()
    {
        character = FindObject(CharacterName);
        anim = AnimationOf(character);
        PlayClip(IdleClip);
        flashA = 0;
        flashB = 0;
        flashC = 0;
        trail = character != null ? character.GetComponentInChildren<WeaponTrail>() : null;
    }

    void ToHand() { Attach(weapon, handAnchor, Vector3.zero, Quaternion.Euler(0f, 0f, 0f)); }
    void ToBack() { Attach(weapon, backAnchor, Vector3.zero, Quaternion.Euler(0f, 0f, 0f)); }

    void Trail(bool on)
    {
        if (trail != null)
            trail.SetTrail(on);
    }

    void Flash() { Effects.Flash.PlayFlash(TransformOf(effectTarget), FlashColor); }

    // The draw at one time and the sheathing, with trail and a flash once per play, at a later one.
    void Swing(string clip, float draw, bool drawInclusive, float sheathe, bool sheatheInclusive, ref byte flashed)
    {
        if (!Playing(clip))
        {
            flashed = 0;
            return;
        }
        float time = ClipTime(clip);
        if (drawInclusive ? time >= draw : time > draw)
        {
            ToHand();
            Trail(true);
        }
        if (sheatheInclusive ? time >= sheathe : time > sheathe)
        {
            ToBack();
            Trail(false);
            if (flashed == 0)
            {
                flashed = 1;
                Flash();
            }
        }
    }

    void Update()
    {
        if (Playing(ClipA) && ClipTime(ClipA) > 1.4f)
            ToBack();
        if (Playing(ClipB))
        {
            float time = ClipTime(ClipB);
            if (time > 0.14f)
                ToHand();
            if (time > 0.72f)
                ToBack();
        }
        Swing(ClipC, 0.18f, true, 0.38f, true, ref flashA);
        Swing(ClipD, 0.08f, false, 0.38f, false, ref flashB);
        Swing(ClipE, 0.08f, false, 0.76f, false, ref flashC);
        if (!AnyPlaying(s_Clips))
            PlayClip(IdleClip);
    }
}
