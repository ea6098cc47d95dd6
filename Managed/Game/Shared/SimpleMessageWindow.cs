using VexilEngine;

// A window with one text.
public class SimpleMessageWindow : MonoBehaviour
{
    public class Parts
    {
        public MeshPart background;
        public TextMesh text;
        public Vector3 backgroundScale;
        public Vector3 backgroundPosition;
        public Vector3 textPosition;
    }

    public Parts parts = new Parts();

    protected void Awake()
    {
        if (parts.background != null)
        {
            parts.backgroundScale = parts.background.transform.localScale;
            parts.backgroundPosition = parts.background.transform.localPosition;
        }
        parts.textPosition = TextLines.LocalPosition(parts.text);
    }

    public void SetText(string text) { TextLines.SetText(parts.text, text); }
}
