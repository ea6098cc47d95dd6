using System.Globalization;
using VexilEngine;

// A dialog content's page line: a centred text with its two arrows, and the page numbers.
public class UIPager : MonoBehaviour
{
    public const string PageSeparator = " / ";

    public TextMesh label;
    public TextMesh pageLabel;
    public GameObject leftArrow;
    public GameObject rightArrow;
    public int current;
    public int maximum;
    public string text = "";

    public void SetText(string value)
    {
        text = value ?? "";
        if (label != null)
            label.text = text;
        Refresh();
    }

    public void SetPage(int value, int max)
    {
        maximum = max;
        current = value < 0 ? 0 : (value > max ? max : value);
        Refresh();
    }

    public void SetPageText(int value, int max)
    {
        if (pageLabel != null)
            pageLabel.text = value.ToString(CultureInfo.InvariantCulture) + PageSeparator +
                             max.ToString(CultureInfo.InvariantCulture);
    }

    // The arrows show while there is a page before or after the current one.
    void Refresh()
    {
        if (leftArrow != null)
            leftArrow.SetActive(current > 0);
        if (rightArrow != null)
            rightArrow.SetActive(current < maximum);
    }
}
