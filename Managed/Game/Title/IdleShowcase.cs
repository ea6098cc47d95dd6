using VexilEngine;

// A character that only idles; its holder is hidden.
public class IdleShowcase : ShowcaseAnimator
{
    public const string CharacterName = "IdleChara";

    public GameObject holder;
    public GameObject character;
    public int slotA = -1;
    public int slotB = -1;
    public int slotC = -1;

    void Start()
    {
        holder = FindObject(ShowcaseHolderName);
        character = FindObject(CharacterName);
        anim = AnimationOf(character);
        PlayClip(IdleClip);
        Hide(holder);
        slotA = -1;
        slotB = -1;
        slotC = -1;
    }
}
