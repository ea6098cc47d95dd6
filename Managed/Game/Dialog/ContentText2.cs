using VexilEngine;

// The two text parts of a dialog's content element (content kind 6).
public class ContentText2 : MonoBehaviour
{
    public TextMesh first;
    public TextMesh second;

    // Two texts replace the parts' texts, two scales multiply their character sizes; any other count (or null)
    // leaves that side as it is.
    public void Setup(string[] texts, float[] scales)
    {
        ContentTextParts.Apply(new[] { first, second }, texts, scales);
    }
}
