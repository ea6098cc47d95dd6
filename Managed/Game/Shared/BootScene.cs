using VexilEngine;

// The first level's scene: the start-up logo fades in over a second, holds a second while the game's scene services
// are created, fades out over a second, and then the title scene is loaded (remembered as the scene to return to).
public class BootScene : Scene
{
    public const string EndEvent = "BootEnd";
    const int kInit = 0, kFadeIn = 1, kHold = 2, kFadeOut = 3, kLeave = 4;
    const double kStepSeconds = 1.0;

    public MeshPart logoPanel;
    public StateRunner stateRunner;
    public Typedefine.timerSmooth stateTime;

    public BootScene()
    {
        stateTime = 0.0;
        stateRunner = new StateRunner(kInit);
    }

    protected override void OnSceneAwake() { }

    protected override void OnSceneStart()
    {
        stateRunner.AddState(UpdateInit, HandleEvent);
        stateRunner.AddState(UpdateFadeIn, HandleEvent);
        stateRunner.AddState(UpdateHold, HandleEvent);
        stateRunner.AddState(UpdateFadeOut, HandleEvent);
        stateRunner.AddState(UpdateLeave, HandleEvent);
        if (logoPanel != null)
            logoPanel.SetColor(ColorConst.ClearWhite);
    }

    // Events posted in one frame reach the states in the next.
    protected override void OnSceneUpdate()
    {
        DispatchPendingEvents();
        stateRunner.Update();
    }
    protected override void OnSceneEvent(string name, object sender) { stateRunner.SendEvent(name, sender); }

    void Next(int state)
    {
        stateRunner.ChangeState(state);
        stateTime = 0.0;
    }

    void Advance() { stateTime = Typedefine.timerSmooth.Advance(stateTime); }

    void ShowAlpha(double alpha)
    {
        if (logoPanel != null)
            logoPanel.SetColor(new Color(1f, 1f, 1f, (float)alpha));
    }

    void UpdateInit(bool entered)
    {
        if (entered && GameRoot.System != null)
            GameRoot.System.BootFlag = true;
        if (!(stateTime.value < 0.0))
            Next(kFadeIn);
        else
            Advance();
    }

    // The alpha is taken before the advance: each frame shows the time reached at the end of the one before.
    void UpdateFadeIn(bool entered)
    {
        double alpha = stateTime.value / kStepSeconds;
        if (!(stateTime.value < kStepSeconds))
        {
            alpha = 1.0;
            Next(kHold);
        }
        else
            Advance();
        ShowAlpha(alpha);
    }

    void UpdateHold(bool entered)
    {
        if (entered)
            GameRoot.EnsureSceneServices();
        if (!(stateTime.value < kStepSeconds))
            Next(kFadeOut);
        else
            Advance();
    }

    void UpdateFadeOut(bool entered)
    {
        double alpha = 1.0 - stateTime.value / kStepSeconds;
        if (!(stateTime.value < kStepSeconds))
        {
            alpha = 0.0;
            Next(kLeave);
        }
        else
            Advance();
        ShowAlpha(alpha);
    }

    void UpdateLeave(bool entered)
    {
        if (entered)
            PostEvent(EndEvent, null, false);
    }

    void HandleEvent(string name, object sender)
    {
        if (name == EndEvent)
            LoadScene(TitleScene, true);
    }
}
