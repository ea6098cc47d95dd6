using System;
using VexilEngine;

// The dialog kinds of step: in the first update they build their dialog's parameter and open it; the step completes
// in the first update after the dialog has closed (cue 3 on closing).
public abstract class DialogStepBase : SequenceStep
{
    static readonly Action SharedSecond = () => { };

    protected virtual int KindCode { get { return 1; } }

    protected abstract DialogParam BuildParam();

    protected virtual void BeforeOpen() { }

    protected virtual void OnDialogClosed() { }

    public override bool BlocksInput() { return true; }

    public override bool Update()
    {
        if (!started)
        {
            started = true;
            BeforeOpen();
            DialogParam param = BuildParam();
            param.contentKind = KindCode;
            param.overlayAlpha = 0.5f;
            param.onButton2 = SharedSecond;
            param.onClosed = Closed;
            DialogManager dialogs = Scene.Dialog;
            if (dialogs != null)
                dialogs.Open(param);
            else
                Closed();
        }
        return done;
    }

    void Closed()
    {
        if (GameRoot.Audio != null)
            GameRoot.Audio.PlaySeCue3();
        OnDialogClosed();
        done = true;
    }
}
