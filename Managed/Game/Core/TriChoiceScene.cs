using System.Collections.Generic;
using VexilEngine;

// Lets the player pick one of three presented options: the two not chosen leave, the chosen one and a character
// model made for it play their animations, then the result view shows; from there the player returns to the choice.
public class TriChoiceScene : SceneHelper
{
    public static readonly string[] ChoiceEvents = { "ChoiceA", "ChoiceB", "ChoiceC", "ChoiceSkip" };
    public static readonly string[] ReturnEvents = { "ResultBack", "ResultClose" };
    public const string OptionCell = "option";
    public const string PartnerCell = "partner";
    public const string WaitingClip = "wait";
    public const string LeavingClip = "leave";
    public const string PartnerLeavingClip = "partner_leave";
    public const string StageClip = "stage";
    public const string FirstPartnerClip = "partner_a";
    public const string SecondPartnerClip = "partner_b";
    public const string ChosenClip = "chosen";
    const int kChoiceState = 0, kResultState = 1;
    const int kIdleFrameLimit = 60;
    static readonly int[] kFirstMotions = { 10 };
    static readonly int[] kOtherMotions = { 5, 7, 9, 11, 13, 8, 10, 5, 14, 9, 10 };

    public StateMachine stateMachine = new StateMachine(kChoiceState, 1);
    public TriChoiceResultRefs resultRefs = new TriChoiceResultRefs();
    public TriChoiceSceneRefs sceneRefs = new TriChoiceSceneRefs();
    public GameObject chosen;
    public GameObject chosenPartner;
    public GameObject model;
    public int step;
    public bool firstOptionChosen = true;
    public bool animationSeen;
    public int idleFrames;

    protected override void OnSceneAwake()
    {
        stateMachine.AddState(EnterChoice, UpdateChoice, () => { }, ChoiceEvent);
        stateMachine.AddState(() => { }, () => { }, () => { }, ResultEvent);
    }

    protected override void OnSceneStart() { PlayEntryMotion(() => { }); }
    protected override void OnSceneUpdate() { stateMachine.Update(); }
    protected override void OnSceneEvent(string name, object sender) { stateMachine.SendEvent(name, sender); }
    protected void LateUpdate() { DispatchPendingEvents(); }

    GameObject Option(int i) { return sceneRefs.optionObjects != null && i < sceneRefs.optionObjects.Length ? sceneRefs.optionObjects[i] : null; }

    static void SetActive(GameObject go, bool active)
    {
        if (go != null)
            go.SetActive(active);
    }

    // Steps 1 and 2 both wait for a choice; a switch that ends before the set-up ran leaves the wait at 1.
    void EnterChoice()
    {
        SetActive(sceneRefs.choiceFrame, true);
        step = 0;
        if (sceneRefs.panel != null)
            SwitchPanel(new[] { sceneRefs.panel }, () => { if (step == 1) step = 2; }, false);
    }

    void UpdateChoice()
    {
        switch (step)
        {
        case 0: SetUpChoice(); break;
        case 3:
        case 4:
        case 5: Choose(step - 3); break;
        case 6: step = 14; break;
        case 7: WatchModel(); break;
        case 14: Finish(); break;
        }
    }

    void SetUpChoice()
    {
        for (int i = 0; i < 12; i++)
        {
            GameObject o = Option(i);
            if (o == null || o.animation == null)
                continue;
            var sequence = o.GetComponent<MotionSequence>();
            if (sequence != null)
                sequence.SetMotions(null);
            var motions = o.GetComponent<MotionAnimator>();
            if (motions != null)
                motions.StopAll();
            ObjectAnimation.PlayDefault(o);
        }
        for (int i = 0; i < 3; i++)
        {
            GameObject figure = Option(i), partner = Option(i + 3);
            if (figure != null)
            {
                figure.transform.localRotation = new Quaternion(0f, 0f, 0f, 0f);
                SetCell(figure, OptionCell);
            }
            if (partner != null)
            {
                ObjectAnimation.Play(partner, WaitingClip);
                partner.transform.localPosition = Vector3.zero;
                SetCell(partner, PartnerCell);
            }
        }
        if (sceneRefs.markerObjects != null)
        {
            foreach (GameObject marker in sceneRefs.markerObjects)
                SetActive(marker, false);
            if (sceneRefs.markerObjects.Length > 1)
                SetActive(sceneRefs.markerObjects[1], true);
        }
        SetActive(Option(11), true);
        if (sceneRefs.extraObjects != null)
            foreach (GameObject extra in sceneRefs.extraObjects)
                SetActive(extra, false);
        SetActive(sceneRefs.hintObject, false);
        idleFrames = 0;
        if (sceneRefs.fader != null)
            sceneRefs.fader.StartFadeIn();
        step = 1;
    }

    static void SetCell(GameObject go, string cell)
    {
        var sprite = go.GetComponent<AtlasSprite>();
        if (sprite != null)
            sprite.SetCellName(cell);
    }

    void Choose(int k)
    {
        firstOptionChosen = k == 0;
        chosen = Option(k);
        chosenPartner = Option(k + 3);
        for (int i = 0; i < 3; i++)
            if (i != k)
            {
                ObjectAnimation.Play(Option(i), LeavingClip);
                ObjectAnimation.Play(Option(i + 3), PartnerLeavingClip);
            }
        SetUpModel();
        step = 7;
    }

    void SetUpModel()
    {
        ObjectAnimation.Play(Option(6), StageClip);
        int[] motions = firstOptionChosen ? kFirstMotions : kOtherMotions;
        ObjectAnimation.Play(chosenPartner, firstOptionChosen ? FirstPartnerClip : SecondPartnerClip);
        GameObject template = Option(firstOptionChosen ? 7 : 8);
        if (template == null)
            return;
        model = (GameObject)Instantiate(template);
        model.SetActive(true);
        GameObject anchor = Option(11);
        if (anchor != null)
            model.transform.parent = anchor.transform.parent;
        if (chosen != null && chosen.transform.parent != null)
            model.transform.localPosition = chosen.transform.parent.localPosition;
        model.transform.localScale = new Vector3(1f, 1f, 1f);
        var sequence = model.GetComponent<MotionSequence>();
        if (sequence != null)
            sequence.SetMotions((int[])motions.Clone());
        ObjectAnimation.PlayDefault(model);
        ObjectAnimation.Play(chosen, ChosenClip);
    }

    void WatchModel()
    {
        if (model == null)
            return;
        if (ObjectAnimation.IsPlaying(model))
        {
            animationSeen = true;
            return;
        }
        idleFrames++;
        if (idleFrames > kIdleFrameLimit)
            step = 14;
    }

    void Finish()
    {
        if (sceneRefs.fader != null && !sceneRefs.fader.UpdateFadeIn())
            return;
        if (model != null)
            Destroy(model);
        model = null;
        SetActive(sceneRefs.choiceFrame, false);
        SetActive(sceneRefs.panel, false);
        if (sceneRefs.fader != null)
            SetActive(sceneRefs.fader.gameObject, false);
        SetActive(sceneRefs.hintObject, false);
        stateMachine.ChangeState(kResultState, 0);
        SetActive(sceneRefs.resultFrame, true);
        step = 17;
    }

    // A choice is taken while the choice waits for one; other names change nothing.
    void ChoiceEvent(string name, object sender)
    {
        int value = System.Array.IndexOf(ChoiceEvents, name);
        if (value < 0 || (step != 1 && step != 2))
            return;
        step = value < 3 ? 3 + value : 6;
    }

    void ResultEvent(string name, object sender)
    {
        if (System.Array.IndexOf(ReturnEvents, name) < 0)
            return;
        InvokeComponentHook(sender);
        if (resultRefs.resultFader != null)
            resultRefs.resultFader.StartFadeIn();
        SetActive(resultRefs.resultObjectA, true);
        SetActive(resultRefs.resultObjectB, true);
        stateMachine.ChangeState(kChoiceState, 0);
    }
}
