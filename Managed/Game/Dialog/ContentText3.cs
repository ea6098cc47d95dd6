using VexilEngine;

// The three text parts of a dialog's content element (content kind 7).
public class ContentText3 : MonoBehaviour
{
    public TextMesh first;
    public TextMesh second;
    public TextMesh third;

    // Three texts replace the parts' texts, three scales multiply their character sizes; any other count (or null)
    // leaves that side as it is.
    public void Setup(string[] texts, float[] scales)
    {
        ContentTextParts.Apply(new[] { first, second, third }, texts, scales);
    }
}
