using VexilEngine;

// Shows a character drawing and sheathing its weapon: the weapon moves between the back and the hand anchor at fixed
// clip times, the sheathing clips chain into their endings, and a pending burst effect starts and stops on a timer.
public class WeaponShowcase : ShowcaseAnimator
{
    public const string CharacterName = "WeaponChara";
    public const string DrawA = "draw_a";
    public const string DrawB = "draw_b";
    public const string DrawEnd = "draw_end";
    public const string SkillA = "skill_a";
    public const string SkillB = "skill_b";
    public const string SkillEnd = "skill_end";
    static readonly string[] s_Clips = { SkillA, SkillB, SkillEnd, DrawA, DrawB, DrawEnd };

    public GameObject objectA;
    public GameObject objectB;
    public GameObject objectC;
    public GameObject backAnchor;
    public GameObject weapon;
    public GameObject anchorE;
    public GameObject handAnchor;
    public GameObject anchorF;
    public GameObject anchorG;
    public GameObject effectTarget;
    public GameObject holder;
    public GameObject character;
    public Vector3 savedPosition;
    public Quaternion savedRotation;
    public float timer;
    public int effectSlot = -1;
    public byte effectPending;
    public byte effectRunning;

    void Start()
    {
        holder = FindObject(PlayerHolderName);
        character = FindObject(CharacterName);
        anim = AnimationOf(character);
        PlayClip(IdleClip);
        Attach(objectC, anchorE, new Vector3(0f, -0.14f, 0f), Quaternion.Euler(0f, 250f, 0f));
        Attach(objectA, anchorF, Vector3.zero, Quaternion.identity);
        Attach(objectB, anchorG, Vector3.zero, Quaternion.identity);
        Hide(objectB);
        if (weapon != null)
        {
            savedPosition = weapon.transform.localPosition;
            savedRotation = weapon.transform.localRotation;
        }
        effectSlot = -1;
        effectPending = 0;
        effectRunning = 0;
    }

    void Update()
    {
        float delta = Time.deltaTime;
        if (Playing(DrawA) && ClipTime(DrawA) > 0.16f)
            Attach(weapon, handAnchor);
        if (Playing(DrawB))
        {
            timer += delta;
            if (timer > 0.6f)
            {
                PlayClip(DrawEnd);
                Attach(weapon, backAnchor, savedPosition, savedRotation);
                Hide(objectB);
            }
        }
        if (Playing(SkillA) && ClipTime(SkillA) > 0.1f)
            Attach(weapon, handAnchor);
        if (Playing(SkillB))
        {
            timer += delta;
            if (timer > 0.6f)
            {
                Effects.Aura.Play(TransformOf(effectTarget));
                PlayClip(SkillEnd);
                Attach(weapon, backAnchor, savedPosition, savedRotation);
                Hide(objectB);
            }
        }
        if (effectPending != 0)
        {
            timer += delta;
            if (timer > 1.5f)
            {
                effectSlot = Effects.Burst.Play(TransformOf(holder));
                effectPending = 0;
                effectRunning = 1;
            }
        }
        if (effectRunning != 0)
        {
            timer += delta;
            if (timer > 3.5f)
            {
                Effects.Burst.Stop(effectSlot);
                effectRunning = 0;
            }
        }
        if (!AnyPlaying(s_Clips))
            PlayClip(IdleClip);
    }
}
