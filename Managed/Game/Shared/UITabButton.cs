using VexilEngine;

// A tab: its click hides the other pages and shows its own before the click event.
public class UITabButton : UIButton
{
    public GameObject OwnPage;
    public GameObject[] OtherPages;

    public override void OnClick()
    {
        if (!Enabled)
            return;
        if (OtherPages != null)
            foreach (GameObject page in OtherPages)
                if (page != null)
                    page.SetActive(false);
        if (OwnPage != null)
            OwnPage.SetActive(true);
        base.OnClick();
    }
}
