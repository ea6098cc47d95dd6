using NUnit.Framework;
using VexilEngine;

// The touch dispatcher's pointer sources and hit shapes, and swipe directions.
[TestFixture]
public class TouchLogicTests
{
    static Touch MakeTouch(int finger, TouchPhase phase, float x, float y)
    {
        object boxed = new Touch();
        System.Type type = typeof(Touch);
        var flags = System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic;
        type.GetField("m_FingerId", flags).SetValue(boxed, finger);
        type.GetField("m_Phase", flags).SetValue(boxed, phase);
        type.GetField("m_Position", flags).SetValue(boxed, new Vector2(x, y));
        return (Touch)boxed;
    }

    static string Flags(PointerState s)
    {
        return (s.began ? "b" : "") + (s.held ? "h" : "") + (s.ended ? "e" : "");
    }

    [Test]
    public void MouseDownAndUpInOneFrameIsOnlyARelease()
    {
        var p = new Vector3(3f, 4f, 0f);
        Assert.AreEqual("e", Flags(TouchDispatcher.MouseState(true, true, false, p)));
        Assert.AreEqual("bh", Flags(TouchDispatcher.MouseState(true, false, true, p)));
        Assert.AreEqual("h", Flags(TouchDispatcher.MouseState(false, false, true, p)));
        PointerState idle = TouchDispatcher.MouseState(false, false, false, p);
        Assert.AreEqual("", Flags(idle));
        Assert.AreEqual(0f, idle.position.x);
    }

    class Follower
    {
        int finger;
        bool tracking;
        public PointerState Read(Touch[] touches) { return TouchDispatcher.TouchState(touches, ref finger, ref tracking); }
    }

    [Test]
    public void TouchSourceFollowsOneFingerUntilItEnds()
    {
        var d = new Follower();
        Assert.AreEqual("bh", Flags(d.Read(new[] { MakeTouch(3, TouchPhase.Began, 1f, 2f) })));
        // A second finger waits while the first is followed.
        PointerState s = d.Read(new[] { MakeTouch(4, TouchPhase.Began, 9f, 9f), MakeTouch(3, TouchPhase.Moved, 5f, 6f) });
        Assert.AreEqual("h", Flags(s));
        Assert.AreEqual(5f, s.position.x);
        Assert.AreEqual("e", Flags(d.Read(new[] { MakeTouch(4, TouchPhase.Stationary, 9f, 9f),
                                                  MakeTouch(3, TouchPhase.Ended, 5f, 6f) })));
        // The next frame takes the first finger of the list.
        s = d.Read(new[] { MakeTouch(4, TouchPhase.Moved, 8f, 8f) });
        Assert.AreEqual("h", Flags(s));
        Assert.AreEqual(8f, s.position.y);
        // The followed finger vanishing without ending keeps others out until all are lifted.
        Assert.AreEqual("", Flags(d.Read(new[] { MakeTouch(5, TouchPhase.Began, 1f, 1f) })));
        Assert.AreEqual("", Flags(d.Read(new Touch[0])));
        Assert.AreEqual("bh", Flags(d.Read(new[] { MakeTouch(5, TouchPhase.Began, 1f, 1f) })));
    }

    [Test]
    public void HitShapes()
    {
        var centre = new Vector3(0f, 0f, 0f);
        // A circle of radius factor 1 on a part of scale 100: half the x scale.
        var circle = new Vector3(50f, 0f, 0f);
        Assert.IsTrue(TouchDispatcher.AreaHit(2, new Vector3(49.9f, 0f, 0f), centre, circle));
        Assert.IsTrue(TouchDispatcher.AreaHit(2, new Vector3(35f, 35f, 0f), centre, circle));
        Assert.IsFalse(TouchDispatcher.AreaHit(2, new Vector3(50f, 0f, 0f), centre, circle));
        var rect = new Vector3(10f, 5f, 0f);
        Assert.IsTrue(TouchDispatcher.AreaHit(0, new Vector3(10f, -5f, 99f), centre, rect));
        Assert.IsFalse(TouchDispatcher.AreaHit(1, new Vector3(10.01f, 0f, 0f), centre, rect));
        Assert.IsFalse(TouchDispatcher.AreaHit(3, centre, centre, rect));
        var r = new Rect(0f, 0f, 320f, 480f);
        Assert.IsTrue(TouchDispatcher.InPixelRect(r, 320f, 480f));
        Assert.IsTrue(TouchDispatcher.InPixelRect(r, 0f, 0f));
        Assert.IsFalse(TouchDispatcher.InPixelRect(r, 320.5f, 0f));
    }

    [TestCase(0f, 1)]
    [TestCase(180f, 0)]
    [TestCase(-180f, 0)]
    [TestCase(90f, 2)]
    [TestCase(-90f, 3)]
    [TestCase(29f, 1)]
    [TestCase(45f, -1)]
    [TestCase(135f, -1)]
    public void SwipeDirections(float angle, int kind)
    {
        Assert.AreEqual(kind, SwipePad.DirectionOf(angle, 30f));
    }
}
