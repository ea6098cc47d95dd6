using VexilEngine;

// The value a window's chooser holds; a value notice's closed event carries it.
public class DialogValue : MonoBehaviour
{
    public int value;
}
