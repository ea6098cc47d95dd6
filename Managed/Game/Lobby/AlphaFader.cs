using VexilEngine;

// Fades a UI part's alpha in and out.
public class AlphaFader : MonoBehaviour
{
    public UIPart target;
    public float alpha;

    public void StartFadeIn()
    {
        alpha = 0f;
        gameObject.SetActive(true);
        Apply();
    }

    // Advances by twice the frame time; true once the alpha has reached 1.
    public bool UpdateFadeIn()
    {
        alpha += 2f * Time.deltaTime;
        if (alpha > 1f)
            alpha = 1f;
        Apply();
        return alpha >= 1f;
    }

    void Apply()
    {
        if (target == null)
            return;
        Color c = target.GetColor();
        target.SetColor(new Color(c.r, c.g, c.b, alpha));
    }
}
