using VexilEngine;

// The popup panel on the UI root.
public class PopupPanel : MonoBehaviour
{
    // Offers a UI event to the panel: true when it took it.
    public virtual bool HandleEvent(string name, object sender) { return false; }
}
