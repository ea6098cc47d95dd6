using VexilEngine;

// Sends the registered UI elements their touches; a layer mask chooses which UI layers take them.
public class TouchDispatcher : MonoBehaviour
{
    public int layerMask = -1;
    public int overrideMask;
    public bool overrideEnabled;

    public void SetOverrideMask(int mask, bool enabled)
    {
        overrideMask = mask;
        overrideEnabled = enabled;
    }
}
