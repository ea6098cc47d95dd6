// A scene with no behaviour of its own: each frame it only hands the queued UI events on.
public class EventOnlyScene : Scene
{
    protected void LateUpdate() { DispatchPendingEvents(); }
}
