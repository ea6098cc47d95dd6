using System;
using VexilEngine;

// The title's paged text dialog: four page sets (modes) of the text table shown page by page in a text window, and
// three choice buttons that close it with a fade.
public class ModePagedDialog : MonoBehaviour
{
    public const string CaptionKey = "TERMS_CAPTION";
    public static readonly string[] BodyKeys = { "TERMS_BODY_1", "TERMS_BODY_2", "TERMS_BODY_3" };
    public const string BodyKeyRouteNew = "TERMS_ROUTE_NEW";
    public const string BodyKeyRouteLogin = "TERMS_ROUTE_LOGIN";
    public const string ButtonA = "ChoiceA";
    public const string ButtonB = "ChoiceB";
    public const string ButtonC = "ChoiceC";
    public const string NormalLook = "Normal";
    public const string ChosenLook = "Chosen";

    public VexilEngine.Object reference;
    public GameObject choiceView;
    public GameObject pageView;
    public GameObject windowObject;
    public MessageBalloon window;
    public string[] captions3 = new string[3];
    public string[] bodies3 = new string[3];
    public string[] bodies2 = new string[2];
    public string[] caption1 = new string[1];
    public string[] bodyModeA = new string[1];
    public string[] bodyModeB = new string[1];
    public bool opened = true;
    public int page;
    public bool firstPage;
    public bool closing;
    public int state;
    public int mode;

    // The fades; without a fade manager their completions run at once.
    public static Action<double, Action> FadeIn = (seconds, done) => {
        if (GameRoot.Fade == null)
            done();
        else
            GameRoot.Fade.StartFadeAt(0, Color.black, seconds, new Typedefine.timer(0), done, null);
    };
    public static Action<double, Action> FadeOut = (seconds, done) => {
        if (GameRoot.Fade == null)
            done();
        else
            GameRoot.Fade.StartFadeRgbaAt(0, 0, 0, 0, 1, seconds, new Typedefine.timer(0), done, null);
    };

    protected void Start()
    {
        string caption = ContentsDatabase.GetText(CaptionKey);
        for (int i = 0; i < 3; ++i)
        {
            captions3[i] = caption;
            bodies3[i] = ContentsDatabase.GetText(BodyKeys[i]);
        }
        bodies2[0] = bodies3[0];
        bodies2[1] = bodies3[1];
        caption1[0] = caption;
        bodyModeA[0] = ContentsDatabase.GetText(BodyKeyRouteLogin);
        bodyModeB[0] = ContentsDatabase.GetText(BodyKeyRouteNew);
        page = 0;
        TakeWindow();
    }

    void TakeWindow()
    {
        if (windowObject != null)
            window = windowObject.GetComponent<MessageBalloon>();
    }

    string[] Captions
    {
        get { return mode == 0 || mode == 1 ? captions3 : caption1; }
    }

    string[] Bodies
    {
        get {
            switch (mode)
            {
            case 0: return bodies3;
            case 1: return bodies2;
            case 2: return bodyModeA;
            case 3: return bodyModeB;
            default: return null;
            }
        }
    }

    protected void Update() { Step(); }

    // One step of the dialog's machine.
    public void Step()
    {
        switch (state)
        {
        case 0:
            state = 7;
            FadeIn(0.2, () => {
                state = 1;
                SetActive(windowObject, true);
            });
            break;
        case 1:
        {
            string[] captions = Captions;
            string[] bodies = Bodies;
            if (window != null && bodies != null && page >= 0 && page < bodies.Length)
                window.SetText(captions[Math.Min(page, captions.Length - 1)], bodies[page], true);
            firstPage = false;
            state = 2;
            break;
        }
        case 3:
        case 6:
            state = 7;
            break;
        case 4:
            closing = true;
            state = 7;
            FadeOut(0.5, () => Destroy(gameObject));
            break;
        case 5:
            state = 7;
            FadeIn(0.2, () => state = 7);
            break;
        }
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    public void Open(bool shortSet)
    {
        page = 0;
        firstPage = true;
        closing = false;
        mode = shortSet ? 1 : 0;
        state = 0;
        TakeWindow();
        SetActive(pageView, true);
        SetActive(choiceView, false);
        opened = true;
    }

    public void OpenSingle(bool variantA)
    {
        foreach (GameObject button in Buttons())
            SetActive(button, false);
        SetActive(pageView, true);
        SetActive(choiceView, false);
        mode = variantA ? 2 : 3;
        page = 0;
        firstPage = true;
        closing = false;
        state = 1;
        SetActive(windowObject, true);
        TakeWindow();
    }

    public void NextPage()
    {
        state = 1;
        page = page + 1;
    }

    public bool IsLastPage()
    {
        string[] bodies = Bodies;
        return bodies == null || page == bodies.Length - 1;
    }

    public void ShowChoices()
    {
        state = 3;
        SetActive(pageView, false);
        SetActive(choiceView, true);
    }

    public void ShowChoicesQuietly()
    {
        state = 6;
        SetActive(pageView, false);
        SetActive(choiceView, true);
    }

    public void ClearWindow()
    {
        if (window != null)
            window.ClearBody();
    }

    GameObject Child(GameObject parent, string name)
    {
        if (parent == null)
            return null;
        Transform child = parent.transform.Find(name);
        return child != null ? child.gameObject : null;
    }

    GameObject Button(string name) { return Child(choiceView, name); }

    public GameObject[] Buttons() { return new[] { Button(ButtonA), Button(ButtonB), Button(ButtonC) }; }

    public GameObject[] GetButtons() { return Buttons(); }

    public GameObject[] GetButtonsAB()
    {
        HideButtonC();
        return new[] { Button(ButtonA), Button(ButtonB) };
    }

    public void HideButtonC() { SetActive(Button(ButtonC), false); }

    void Choose(string chosen, bool hideOthers)
    {
        if (closing)
            return;
        if (hideOthers)
        {
            SetActive(Child(Button(ButtonA), NormalLook), false);
            SetActive(Child(Button(ButtonB), NormalLook), false);
        }
        SetActive(Child(Button(chosen), ChosenLook), true);
        state = 4;
    }

    public void ChooseA() { Choose(ButtonA, true); }
    public void ChooseB() { Choose(ButtonB, true); }
    public void ChooseC() { Choose(ButtonC, false); }

    public GameObject GetWindowButton() { return Child(windowObject, TitleNames.WindowButton); }

    public void Flash()
    {
        closing = false;
        state = 5;
    }

    public void SetState(int value) { state = value; }
}
