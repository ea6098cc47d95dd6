using VexilEngine;

// Keeps a character on its loop clip, except while its break clip plays.
public class LoopShowcase : ShowcaseAnimator
{
    public const string CharacterName = "LoopChara";
    public const string LoopClip = "loop";
    public const string BreakClip = "break";

    public GameObject holder;
    public GameObject character;

    void Start()
    {
        holder = FindObject(PlayerHolderName);
        character = FindObject(CharacterName);
        anim = AnimationOf(character);
        PlayClip(LoopClip);
    }

    void Update()
    {
        if (!Playing(BreakClip))
            PlayClip(LoopClip);
    }
}
