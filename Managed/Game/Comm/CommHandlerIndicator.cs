using System;
using System.Collections;
using VexilEngine;

// The connecting indicator in its three kinds: the standard one every request shows (invisible in quiet mode),
// a labelled one and one placed at a given position. At most one kind is current; showing one closes the others.
public partial class CommHandler
{
    public void SetIndicatorPosition(float x, float y, float z) { IndicatorPosition = new Vector3(x, y, z); }
    public void ClearCurrentIndicator()
    {
        CurrentIndicator = null;
        currentKind = -1;
    }

    // The kind that is opening or up: -1 none, 0 connecting, 1 labelled, 2 placed.
    int currentKind = -1;

    public void ShowConnectingIndicator(int mode, Action continuation)
    {
        bool alreadyUp = currentKind == 0;
        if (currentKind == 1)
            HideLabelledIndicator(null);
        else if (currentKind == 2)
            HidePlacedIndicator(null);
        currentKind = 0;
        CurrentIndicator = ConnectingIndicator;
        ConnectingIndicatorShown = true;
        if (alreadyUp)
        {
            if (continuation != null)
                continuation();
        }
        else
        {
            if (ConnectingIndicator != null)
            {
                ConnectingIndicator.SetActive(true);
                ConnectingIndicator.transform.localScale = new Vector3(0, 0, 1);
                ConnectingIndicator.transform.localPosition = IndicatorPosition;
            }
            if (mode == 0 || mode == 2)
                SetIndicatorLook(IndicatorCellA, new Vector3(0, 0, 0));
            else if (mode == 1 || mode == 3)
                SetIndicatorLook(IndicatorCellB, new Vector3(-25, 0, 0));
            StartCoroutine(OpenIndicator(ConnectingIndicator, QuietIndicator, continuation));
        }
        if (QuietIndicator && ConnectingIndicator != null)
            ConnectingIndicator.SetActive(false);
    }

    void SetIndicatorLook(string cell, Vector3 markPosition)
    {
        IndicatorCell = cell;
        if (IndicatorMark != null)
            IndicatorMark.transform.localPosition = markPosition;
    }

    // The opening: the indicator's opening motion (entry 0), or the quiet wait; then the continuation.
    IEnumerator OpenIndicator(GameObject indicator, bool quiet, Action continuation)
    {
        if (quiet)
            yield return new WaitForSeconds(QuietWait);
        else
        {
            IEnumerator motion = PlayMotion(indicator, 0);
            while (motion.MoveNext())
                yield return motion.Current;
        }
        if (continuation != null)
            continuation();
    }

    // Plays one motion entry of the indicator alone and waits until it has finished; an indicator without motions
    // waits one frame.
    static IEnumerator PlayMotion(GameObject indicator, int entry)
    {
        MotionAnimator motion = indicator != null ? indicator.GetComponent<MotionAnimator>() : null;
        if (motion == null || motion.motions.Count <= entry)
        {
            yield return null;
            yield break;
        }
        motion.PlayOnly(entry);
        motion.ApplyBlend();
        while (!motion.IsFinished(entry))
            yield return null;
    }

    public void HideConnectingIndicator(Action continuation)
    {
        if (currentKind == 0)
        {
            currentKind = -1;
            CurrentIndicator = null;
        }
        StartCoroutine(CloseConnecting(QuietIndicator, continuation));
    }

    IEnumerator CloseConnecting(bool quiet, Action continuation)
    {
        if (quiet)
            yield return new WaitForSeconds(QuietWait);
        else
        {
            IEnumerator motion = PlayMotion(ConnectingIndicator, 1);
            while (motion.MoveNext())
                yield return motion.Current;
        }
        if (ConnectingIndicator != null)
            ConnectingIndicator.SetActive(false);
        QuietIndicator = false;
        ConnectingIndicatorShown = false;
        if (continuation != null)
            continuation();
    }

    public string LabelText1Value, LabelText2Value, LabelText3Value;
    public const string LabelPrefix2 = "";
    public const string LabelPrefix3 = "x";

    public void ShowLabelledIndicator(object value, string text, int number, Action continuation)
    {
        bool up = currentKind == 1;
        if (currentKind == 0)
            HideConnectingIndicator(null);
        else if (currentKind == 2)
            HidePlacedIndicator(null);
        currentKind = 1;
        CurrentIndicator = LabelledIndicator;
        LabelledIndicatorShown = true;
        LabelText1Value = value != null ? value.ToString() : "";
        LabelText2Value = LabelPrefix2 + text;
        LabelText3Value = LabelPrefix3 + number.ToString(System.Globalization.CultureInfo.InvariantCulture);
        if (up)
        {
            if (continuation != null)
                continuation();
            return;
        }
        if (LabelledIndicator != null)
        {
            LabelledIndicator.SetActive(true);
            LabelledIndicator.transform.localScale = new Vector3(0, 0, 1);
        }
        StartCoroutine(OpenIndicator(LabelledIndicator, false, continuation));
    }

    public void HideLabelledIndicator(Action continuation)
    {
        if (currentKind == 1)
        {
            currentKind = -1;
            CurrentIndicator = null;
        }
        StartCoroutine(CloseOther(LabelledIndicator, () => LabelledIndicatorShown = false, continuation));
    }

    public void ShowPlacedIndicator(float x, float y, Action continuation)
    {
        bool up = currentKind == 2;
        if (currentKind == 0)
            HideConnectingIndicator(null);
        else if (currentKind == 1)
            HideLabelledIndicator(null);
        currentKind = 2;
        CurrentIndicator = PlacedIndicator;
        PlacedIndicatorShown = true;
        if (PlacedIndicator != null)
        {
            float z = PlacedIndicator.transform.localPosition.z;
            PlacedIndicator.transform.localPosition = new Vector3(x, y, z);
        }
        if (up)
        {
            if (continuation != null)
                continuation();
            return;
        }
        if (PlacedIndicator != null)
        {
            PlacedIndicator.SetActive(true);
            PlacedIndicator.transform.localScale = new Vector3(0, 0, 1);
        }
        StartCoroutine(OpenIndicator(PlacedIndicator, false, continuation));
    }

    public void HidePlacedIndicator(Action continuation)
    {
        if (currentKind == 2)
        {
            currentKind = -1;
            CurrentIndicator = null;
        }
        StartCoroutine(CloseOther(PlacedIndicator, () => PlacedIndicatorShown = false, continuation));
    }

    IEnumerator CloseOther(GameObject indicator, Action clearFlag, Action continuation)
    {
        IEnumerator motion = PlayMotion(indicator, 1);
        while (motion.MoveNext())
            yield return motion.Current;
        if (indicator != null)
            indicator.SetActive(false);
        clearFlag();
        if (continuation != null)
            continuation();
    }

    // Closes every kind that is shown; the continuation goes to the first one closed.
    public void HideAllIndicators(Action continuation)
    {
        if (ConnectingIndicatorShown)
        {
            HideConnectingIndicator(continuation);
            continuation = null;
        }
        if (LabelledIndicatorShown)
        {
            HideLabelledIndicator(continuation);
            continuation = null;
        }
        if (PlacedIndicatorShown)
            HidePlacedIndicator(continuation);
    }
}
