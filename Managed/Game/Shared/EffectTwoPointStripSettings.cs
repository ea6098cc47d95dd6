using VexilEngine;

// The look of a two-point strip.
public class EffectTwoPointStripSettings
{
    public int count;
    public int value = 1;
    public Color startColor = new Color(0f, 0f, 0f, 0f);
    public Color endColor = new Color(0f, 0f, 0f, 0f);
}
