using System;
using System.Collections.Generic;
using VexilEngine;

// The modal dialog layer on the UI root: one system dialog at a time, and the main dialog channel that Open and
// Close drive.
public class DialogManager : MonoBehaviour
{
    public bool isShowing;
    public object openParameter;

    // The main channel: idle when ready; the parameters of the dialog shown (kept after closing).
    public bool ready = true;
    public DialogParam currentParam;
    public bool shown;

    // Told once per parameter class the manager has no dialog for.
    public static Action<Type> UnknownKindReporter = type => Debug.LogError("no dialog for " + type.Name);
    static readonly HashSet<Type> s_Reported = new HashSet<Type>();

    static readonly Type[] s_Kinds = { typeof(NoticeDialogParam), typeof(QuestionDialogParam) };

    public static bool IsKnownKind(Type type) { return Array.IndexOf(s_Kinds, type) >= 0; }

    // Opens the main-channel dialog for param; ignored while a transition runs. Parameters of a class with no
    // dialog show nothing: the class is reported once and their close callback runs as if the dialog had closed.
    public void Open(DialogParam param)
    {
        if (!ready || param == null)
            return;
        Type type = param.GetType();
        if (!IsKnownKind(type))
        {
            lock (s_Reported)
            {
                if (s_Reported.Add(type) && UnknownKindReporter != null)
                    UnknownKindReporter(type);
            }
            if (param.onClosed != null)
                param.onClosed();
            return;
        }
        currentParam = param;
        shown = true;
        if (param.onOpened != null)
            param.onOpened();
    }

    // Closes the main-channel dialog: its close callback runs.
    public void Close()
    {
        if (!ready || !shown)
            return;
        shown = false;
        if (currentParam != null && currentParam.onClosed != null)
            currentParam.onClosed();
    }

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
