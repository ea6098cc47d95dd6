using System.Collections;
using System.Collections.Generic;
using VexilEngine;

// Runs one step of an on-screen guide: its texts one by one in a queued balloon, advanced by taps (a tap within
// 0.2 s of the last advance is ignored), and pointer markers on targets or at positions that appear once their
// threshold of texts was shown. IsActive tells the game whether a step runs.
public class GuideMarkerSet : MonoBehaviour
{
    const float kTapLockSeconds = 0.2f;

    public QueuedMessageBalloon balloon;
    public GuideMarker markerTemplate;
    public GameObject messagePanel;
    public GameObject secondPanel;
    public Transform markersRoot;
    public List<GuideMarker> markers = new List<GuideMarker>();
    public GuideStep currentStep;
    public bool keepOpen;
    public bool ready;

    static bool s_Active;

    public static bool IsActive() { return s_Active; }

    public void Setup(GuideStep step)
    {
        s_Active = true;
        currentStep = step;
        bool hasMessages = step.messages != null && step.messages.Length > 0;
        SetMessagePanelActive(hasMessages);
        if (balloon != null)
            balloon.gameObject.SetActive(hasMessages);
        if (hasMessages)
        {
            if (balloon != null)
                balloon.SetMessages(step.messages, step.placement);
            if (step.markerThreshold > step.messages.Length || step.markerThreshold < 1)
                step.markerThreshold = 1;
        }
        else
            step.markerThreshold = 1;
        if (step.targets != null && step.targets.Length > 0)
        {
            foreach (GameObject target in step.targets)
                if (target != null)
                    AddMarker(target.transform.position, null, step);
        }
        else if (step.positions != null)
        {
            Vector3 uiScale = Scene.Current != null && Scene.Current.uiRoot != null
                ? Scene.Current.uiRoot.transform.localScale : new Vector3(1f, 1f, 1f);
            bool scaled = step.markerScales != null && step.markerScales.Length == step.positions.Length;
            for (int j = 0; j < step.positions.Length; j++)
            {
                Vector3 p = step.positions[j];
                var scaledPosition = new Vector3(p.x * uiScale.x, p.y * uiScale.y, p.z * uiScale.z);
                AddMarker(scaledPosition, scaled ? new[] { step.markerScales[j] } : null, step);
            }
        }
        keepOpen = step.keepOpen;
        ready = true;
    }

    void AddMarker(Vector3 position, Vector3[] scales, GuideStep step)
    {
        if (markerTemplate == null)
            return;
        var copy = (GameObject)Instantiate(markerTemplate.gameObject);
        var marker = copy.GetComponent<GuideMarker>();
        if (markersRoot != null)
        {
            Vector3 anchor = ScreenAnchor.GetAnchorOffset(markersRoot.localPosition, Anchor(step.anchorKind));
            markersRoot.localPosition = anchor;
            copy.transform.parent = markersRoot;
        }
        copy.transform.localScale = new Vector3(1f, 1f, 1f);
        marker.Setup(position, step.markerMode, step.markerFlipped, step.markerThreshold, scales, step.anchorKind);
        markers.Add(marker);
    }

    static int Anchor(int kind) { return kind >= 0 && kind <= 8 ? kind : 4; }

    public void Advance()
    {
        if (!ready)
            return;
        if (balloon != null)
            balloon.ShowNext();
        int shown = balloon != null ? balloon.GetShownCount() : 0;
        foreach (GuideMarker marker in markers)
            if (marker != null)
                marker.UpdateForCount(shown);
        StartCoroutine(TapLock());
    }

    IEnumerator TapLock()
    {
        ready = false;
        yield return new WaitForSeconds(kTapLockSeconds);
        ready = true;
    }

    public void Close()
    {
        foreach (GuideMarker marker in markers)
            if (marker != null)
                marker.gameObject.SetActive(false);
        SetMessagePanelActive(false);
        HideSecondPanel();
        s_Active = false;
    }

    public GuideStep GetStep() { return currentStep; }
    public bool HasMoreMessages() { return balloon != null && balloon.HasMessages(); }
    public bool StepHasMessages() { return currentStep != null && currentStep.messages != null && currentStep.messages.Length > 0; }

    public bool StepHasMarkers()
    {
        return currentStep != null && ((currentStep.targets != null && currentStep.targets.Length > 0) ||
                                       (currentStep.positions != null && currentStep.positions.Length > 0));
    }

    public bool GetKeepOpen() { return keepOpen; }

    public void SetMessagePanelActive(bool active)
    {
        if (messagePanel != null)
            messagePanel.SetActive(active);
    }

    public void HideSecondPanel()
    {
        if (secondPanel != null)
            secondPanel.SetActive(false);
    }
}
