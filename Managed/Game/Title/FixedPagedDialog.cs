using VexilEngine;

// A paged text dialog with one fixed set of six pages that drives itself from the engine's messages; its first page
// tells the scene's object that the pages are showing.
public class FixedPagedDialog : MonoBehaviour
{
    public const string CaptionKey = "GUIDE_CAPTION";
    public static readonly string[] BodyKeys = {
        "GUIDE_BODY_1", "GUIDE_BODY_2", "GUIDE_BODY_3", "GUIDE_BODY_4", "GUIDE_BODY_5", "GUIDE_BODY_6",
    };
    public const string FirstPageMessage = "OnGuidePagesShown";

    public Object referenceA;
    public Object referenceB;
    public Object referenceC;
    public GameObject windowObject;
    public MessageBalloon window;
    public string[] captions = new string[6];
    public string[] bodies = new string[6];
    public bool opened = true;
    public int page;
    public bool firstPage;
    public int state;

    protected void Start()
    {
        string caption = ContentsDatabase.GetText(CaptionKey);
        for (int i = 0; i < 6; ++i)
        {
            captions[i] = caption;
            bodies[i] = ContentsDatabase.GetText(BodyKeys[i]);
        }
        page = 0;
        if (windowObject != null)
            window = windowObject.GetComponent<MessageBalloon>();
        firstPage = true;
        state = 0;
    }

    protected void Update() { Step(); }

    public void Step()
    {
        switch (state)
        {
        case 0:
            state = 5;
            ModePagedDialog.FadeIn(0.2, () => {
                state = 1;
                if (windowObject != null)
                    windowObject.SetActive(true);
            });
            break;
        case 1:
            if (window != null && page >= 0 && page < bodies.Length)
                window.SetText(captions[page], bodies[page], true);
            if (firstPage)
            {
                if (Scene.Current != null)
                    Scene.Current.SendMessage(FirstPageMessage, SendMessageOptions.DontRequireReceiver);
                firstPage = false;
            }
            state = 2;
            break;
        case 3:
            state = 5;
            ModePagedDialog.FadeOut(0.5, () => Destroy(gameObject));
            break;
        case 4:
            state = 5;
            ModePagedDialog.FadeIn(0.2, () => state = 5);
            break;
        }
    }

    public bool HasNextPage() { return page < bodies.Length - 1; }

    public void NextPage()
    {
        if (page < bodies.Length - 1)
            state = 1;
        page = page + 1;
    }

    public void Flash() { state = 4; }

    public GameObject GetWindowButton()
    {
        if (windowObject == null)
            return null;
        Transform child = windowObject.transform.Find(TitleNames.WindowButton);
        return child != null ? child.gameObject : null;
    }
}
