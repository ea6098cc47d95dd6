using VexilEngine;

// Turns the scene object named TargetName about its vertical axis while a finger drags across the turntable: one
// degree per unit, dragging right turns it by negative angles. A reset returns it to where the last drag began.
public class UITurntable : UITouchable
{
    public const string TargetName = "TurntableTarget";

    public GameObject target;
    public Vector3 resetAngles;
    public Vector3 lastTouch;

    public GameObject GetTarget()
    {
        if (target == null)
        {
            target = GameObject.Find(TargetName);
            if (target != null)
                resetAngles = target.transform.localEulerAngles;
        }
        return target;
    }

    static bool IsZero(Vector3 v) { return v.x == 0f && v.y == 0f && v.z == 0f; }

    public override void OnTouchBegan(bool hit)
    {
        target = null;
        if (hit && GetTarget() != null)
            lastTouch = touchPosition;
    }

    public override void OnTouchHeld(bool hit)
    {
        if (!hit || target == null || IsZero(lastTouch))
            return;
        float delta = lastTouch.x - touchPosition.x;
        lastTouch = touchPosition;
        Vector3 e = target.transform.localEulerAngles;
        target.transform.localEulerAngles = new Vector3(e.x, e.y + delta, e.z);
    }

    public override void OnTouchEnded(bool hit)
    {
        if (target != null)
            lastTouch = new Vector3(0f, 0f, 0f);
    }

    public override void CancelTouch()
    {
        if (target != null)
            target.transform.localEulerAngles = resetAngles;
    }
}
