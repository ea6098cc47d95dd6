using VexilEngine;

// The modal dialog layer on the UI root: one system dialog at a time.
public class DialogManager : MonoBehaviour
{
    public bool isShowing;
    public object openParameter;

    public bool OpenSystemDialog(object parameter)
    {
        if (isShowing)
            return false;
        openParameter = parameter;
        isShowing = true;
        return true;
    }

    public bool CloseSystemDialog()
    {
        if (!isShowing)
            return false;
        isShowing = false;
        openParameter = null;
        return true;
    }

    // Offers a UI event to the open dialog: true when it took it.
    public virtual bool HandleEvent(string name, object sender) { return false; }
}
