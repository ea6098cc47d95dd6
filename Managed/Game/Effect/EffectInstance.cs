// The game's single effect instance: the pooled effects that scenes start by role.
public class EffectInstance
{
    static EffectInstance s_Instance;

    public readonly EffectPool Aura = new EffectPool("Aura");
    public readonly EffectPool Burst = new EffectPool("Burst");
    public readonly EffectPool Spark = new EffectPool("Spark");
    public readonly EffectPool Trail = new EffectPool("Trail");
    public readonly EffectPool Ground = new EffectPool("Ground");
    public readonly EffectPool Charge = new EffectPool("Charge");
    public readonly EffectPool Finish = new EffectPool("Finish");
    public readonly EffectPool Sweep = new EffectPool("Sweep");
    public readonly EffectPool Flash = new EffectPool("Flash");

    public static EffectInstance GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new EffectInstance();
        return s_Instance;
    }

    // A fresh instance (every pool empty), as after a start of the game.
    public static void ResetInstance() { s_Instance = new EffectInstance(); }
}
