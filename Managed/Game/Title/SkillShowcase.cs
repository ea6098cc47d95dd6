using VexilEngine;

// A character's two skills: sparks on the targets and trails on the holder at fixed times of the first, a ground
// effect late in the second.
public class SkillShowcase : ShowcaseAnimator
{
    public const string CharacterName = "SkillChara";
    public const string SkillK = "skill_k";
    public const string SkillL = "skill_l";
    public static readonly Vector3 GroundPosition = new Vector3(0f, 0f, -3f);

    public GameObject target1;
    public GameObject target2;
    public GameObject holder;
    public GameObject character;
    public byte trailA;
    public byte trailB;
    public int slotA = -1;
    public int slotB = -1;
    public byte burstA;
    public byte burstB;
    public byte groundPending;

    void Start()
    {
        holder = FindObject(ShowcaseHolderName);
        character = FindObject(CharacterName);
        anim = AnimationOf(character);
        PlayClip(IdleClip);
        trailA = 0;
        trailB = 0;
        burstA = 0;
        burstB = 0;
        groundPending = 0;
        slotA = -1;
        slotB = -1;
    }

    void Update()
    {
        bool k = Playing(SkillK);
        bool l = Playing(SkillL);
        if (k)
        {
            float time = ClipTime(SkillK);
            if (time >= 0.54f && burstA == 0)
            {
                burstA = 1;
                slotA = Effects.Spark.Play(TransformOf(target2));
            }
            if (slotA != -1 && time >= 1.04f)
                slotA = Effects.Spark.Stop(slotA);
            if (time >= 0.54f && trailA == 0)
            {
                trailA = 1;
                Effects.Trail.Play(TransformOf(holder), false);
            }
            if (time >= 1.58f && burstB == 0)
            {
                burstB = 1;
                slotB = Effects.Spark.Play(TransformOf(target1));
            }
            if (slotB != -1 && time >= 1.71f)
                slotB = Effects.Spark.Stop(slotB);
            if (time >= 1.58f && trailB == 0)
            {
                trailB = 1;
                Effects.Trail.Play(TransformOf(holder), true);
            }
        }
        if (l && groundPending != 0 && ClipTime(SkillL) >= 1.2f)
        {
            Effects.Ground.Play(GroundPosition);
            groundPending = 0;
        }
        if (!k && !l)
            PlayClip(IdleClip);
    }
}
