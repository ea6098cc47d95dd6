using System.Collections.Generic;
using VexilEngine;

// A swipe pad that also reports how far the finger moved each held frame and, once per press, a long press after
// 0.8 s; a recognised swipe cancels the presses of the UI elements lying under it.
public class UILongPressSwipeArea : SwipePad
{
    public const string MovedSuffix = HeldSuffix;
    public const string LongPressSuffix = "_LongPress";
    public const string ExemptName = "TutorialButton";
    const float kLongPressSeconds = 0.8f;

    public List<IUIElement> Elements = new List<IUIElement>();
    public Vector3 LastPosition;
    public float HoldTime;
    public bool LongPressArmed;

    public override void OnTouchBegan(bool hit)
    {
        base.OnTouchBegan(hit);
        if (!isPressed)
            return;
        HoldTime = 0f;
        LastPosition = touchPosition;
        LongPressArmed = true;
    }

    public override void OnTouchHeld(bool hit)
    {
        base.OnTouchHeld(hit);
        if (!isPressed)
            return;
        float distance = MathUtil.Length2D(touchPosition.x - LastPosition.x, touchPosition.y - LastPosition.y);
        LastPosition = touchPosition;
        Scene.PostEvent(gameObject.name + MovedSuffix, distance, false);
        if (HoldTime < kLongPressSeconds)
            HoldTime += Time.deltaTime;
        else if (LongPressArmed)
        {
            Scene.PostEvent(gameObject.name + LongPressSuffix, gameObject, false);
            LongPressArmed = false;
        }
    }

    public override void OnSwipe()
    {
        base.OnSwipe();
        foreach (IUIElement element in Elements)
            if (element != null && !IsExempt(element))
                element.CancelTouch();
    }

    public override void OnTap() { base.OnTap(); }

    static bool IsExempt(IUIElement element)
    {
        if (GameRoot.Quest == null || !GameRoot.Quest.IsTutorialStageZeroOrTwo())
            return false;
        var component = element as Component;
        if (component == null)
            return false;
        string name = component.gameObject.name;
        return name == ExemptName || name == UIPressNotifyButton.ShortcutName;
    }
}
