using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // Gauges, text fields, message and guide windows, guide markers and the display helpers.
    [TestFixture]
    public class PanelWidgetEngineTests
    {
        readonly WidgetTestRig rig = new WidgetTestRig();

        [SetUp]
        public void SetUp() { rig.SetUp<QuietScene>(); }

        [TearDown]
        public void TearDown() { rig.TearDown(); }

        int Count(string name) { return rig.events.names.FindAll(n => n == name).Count; }

        [Test]
        public void AMeterCropsItsStripFromTheRight()
        {
            var go = rig.Make("Meter");
            var strip = go.AddComponent<QuadPart>();
            strip.left = 0f;
            strip.right = 200f;
            strip.bottomLeft = new Vector2(0f, 0f);
            strip.topLeft = new Vector2(0f, 1f);
            strip.bottomRight = new Vector2(1f, 0f);
            strip.topRight = new Vector2(1f, 1f);
            var meter = go.AddComponent<UIMeter>();
            rig.Frames(1);
            meter.Initialize(100f, 50f);
            Assert.IsTrue(meter.initialized);
            Assert.AreEqual(100f, strip.right);
            Assert.AreEqual(0.5f, strip.bottomRight.x);
            Assert.AreEqual(0.5f, strip.topRight.x);
            Assert.AreEqual(0f, strip.left, "the left edge stays");
            int rebuilds = meter.rebuilds;

            meter.SetValue(50f);
            rig.Frames(1);
            Assert.AreEqual(rebuilds, meter.rebuilds, "the same value does not rebuild");
            meter.Subtract(80f);
            Assert.AreEqual(0f, meter.GetValue());
            rig.Frames(1);
            Assert.AreEqual(0f, strip.right);
            Assert.AreEqual(0f, strip.topRight.x);
            meter.Add(500f);
            Assert.AreEqual(100f, meter.GetValue());
            meter.SetValue(-20f);
            Assert.AreEqual(-20f, meter.GetValue(), "SetValue does not clamp");
            meter.CancelTouch();
            rig.Frames(1);
            Assert.AreEqual(200f, strip.right, "a reset fills the meter");
            Assert.AreEqual(1f, strip.bottomRight.x);

            // The mesh-backed strip crops the same way.
            var meshGo = rig.Make("MeshMeter");
            var meshStrip = meshGo.AddComponent<AtlasQuadSprite>();
            meshStrip.rectX = 0;
            meshStrip.rectX2 = 200;
            var meshMeter = meshGo.AddComponent<UIMeter>();
            rig.Frames(1);
            meshMeter.Initialize(100f, 25f);
            Assert.AreEqual(50, meshStrip.rectX2);
            Assert.AreEqual(-0.25f, meshStrip.topRight.x);

            // Without a strip the values are ignored.
            var bare = rig.Make("Bare").AddComponent<UIMeter>();
            bare.Initialize(100f, 30f);
            bare.SetValue(70f);
            rig.Frames(1);
            Assert.IsFalse(bare.initialized);
            Assert.AreEqual(0, bare.rebuilds);
        }

        [Test]
        public void AProgressGaugeDrawsItsBarAndReportsFullAndEmptied()
        {
            var gauge = rig.Make("Gauge").AddComponent<UIProgressGauge>();
            gauge.bar = rig.Make("Bar");
            gauge.icon = rig.Make("Icon");
            rig.Frames(1);
            Assert.IsFalse(GameRoot.ErrorRecorded);
            gauge.SetProgress(150, 100);
            Assert.AreEqual(556f, gauge.bar.transform.localScale.x);
            Assert.AreEqual(100, gauge.GetValue());
            gauge.SetProgress(100, 100);
            Assert.AreEqual(2, Count(UIProgressGauge.FullEvent), "full on every call at the maximum");
            gauge.SetProgress(0, 100);
            Assert.AreEqual(1, Count(UIProgressGauge.EmptiedEvent));
            gauge.SetProgress(0, 100);
            Assert.AreEqual(1, Count(UIProgressGauge.EmptiedEvent), "0 after 0 posts nothing");
            gauge.SetProgress(25, 50);
            Assert.AreEqual(278f, gauge.bar.transform.localScale.x);
            gauge.SetProgress(-3, 100);
            Assert.AreEqual(0f, gauge.bar.transform.localScale.x);
            Assert.AreEqual("", gauge.GetCaption(), "no caption mesh");
            gauge.SetCounter(3, 12);

            // A 4-character caption: the icon's centre at -50, the caption's at 32.
            gauge.caption = rig.Make("Caption").AddComponent<TextMesh>();
            gauge.SetCaption("abcd");
            Assert.AreEqual("abcd", gauge.GetCaption());
            Assert.AreEqual(-50f, gauge.icon.transform.localPosition.x);
            Assert.AreEqual(32f, gauge.caption.transform.localPosition.x);

            // A gauge without icon is reported once, as error 508.
            var reported = new List<int>();
            GameRoot.FailureObserver = reported.Add;
            try
            {
                rig.Make("NoIcon").AddComponent<UIProgressGauge>();
                rig.Frames(3);
            }
            finally
            {
                GameRoot.FailureObserver = null;
            }
            Assert.IsTrue(GameRoot.ErrorRecorded);
            StringAssert.Contains("10508", GameRoot.ErrorMessage);
            CollectionAssert.AreEqual(new[] { 508 }, reported, "reported once");
        }

        [Test]
        public void ATextFieldKeepsItsBoxAndReportsTheKeyboardsText()
        {
            var field = rig.MakeTouchable<UITextField>("NameField", 0f, Color.white);
            field.charactersPerLine = 10;
            field.lines = 2;
            field.SetText("abcdefghijklmnopqrstuvwxy");
            Assert.AreEqual("abcdefghijklmnopqrst", field.GetText());
            Assert.AreEqual("abcdefghij\nklmnopqrst", UITextField.FormatText(field.GetText(), false, 10));
            Assert.IsTrue(field.initialized);

            Native.UseFakeKeyboard(true);
            try
            {
                field.secret = true;
                rig.Pointer("bh", 480f, 320f);
                rig.Pointer("e", 480f, 320f);
                StringAssert.StartsWith("0,0,0,1,0|abcdefghijklmnopqrst|", Native.LastKeyboard());
                rig.Frames(1);
                Assert.IsNull(field.keyboard);
                Assert.AreEqual("typed", field.GetText());
                CollectionAssert.AreEqual(new[] { "NameField" }, rig.events.names);
                Assert.AreEqual("typed", rig.events.payloads[0]);
            }
            finally
            {
                Native.UseFakeKeyboard(false);
            }
        }

        static MeshPart MakeBackground(WidgetTestRig rig, Transform parent, Vector3 scale)
        {
            var go = rig.Make("Background");
            go.transform.parent = parent;
            go.transform.localScale = scale;
            return go.AddComponent<MeshPart>();
        }

        [Test]
        public void MessageWindowsGrowWithTheirLines()
        {
            var windowObject = rig.Make("Window");
            windowObject.SetActive(false);
            var window = windowObject.AddComponent<MessageWindow>();
            window.parts.background = MakeBackground(rig, windowObject.transform, new Vector3(400f, 100f, 1f));
            var cursor = rig.Make("Cursor");
            cursor.transform.localPosition = new Vector3(150f, -40f, 0f);
            window.parts.cursor = cursor.AddComponent<AtlasSprite>();
            var title = rig.Make("Title");
            title.transform.localPosition = new Vector3(0f, 50f, 0f);
            window.parts.title = title.AddComponent<TextMesh>();
            var body = rig.Make("Body");
            body.transform.localPosition = new Vector3(0f, 10f, 0f);
            window.parts.body = body.AddComponent<TextMesh>();
            windowObject.SetActive(true);
            rig.Frames(1);
            window.SetText("1\n2\n3\n4\n5");
            Assert.AreEqual(166f, window.parts.background.transform.localScale.y);
            Assert.AreEqual(-73f, cursor.transform.localPosition.y);
            Assert.AreEqual(83f, title.transform.localPosition.y, "the title goes up half the growth");
            Assert.AreEqual(-6.5f, body.transform.localPosition.y, "the body goes down 16.5");
            Assert.AreEqual("1\n2\n3\n4\n5", window.parts.body.text);
            window.SetText("1\n2\n3");
            Assert.AreEqual(100f, window.parts.background.transform.localScale.y);
            Assert.AreEqual(-40f, cursor.transform.localPosition.y);
            Assert.AreEqual(50f, title.transform.localPosition.y);
            window.SetText("1");
            Assert.AreEqual(10f, body.transform.localPosition.y, "one line: the body where it was");

            // A balloon: +21 per line past two.
            var balloonObject = rig.Make("Balloon");
            balloonObject.SetActive(false);
            var balloon = balloonObject.AddComponent<MessageBalloon>();
            balloon.Width = 300f;
            balloon.Layout.Background = MakeBackground(rig, balloonObject.transform, new Vector3(200f, 60f, 1f));
            var icon = rig.Make("Icon");
            icon.transform.localPosition = new Vector3(90f, 20f, 0f);
            balloon.Layout.Icon = icon.AddComponent<AtlasSprite>();
            balloonObject.SetActive(true);
            rig.Frames(1);
            var table = new Dictionary<string, float> { { "a", 60f }, { "a\nb", 60f }, { "a\nb\nc", 81f },
                                                        { "a\nb\nc\nd\ne", 123f } };
            foreach (KeyValuePair<string, float> c in table)
            {
                balloon.SetText("title", c.Key, false);
                Assert.AreEqual(c.Value, balloon.Layout.Background.transform.localScale.y, c.Key);
                Assert.AreEqual(300f, balloon.Layout.Background.transform.localScale.x);
            }
            Assert.AreEqual(90f + 50f, icon.transform.localPosition.x);
            Assert.AreEqual(20f - 31.5f, icon.transform.localPosition.y);
            Assert.AreEqual(0f, balloonObject.transform.localPosition.x, "not recentred");
            balloon.SetText("title", "a", true);
            Assert.AreEqual(-50f, balloonObject.transform.localPosition.x);
            // The icon cycles its cells every quarter second.
            Assert.AreEqual(BalloonLayout.IconCells[0], balloon.Layout.Icon.cellName);
            rig.Frames(20);
            Assert.AreEqual(BalloonLayout.IconCells[1], balloon.Layout.Icon.cellName);
        }

        [Test]
        public void QueuedWindowsPlayTheirTextsInOrder()
        {
            var balloonObject = rig.Make("Queued");
            balloonObject.SetActive(false);
            var balloon = balloonObject.AddComponent<QueuedMessageBalloon>();
            balloon.background = MakeBackground(rig, balloonObject.transform, new Vector3(300f, 80f, 1f));
            balloon.background.transform.localPosition = new Vector3(0f, 10f, 0f);
            balloonObject.SetActive(true);
            balloon.SetMessages(new[] { "a\nb", "a\nb\nc\nd" }, 2);
            Assert.AreEqual(-160f, balloonObject.transform.localPosition.y);
            Assert.AreEqual(80f, balloon.background.transform.localScale.y);
            Assert.IsTrue(balloon.ShowNext());
            Assert.AreEqual(120f, balloon.background.transform.localScale.y);
            Assert.AreEqual(-10f, balloon.background.transform.localPosition.y);
            Assert.AreEqual(2, balloon.GetShownCount());
            Assert.IsFalse(balloon.ShowNext());
            Assert.AreEqual(2, balloon.GetShownCount());

            // The pop-up hides its extra object for a new queue.
            var popupObject = rig.Make("Popup");
            popupObject.SetActive(false);
            var popup = popupObject.AddComponent<QueuedMessagePopup>();
            popup.background = MakeBackground(rig, popupObject.transform, new Vector3(300f, 80f, 1f));
            popup.extraObject = rig.Make("Extra");
            popupObject.SetActive(true);
            popup.SetMessages(new[] { "a\nb\nc", "d" });
            Assert.IsFalse(popup.extraObject.activeSelf);
            Assert.AreEqual(100f, popup.background.transform.localScale.y);
            Assert.IsTrue(popup.HasMessages());
            Assert.IsTrue(popup.ShowNext());
            Assert.AreEqual(80f, popup.background.transform.localScale.y);
            Assert.IsFalse(popup.ShowNext());

            // The dialog queue appends: what an earlier call left comes first.
            var dialog = rig.Make("Dialog").AddComponent<QueuedDialog>();
            dialog.Show(new string[0], 0, 0, null, null);
            Assert.IsTrue(dialog.shown);
            Assert.IsFalse(dialog.HasMessages());
            dialog.Show(new[] { "one", "two" }, 0, 0, null, null);
            dialog.Show(new[] { "three" }, 0, 0, null, null);
            Assert.AreEqual("three", dialog.ShowNext(0));
            Assert.IsNull(dialog.ShowNext(0));
        }

        GuideMessage MakeGuide(float interval)
        {
            var root = rig.Make("GuideRoot");
            root.AddComponent<SimpleMessageWindow>();
            var guide = rig.Make("Guide").AddComponent<GuideMessage>();
            guide.windowRoot = root;
            guide.SetInterval(interval);
            return guide;
        }

        [Test]
        public void GuidesRemindAtTheirInterval()
        {
            var every2 = MakeGuide(2f);
            rig.Frames(64 * 5);
            Assert.AreEqual(2, Count(GuideWindow.ReminderEvent), "every 2 s, also when the timer runs down to exactly 0");
            Assert.AreEqual(2, every2.state);
            Assert.AreEqual(new Vector3(1f, 1f, 1f), every2.windowRoot.transform.localScale);
            Object.DestroyImmediate(every2.gameObject);

            rig.events.Clear();
            var never = MakeGuide(0f);
            rig.Frames(64 * 3);
            Assert.AreEqual(0, Count(GuideWindow.ReminderEvent), "never at 0");
            Object.DestroyImmediate(never.gameObject);

            var always = MakeGuide(-1f);
            rig.Frames(3);
            rig.events.Clear();
            rig.Frames(10);
            Assert.AreEqual(10, Count(GuideWindow.ReminderEvent), "every frame when negative");
            always.state = 3;
            rig.Frames(2);
            Assert.IsTrue(always == null);
        }

        [Test]
        public void AGuideSequenceStepsThroughItsTexts()
        {
            var root = rig.Make("SequenceRoot");
            root.AddComponent<MessageWindow>();
            var guide = rig.Make("Sequence").AddComponent<GuideSequence>();
            guide.windowRoot = root;
            guide.SetTexts(new[] { "a", "b" });
            rig.Frames(3);
            Assert.AreEqual(2, guide.state);
            Assert.IsTrue(guide.HasNext());
            Assert.AreEqual(1, guide.Next());
            Assert.AreEqual(1, guide.state);
            rig.Frames(1);
            Assert.AreEqual(2, guide.Next(), "past the last text the index still counts");
            Assert.AreEqual(2, guide.state);
            guide.Restart();
            Assert.AreEqual(0, guide.state);
            Assert.AreEqual(0, guide.index);
        }

        [Test]
        public void GuideMarkersAdvanceOncePerTapLock()
        {
            var set = rig.Make("Markers").AddComponent<GuideMarkerSet>();
            var balloonObject = rig.Make("GuideBalloon");
            set.balloon = balloonObject.AddComponent<QueuedMessageBalloon>();
            set.messagePanel = rig.Make("Panel");
            var template = rig.Make("Marker");
            var marker = template.AddComponent<GuideMarker>();
            marker.objectA = rig.Make("A");
            set.markerTemplate = marker;
            set.markersRoot = rig.Make("MarkersRoot").transform;
            var step = new GuideStep { messages = new[] { "one", "two", "three" }, markerThreshold = 5, anchorKind = 4,
                                       positions = new[] { new Vector3(10f, 20f, 0f) },
                                       markerScales = new[] { Vector3.one, Vector3.one } };
            set.Setup(step);
            Assert.IsTrue(GuideMarkerSet.IsActive());
            Assert.AreEqual(1, step.markerThreshold, "a threshold past the texts is corrected");
            Assert.AreEqual(1, set.markers.Count);
            Assert.IsTrue(set.markers[0].gameObject.activeSelf);
            Assert.AreEqual(1, set.balloon.GetShownCount());
            set.Advance();
            set.Advance();
            Assert.AreEqual(2, set.balloon.GetShownCount(), "the second tap fell in the lock");
            rig.Frames(16);
            set.Advance();
            Assert.AreEqual(3, set.balloon.GetShownCount());
            set.Close();
            Assert.IsFalse(GuideMarkerSet.IsActive());
            Assert.IsFalse(set.markers[0].gameObject.activeSelf);
            Assert.IsFalse(set.messagePanel.activeSelf);

            // A flipped marker is turned half round the screen axis.
            var flipped = rig.Make("Flipped").AddComponent<GuideMarker>();
            flipped.Setup(Vector3.zero, 9, true, 1, null, 4);
            Assert.AreEqual(180f, flipped.transform.localEulerAngles.z, 1e-3f);

            // Object C's animation plays the first clip for mode 2 and the second for the others.
            var pointerObject = rig.Make("Pointer");
            var clips = pointerObject.AddComponent<Animation>();
            foreach (string name in new[] { GuideMarker.ClipMode2, GuideMarker.ClipOther })
            {
                var clip = new AnimationClip();
                clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 1, 0));
                clips.AddClip(clip, name);
            }
            var pointer = rig.Make("PointerMarker").AddComponent<GuideMarker>();
            pointer.objectC = pointerObject;
            pointer.Setup(Vector3.zero, 2, false, 1, null, 4);
            Assert.IsTrue(clips.IsPlaying(GuideMarker.ClipMode2));
            pointer.mode = 0;
            pointer.UpdateForCount(1);
            Assert.IsTrue(clips.IsPlaying(GuideMarker.ClipOther));
            Assert.IsFalse(clips.IsPlaying(GuideMarker.ClipMode2));

            // A thorough destroy takes every clip out of the animation at once; the objects go a frame later.
            pointerObject.AddComponent<Light>();
            GameUtil.DestroyDeep(pointerObject);
            Assert.AreEqual(0, clips.GetClipCount());
            rig.Frames(3);
            Assert.IsTrue(pointerObject == null, "destroyed after the delay");
        }

        [Test]
        public void DisplayHelpersCycleFitAndOpen()
        {
            var cycler = rig.Make("Cycler").AddComponent<IconCycler>();
            foreach (string name in IconCycler.ChildNames)
            {
                var child = rig.Make(name);
                child.transform.parent = cycler.transform;
                child.SetActive(false);
            }
            cycler.Setup(new[] { 1, 3, 4 }, 5f, 6f, 0f);
            Assert.AreEqual(3, cycler.Icons.Count);
            Assert.IsTrue(cycler.Icons[0].activeSelf);
            Assert.AreEqual(new Vector3(5f, 6f, 0f), cycler.Icons[1].transform.localPosition);
            var shown = new List<int>();
            for (int i = 0; i < 64 * 9 + 8; i++)
            {
                Native.RunFrame(WidgetTestRig.Frame);
                if (shown.Count == 0 || shown[shown.Count - 1] != cycler.Index)
                    shown.Add(cycler.Index);
            }
            CollectionAssert.AreEqual(new[] { 0, 1, 2, 0 }, shown, "3 s each");
            cycler.Clear();
            Assert.AreEqual(0, cycler.Icons.Count);

            // The test host has no screen: the scale for a 1136 x 640 one.
            Vector2 fit = ScreenFitScaler.ScaleFor(1136, 640);
            Assert.AreEqual(1136f, fit.x, 1e-3f);
            Assert.AreEqual(640f, fit.y, 1e-3f);
            Vector2 wide = ScreenFitScaler.ScaleFor(480, 320);
            Assert.AreEqual(960f, wide.x, 1e-3f);

            var panel = rig.Make("Panel");
            var animator = panel.AddComponent<MotionAnimator>();
            animator.motions.Add(new CMotion.MotionSet());
            animator.motions.Add(new CMotion.MotionSet());
            var motion = panel.AddComponent<PanelMotion>();
            int opened = 0;
            motion.PlayOpen(() => opened++);
            rig.Frames(3);
            Assert.AreEqual(1, opened);
            motion.PlayClose(null);
            rig.Frames(2);
            motion.ShowOpened();
            Assert.IsTrue(animator.IsFinished(0));
        }
    }
}
