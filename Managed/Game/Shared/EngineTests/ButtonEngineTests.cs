using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // Buttons, button variants and press areas driven by the touch dispatcher frame by frame.
    [TestFixture]
    public class ButtonEngineTests
    {
        static readonly Color Normal = new Color(0.2f, 0.3f, 0.4f, 1f);
        static readonly Color Pressed = new Color(1f, 0f, 0f, 1f);
        static readonly Color Clicked = new Color(0f, 1f, 0f, 1f);
        readonly WidgetTestRig rig = new WidgetTestRig();

        [SetUp]
        public void SetUp() { rig.SetUp<QuietScene>(); }

        [TearDown]
        public void TearDown() { rig.TearDown(); }

        static bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

        T MakeButton<T>(string name, float dx = 0f) where T : UIButton
        {
            var button = rig.MakeTouchable<T>(name, dx, Normal);
            button.PressedColor = Pressed;
            button.ClickColor = Clicked;
            return button;
        }

        // A press over the button (screen centre), held for the given frames, released at the given point.
        void Tap(float releaseX = 480f, int heldFrames = 1)
        {
            rig.Pointer("bh", 480f, 320f);
            for (int i = 0; i < heldFrames; i++)
                rig.Pointer("h", 480f, 320f);
            rig.Pointer("e", releaseX, 320f);
        }

        int Count(string name) { return rig.events.names.FindAll(n => n == name).Count; }

        [Test]
        public void AButtonClicksOnceWhenReleasedOverItAndShowsItsColours()
        {
            UIButton button = MakeButton<UIButton>("OkButton");
            Assert.IsTrue(button.HasNormalColor);
            Assert.IsTrue(Same(Normal, button.NormalColor));

            // The first held frame shows exactly the pressed colour.
            rig.Pointer("bh", 480f, 320f);
            Assert.IsTrue(Same(Pressed, button.Target.GetColor()));
            Assert.AreEqual(1.0 + Scene.FrameStep, button.PulsePhase, 1e-9);
            rig.Pointer("h", 480f, 320f);
            rig.Pointer("e", 480f, 320f);
            CollectionAssert.AreEqual(new[] { "OkButton" }, rig.events.names);
            Assert.AreSame(button.gameObject, rig.events.payloads[0]);
            Assert.IsTrue(Same(Clicked, button.Target.GetColor()));

            // Off the button and back on before the release: no click, the normal colour.
            rig.events.Clear();
            rig.Pointer("bh", 480f, 320f);
            rig.Pointer("h", 700f, 320f);
            Assert.IsTrue(Same(Normal, button.Target.GetColor()));
            rig.Pointer("h", 480f, 320f);
            rig.Pointer("e", 480f, 320f);
            Assert.AreEqual(0, rig.events.names.Count);
            Assert.IsTrue(Same(Normal, button.Target.GetColor()));

            // A reset (a swipe over the button) returns a pressed button to rest.
            rig.Pointer("bh", 480f, 320f);
            ((IUIElement)button).CancelTouch();
            Assert.IsFalse(button.isPressed);
            Assert.IsTrue(Same(Normal, button.Target.GetColor()));
            rig.Pointer("e", 480f, 320f);
            Assert.AreEqual(0, rig.events.names.Count);
        }

        [Test]
        public void ADisabledButtonOnlyRefusesAndComesBackWithoutAStalePress()
        {
            rig.MakeAudio();
            UIButton button = MakeButton<UIButton>("BuyButton");
            button.Disable();
            Assert.IsFalse(button.IsEnabled());
            Assert.IsTrue(Same(button.DisabledColor, button.Target.GetColor()));
            Tap();
            Assert.AreEqual("se4", AudioChannel.LastOneShotName, "the refusal sound");
            Assert.AreEqual(0, rig.events.names.Count);
            Assert.IsTrue(Same(button.DisabledColor, button.Target.GetColor()), "no colour change");

            // Back on: the resting colour.
            button.Enable();
            Assert.IsTrue(Same(Normal, button.Target.GetColor()));

            // Disabled while pressed and enabled again before the release: no click.
            AudioChannel.LastOneShotName = "";
            rig.Pointer("bh", 480f, 320f);
            button.Disable();
            Assert.IsFalse(button.isPressed);
            button.Enable();
            rig.Pointer("h", 480f, 320f);
            rig.Pointer("e", 480f, 320f);
            Assert.AreEqual(0, rig.events.names.Count);
            Assert.AreEqual("", AudioChannel.LastOneShotName);

            // Without a target the button is logical: enable and disable do nothing.
            button.Target = null;
            button.Disable();
            Assert.IsTrue(button.IsEnabled());
            Tap();
            CollectionAssert.AreEqual(new[] { "BuyButton" }, rig.events.names);
        }

        [Test]
        public void APressNotifyButtonAnnouncesPressesEvenWhenDisabled()
        {
            rig.MakeAudio();
            UIPressNotifyButton button = MakeButton<UIPressNotifyButton>("NotifyButton");
            Tap();
            CollectionAssert.AreEqual(new[] { UIPressNotifyButton.PressEvent, "NotifyButton" }, rig.events.names);
            rig.events.Clear();
            button.Disable();
            Tap();
            CollectionAssert.AreEqual(new[] { UIPressNotifyButton.PressEvent }, rig.events.names);

            // The shortcut button answers the P key.
            rig.events.Clear();
            button.gameObject.name = UIPressNotifyButton.ShortcutName;
            Native.SetKey(112, true);
            rig.Frames(1);
            Native.NextInputFrame();
            Native.SetKey(112, false);
            rig.Frames(1);
            Assert.AreEqual(1, Count(UIPressNotifyButton.ShortcutName));
        }

        [Test]
        public void ALongPressSwipeAreaReportsOneLongPressAfterEightTenths()
        {
            var area = rig.MakeTouchable<UILongPressSwipeArea>("Pad", 0f, Normal);
            string longPress = "Pad" + UILongPressSwipeArea.LongPressSuffix;
            rig.Pointer("bh", 480f, 320f);
            for (int i = 0; i < 47; i++)
                rig.Pointer("h", 480f, 320f);
            Assert.AreEqual(0, Count(longPress), "0.8 s not reached");
            for (int i = 0; i < 30; i++)
                rig.Pointer("h", 480f + i, 320f);
            Assert.AreEqual(1, Count(longPress));
            Assert.AreEqual(1f, (float)rig.events.payloads[rig.events.names.LastIndexOf("Pad" + UILongPressSwipeArea.MovedSuffix)]);
            rig.Pointer("e", 480f, 320f);

            // A short press sends none; a swipe resets the elements lying under the area, so they do not click.
            rig.events.Clear();
            UIButton under = MakeButton<UIButton>("UnderButton", 0f);
            area.Elements.Add(under);
            rig.Pointer("bh", 440f, 320f);
            Assert.IsTrue(under.isPressed);
            rig.Pointer("h", 480f, 320f);
            rig.Pointer("e", 520f, 320f);
            Assert.AreEqual(0, Count(longPress));
            Assert.AreEqual(0, Count("UnderButton"));
            Assert.IsFalse(under.isPressed);
        }

        [Test]
        public void ALongPressButtonFiresOnlyAfterMoreThanItsTimeAndThenDoesNotClick()
        {
            var button = MakeButton<UILongPressButton>("HoldButton");
            string longPress = "HoldButton" + UILongPressButton.LongPressSuffix;
            Assert.AreEqual(0.3f, button.LongPressTime);
            // Frames of binary fractions keep engine time exact: a hold of exactly the long-press time.
            button.LongPressTime = 0.25f;
            rig.Pointer("bh", 480f, 320f, 0.125f);
            rig.Pointer("h", 480f, 320f, 0.125f);
            rig.Pointer("h", 480f, 320f, 0.125f);
            Assert.AreEqual(0.25f, Time.time - button.PressStartTime);
            Assert.AreEqual(0, Count(longPress), "held exactly the long-press time");
            rig.Pointer("e", 480f, 320f, 0.125f);
            Assert.AreEqual(1, Count("HoldButton"), "a short press clicks");
            button.LongPressTime = 0.3f;

            rig.events.Clear();
            rig.Pointer("bh", 480f, 320f);
            for (int i = 0; i < 30; i++)
                rig.Pointer("h", 480f, 320f);
            rig.Pointer("e", 480f, 320f);
            CollectionAssert.AreEqual(new[] { longPress }, rig.events.names);
            Assert.IsTrue(Same(Normal, button.Target.GetColor()));

            // Disabled: silent.
            rig.MakeAudio();
            button.Disable();
            Tap();
            Assert.AreEqual("", AudioChannel.LastOneShotName);
        }

        [Test]
        public void AConfirmButtonNeedsTwoClicksAndIsDisarmedByAReleaseOffIt()
        {
            var button = rig.MakeTouchable<UIConfirmButton>("DeleteButton", 0f, Normal);
            Assert.IsTrue(Same(UIColorButton.SchemeBase, button.Target.GetColor()));
            Tap();
            CollectionAssert.AreEqual(new[] { "DeleteButton" + UIConfirmButton.FirstStepSuffix }, rig.events.names);
            Assert.AreEqual(1, button.ClickCount);
            Assert.IsTrue(Same(UIColorButton.SchemeClick, button.Target.GetColor()));

            rig.events.Clear();
            Tap(900f);
            Assert.AreEqual(0, button.ClickCount);
            Assert.AreEqual(0, rig.events.names.Count);
            Assert.IsTrue(Same(UIColorButton.SchemeBase, button.Target.GetColor()));

            Tap();
            Tap();
            CollectionAssert.AreEqual(new[] { "DeleteButton" + UIConfirmButton.FirstStepSuffix,
                                              "DeleteButton" + UIConfirmButton.SecondStepSuffix }, rig.events.names);
        }

        [Test]
        public void ButtonVariantsOverrideSingleSteps()
        {
            var mirrorTarget = rig.MakeTouchable<UIButton>("Mirror", 300f, Normal);
            var mirror = MakeButton<UIMirrorButton>("MirrorButton", -300f);
            Assert.IsTrue(Same(Clicked, mirror.NormalColor) || Same(Color.white, mirror.NormalColor));
            mirror.MirrorA = mirrorTarget;
            mirror.SetColor(Pressed);
            Assert.IsTrue(Same(Pressed, mirrorTarget.Target.GetColor()));

            var tab = MakeButton<UITabButton>("TabButton");
            tab.OwnPage = rig.Make("Own");
            tab.OwnPage.SetActive(false);
            var other = rig.Make("Other");
            tab.OtherPages = new[] { other };
            Tap();
            Assert.IsTrue(tab.OwnPage.activeSelf);
            Assert.IsFalse(other.activeSelf);
            Assert.AreEqual(1, Count("TabButton"));

            MakeButton<UIAccentButton>("AccentButton", 200f);
            rig.events.Clear();
            rig.Pointer("bh", 680f, 320f);
            rig.Pointer("e", 680f, 320f);
            CollectionAssert.AreEqual(new[] { "secondary:AccentButton" }, rig.events.names);

            var swap = MakeButton<UISwapButton>("SwapButton", -200f);
            swap.ReleasedLook = rig.Make("Released");
            swap.PressedLook = rig.Make("PressedLook");
            rig.Pointer("bh", 280f, 320f);
            Assert.IsTrue(swap.PressedLook.activeSelf);
            Assert.IsFalse(swap.ReleasedLook.activeSelf);
            rig.Pointer("e", 280f, 320f);
            Assert.IsFalse(swap.PressedLook.activeSelf);
            swap.SetSelected(true);
            rig.Pointer("bh", 280f, 320f);
            rig.Pointer("e", 280f, 320f);
            Assert.IsTrue(swap.PressedLook.activeSelf, "a fixed selection keeps its look");
        }

        [Test]
        public void AMotionButtonPlaysItsMotionsAndReturnsToRestWhenReleasedOff()
        {
            var button = MakeButton<UIMotionButton>("MotionButton");
            var animator = button.gameObject.AddComponent<MotionAnimator>();
            animator.motions.Add(new CMotion.MotionSet());
            animator.motions.Add(new CMotion.MotionSet());
            rig.Pointer("bh", 480f, 320f);
            Assert.IsTrue(button.MotionPlaying);
            rig.Pointer("h", 480f, 320f);
            rig.Pointer("e", 900f, 320f);
            Assert.IsFalse(button.MotionPlaying);
            Assert.AreEqual(0, rig.events.names.Count);
            Assert.IsTrue(Same(Normal, button.Target.GetColor()));
            Tap();
            CollectionAssert.AreEqual(new[] { "MotionButton" }, rig.events.names);
            Assert.IsTrue(Same(Clicked, button.Target.GetColor()));
        }

        [Test]
        public void AHoldAreaReportsDownClickUpOrDownLongPressUp()
        {
            var area = rig.MakeTouchable<UIHoldArea>("Area", 0f, new Color(1f, 0f, 1f, 1f));
            area.target = area.targets[0];
            Tap();
            CollectionAssert.AreEqual(new[] { "Area" + UIHoldArea.DownSuffix, "Area", "Area" + UIHoldArea.UpSuffix },
                                      rig.events.names);

            rig.events.Clear();
            Tap(480f, 40);
            CollectionAssert.AreEqual(new[] { "Area" + UIHoldArea.DownSuffix, "Area" + UILongPressButton.LongPressSuffix,
                                              "Area" + UIHoldArea.UpSuffix }, rig.events.names);

            // A touch that begins elsewhere posts nothing.
            rig.events.Clear();
            rig.Pointer("bh", 100f, 100f);
            rig.Pointer("e", 480f, 320f);
            Assert.AreEqual(0, rig.events.names.Count);

            // The authoring magenta is made invisible at start.
            var hidden = rig.Make("Hidden").AddComponent<UIHoldArea>();
            var part = hidden.gameObject.AddComponent<MeshPart>();
            part.SetColor(new Color(1f, 0f, 1f, 1f));
            hidden.target = part;
            rig.Frames(1);
            Assert.AreEqual(0f, part.GetColor().a);
        }

        [Test]
        public void ToggleSwitchesFlipUnlessLocked()
        {
            var toggle = rig.MakeTouchable<UIToggleSwitch>("Sound", 0f, Normal);
            toggle.onObject = rig.Make("On");
            toggle.offObject = rig.Make("Off");
            toggle.Set(false);
            Tap();
            Assert.IsTrue(toggle.IsOn());
            Assert.IsFalse(toggle.offObject.activeSelf);
            Assert.AreEqual(true, rig.events.payloads[0]);
            toggle.SetOn(true);
            Assert.IsTrue(toggle.onObject.activeSelf);
            toggle.SetLocked(true);
            rig.events.Clear();
            Tap();
            Assert.IsTrue(toggle.IsOn());
            Assert.AreEqual(0, rig.events.names.Count);
        }

        [Test]
        public void ATurntableTurnsItsTargetAndResetsToTheLastDragsStart()
        {
            var target = rig.Make(UITurntable.TargetName);
            target.transform.localEulerAngles = new Vector3(0f, 10f, 0f);
            var table = rig.MakeTouchable<UITurntable>("Turntable", 0f, Normal);
            rig.Pointer("bh", 480f, 320f);
            rig.Pointer("h", 470f, 320f);
            rig.Pointer("e", 470f, 320f);
            Assert.AreEqual(20f, target.transform.localEulerAngles.y, 1e-3f, "dragging left turns positive");
            rig.Pointer("bh", 480f, 320f);
            rig.Pointer("h", 490f, 320f);
            rig.Pointer("e", 490f, 320f);
            Assert.AreEqual(10f, target.transform.localEulerAngles.y, 1e-3f);
            table.CancelTouch();
            Assert.AreEqual(20f, target.transform.localEulerAngles.y, 1e-3f, "back to where the last drag began");
        }
    }
}
