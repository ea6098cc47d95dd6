using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // A scene helper that keeps its events queued.
    public class QuietHelperScene : SceneHelper
    {
    }

    // The boot scene, the scene helper, the small scenes and components of the shared core, and the text labels.
    [TestFixture]
    public class SceneWidgetEngineTests
    {
        readonly WidgetTestRig rig = new WidgetTestRig();
        readonly List<string> logged = new List<string>();
        Func<string, GameObject> savedLoader;

        [SetUp]
        public void SetUp()
        {
            rig.SetUp<QuietHelperScene>();
            logged.Clear();
            Application.RegisterLogCallback((condition, stackTrace, type) => logged.Add(condition));
            savedLoader = DialogManager.WindowLoader;
        }

        [TearDown]
        public void TearDown()
        {
            Application.RegisterLogCallback(null);
            DialogManager.WindowLoader = savedLoader;
            GameRoot.OverlayExtra = null;
            Scene.Dialog = null;
            Scene.ReturnSceneName = null;
            rig.TearDown();
        }

        SceneHelper Helper { get { return (SceneHelper)rig.scene; } }

        GameObject MakePanel(string name)
        {
            var panel = rig.Make(name);
            var animator = panel.AddComponent<MotionAnimator>();
            animator.motions.Add(new CMotion.MotionSet());
            animator.motions.Add(new CMotion.MotionSet());
            return panel;
        }

        static CMotion.MotionSet Entry(GameObject panel, int i) { return panel.GetComponent<MotionAnimator>().motions[i]; }

        [Test]
        public void BootFadesTheLogoHoldsAndLeavesForTheTitle()
        {
            var bootObject = rig.Make("Boot");
            bootObject.SetActive(false);
            var boot = bootObject.AddComponent<BootScene>();
            boot.uiRoot = rig.uiRoot;
            boot.logoPanel = rig.Make("Logo").AddComponent<MeshPart>();
            var log = bootObject.AddComponent<PostedEventLog>();
            bootObject.SetActive(true);
            var alphas = new List<float>();
            var states = new List<int>();
            for (int i = 0; i < 64 * 4; i++)
            {
                rig.Frames(1);
                states.Add(boot.stateRunner.GetState());
                alphas.Add(boot.logoPanel.GetColor().a);
            }
            Assert.AreEqual(0, states[0]);
            Assert.IsTrue(GameRoot.System.BootFlag);
            Assert.AreEqual(1, states[1]);
            Assert.AreEqual(0f, alphas[1], "the fade-in starts at alpha 0");
            int lastFadeIn = states.LastIndexOf(1), lastFadeOut = states.LastIndexOf(3);
            Assert.AreEqual(1f, alphas[lastFadeIn], "the fade-in ends at exactly 1");
            Assert.AreEqual(0f, alphas[lastFadeOut], "the fade-out ends at exactly 0");
            Assert.AreEqual(4, states[states.Count - 1]);
            CollectionAssert.AreEqual(new[] { 0, 1, 2, 3, 4 }, Distinct(states));
            Assert.AreEqual(1, log.names.FindAll(n => n == BootScene.EndEvent).Count, "the end event once");
            Assert.AreEqual(Scene.TitleScene, Scene.ReturnSceneName, "the title, remembered");
            Assert.AreEqual(1, logged.FindAll(l => l.Contains("Services/MainAudio")).Count, "services created once");

            // Other events change nothing.
            Scene.PostEvent("Other", null, false);
            rig.Frames(2);
            Assert.AreEqual(4, boot.stateRunner.GetState());
        }

        static List<int> Distinct(List<int> values)
        {
            var result = new List<int>();
            foreach (int v in values)
                if (result.Count == 0 || result[result.Count - 1] != v)
                    result.Add(v);
            return result;
        }

        [Test]
        public void PanelSwitchesPlayOnlyWhatChanges()
        {
            GameObject a = MakePanel("PanelA"), b = MakePanel("PanelB");
            rig.Frames(1);
            Helper.normalTouchMask = 3;
            Helper.switchTouchMask = 8;
            int done = 0;
            Helper.SwitchPanel(new[] { a }, () => done++, true);
            Assert.AreEqual(8, rig.dispatcher.layerMask);
            Assert.IsFalse(Entry(a, 0).Finished);
            rig.Frames(2);
            Assert.AreEqual(1, done, "the first switch ends with the first entering motion");
            Assert.AreEqual(3, rig.dispatcher.layerMask);

            // Again to the same panel: nothing plays, the wait ends at once.
            Helper.SwitchPanel(new[] { a }, () => done++, false);
            Assert.AreEqual(2, done);
            Assert.IsTrue(Entry(a, 0).Finished);
            Assert.IsTrue(a.activeSelf);

            Helper.SwitchPanel(new[] { b }, () => done++, false);
            Assert.IsFalse(Entry(a, 1).Finished, "the leaving motion plays");
            rig.Frames(2);
            Assert.AreEqual(3, done);
            Assert.IsFalse(a.activeSelf);
            CollectionAssert.AreEqual(new[] { b }, Helper.shownPanels);

            Helper.PlayHideMotion(() => done++, true);
            rig.Frames(2);
            Assert.AreEqual(4, done);
            Assert.IsFalse(b.activeSelf);

            // Nothing shown: the callback at once and the mask untouched.
            rig.dispatcher.layerMask = 7;
            Helper.PlayHideMotion(() => done++, true);
            Assert.AreEqual(5, done);
            Assert.AreEqual(7, rig.dispatcher.layerMask);
        }

        LoadingOverlay MakeCover()
        {
            var holder = rig.Make("OverlayExtra");
            var cover = holder.AddComponent<LoadingOverlay>();
            cover.overlay = rig.Make("CoverQuad");
            GameRoot.OverlayExtra = holder;
            return cover;
        }

        [Test]
        public void TheCurtainIsHandedToTheCoverAndReleasedAfterTheNextEntry()
        {
            int done = 0;
            Helper.PlayEntryMotion(() => done++);
            Assert.AreEqual(1, done, "no cover held: called back before returning");
            Assert.IsTrue(Helper.ready);

            LoadingOverlay cover = MakeCover();
            var curtain = MakePanel("Curtain");
            curtain.transform.position = new Vector3(5f, 6f, 7f);
            curtain.layer = 4;
            Helper.curtain = curtain;
            rig.Frames(1);
            Helper.RunWhenReady(() => done++);
            Assert.AreEqual(2, done);
            Assert.IsTrue(cover.IsTakenOver());
            Assert.IsTrue(cover.overlay.activeSelf);
            Assert.AreEqual(8f, cover.overlay.transform.localPosition.z);
            Assert.AreEqual(4, cover.overlay.layer);

            // The next scene: its curtain opens, then the cover is released; a load waits for that.
            var next = MakePanel("NextCurtain");
            Helper.curtain = next;
            rig.Frames(1);
            Helper.PlayEntryMotion(() => done++);
            Assert.IsFalse(Helper.ready);
            Helper.StartLoadScene("Nowhere", false, true);
            Assert.IsNull(Scene.ReturnSceneName, "no load before the scene is ready");
            rig.Frames(3);
            Assert.AreEqual(3, done);
            Assert.IsFalse(cover.IsTakenOver());
            Assert.IsFalse(cover.overlay.activeSelf);
            Assert.AreEqual("Nowhere", Scene.ReturnSceneName);
        }

        [Test]
        public void TheDataVersionCheckSendsThePlayerBackOnlyWhenTheVersionChanged()
        {
            int calls = 0;
            GlobalSystem system = GameRoot.System;
            var saved = new bool[6];
            for (int stage = 1; stage <= 5; stage++)
            {
                saved[stage] = system.IsTutorialFlagSet("TS" + stage);
                system.SetTutorialFlag("TS" + stage, stage == 4, false);
            }
            try
            {
                Assert.AreEqual(4, system.GetTutorialStage());
                Helper.RunAfterDataVersionCheck(() => calls++);
                Assert.AreEqual(1, calls, "before the tutorial's end nothing is asked");
            }
            finally
            {
                for (int stage = 1; stage <= 5; stage++)
                    system.SetTutorialFlag("TS" + stage, saved[stage], false);
            }

            var windows = new List<GameObject>();
            DialogManager.WindowLoader = path => {
                var window = rig.Make(path);
                var frame = rig.Make(DialogManager.FrameName);
                frame.transform.parent = window.transform;
                var motion = frame.AddComponent<MotionAnimator>();
                motion.motions.Add(new CMotion.MotionSet());
                motion.motions.Add(new CMotion.MotionSet());
                windows.Add(window);
                return window;
            };
            Scene.Dialog = rig.uiRoot.AddComponent<DialogManager>();
            rig.Frames(2);
            GameRoot.MasterDataVersion = "v1";
            Helper.OnDataVersion(new CommResult { StatusCode = 0 }, "v1", () => calls++);
            Helper.OnDataVersion(new CommResult { StatusCode = 3002 }, "v2", () => calls++);
            Assert.AreEqual(3, calls);
            Assert.IsNull(Scene.Dialog.GetCurrentParam());
            Helper.OnDataVersion(new CommResult { StatusCode = 0 }, "v2", () => calls++);
            Assert.AreEqual(3, calls, "a changed version does not go on");
            var param = Scene.Dialog.GetCurrentParam() as MessageDialogParam;
            Assert.IsNotNull(param);
            Assert.AreEqual(8, param.contentKind);
            Assert.AreEqual(0.5f, param.overlayAlpha);
        }

        [Test]
        public void ResetsHelpBarAndBadSenders()
        {
            var button = rig.MakeTouchable<UIButton>("Pressed", 0f, Color.white);
            rig.Pointer("bh", 480f, 320f);
            Assert.IsTrue(button.isPressed);
            Helper.InvokeComponentHook(button.gameObject);
            Assert.IsFalse(button.isPressed);
            Assert.Throws<InvalidCastException>(() => Helper.InvokeComponentHook("not an object"));

            Helper.ShowHelpTextRaw("nothing to show it");
            var holder = rig.Make("HelpHolder");
            var barObject = rig.Make(SceneHelper.HelpBarName);
            barObject.transform.parent = holder.transform;
            var bar = barObject.AddComponent<ScrollingTextBar>();
            Helper.helpBarHolder = holder.transform;
            Assert.AreSame(bar, Helper.FindHelpBar());
            Helper.ShowHelpTextRaw("hello");
            Assert.AreEqual("hello", bar.text);
            Helper.ShowHelpText("HELP_KEY");
            Assert.AreEqual("HELP_KEY", bar.text);
            Helper.ClearHelpText();
            Assert.AreEqual("", bar.text);
        }

        [Test]
        public void AWebViewProbeOpensOnceAndClosesOnItsMessage()
        {
            var probe = rig.Make("Probe").AddComponent<WebViewProbe>();
            probe.address = "http://127.0.0.1/help";
            rig.Frames(1);
            WebViewObject first = probe.webView;
            Assert.IsNotNull(first);
            Assert.AreSame(probe.transform, first.transform.parent);
            probe.Open();
            Assert.AreSame(first, probe.webView);
            probe.OnPageMessage("other");
            Assert.IsNotNull(probe.webView);
            first.CallFromJS(WebViewProbe.CloseMessage);
            Assert.IsNull(probe.webView);
            rig.Frames(1);
            Assert.IsTrue(first == null);
        }

        [Test]
        public void LabelsAndLabelTables()
        {
            var labelObject = rig.Make("Label");
            var label = labelObject.AddComponent<TextLabel>();
            label.TextKey = "  TITLE_KEY ";
            Assert.AreEqual("TITLE_KEY", label.GetSourceText(), "the key is trimmed");
            Assert.AreSame(label, label.AddArgument("{n}", "1").AddArgument("{n}", "2"));
            Assert.AreEqual("2", label.Arguments["{n}"]);
            Assert.IsNull(label.GetText(), "no text mesh");
            // A key with spaces finds the text of its trimmed name.
            var shown = rig.Make("ShownLabel");
            TextMesh mesh = shown.AddComponent<TextMesh>();
            var shownLabel = shown.AddComponent<TextLabel>();
            shownLabel.TextKey = "  TITLE_KEY ";
            ContentsDatabase.RegisterTable(ContentsDatabase.Category.Text, new TextTable {
                Rows = new[] { new TextRecord { Key = new NameKey { Value = "TITLE_KEY" }, Text = "Title {n}" } } });
            try
            {
                shownLabel.AddArgument("{n}", "3").Refresh();
                Assert.AreEqual("Title 3", mesh.text);
            }
            finally
            {
                ContentsDatabase.RegisterTable(ContentsDatabase.Category.Text, new TextTable());
            }
            var system = labelObject.AddComponent<SystemTextLabel>();
            system.TextKey = "  TITLE_KEY ";
            Assert.AreEqual("  TITLE_KEY ", system.GetSourceText());

            var info = labelObject.AddComponent<InfoLabel>();
            info.label = label;
            rig.Frames(1);
            Assert.AreEqual(4, label.Arguments.Count);
            Assert.AreEqual(InfoLabel.Texts[3], label.Arguments[InfoLabel.Placeholders[3]]);

            var table = rig.Make("Table").AddComponent<TextLabelTable>();
            var entry = new TextLabelEntry();
            table.AddLabel(entry);
            table.AddLabel(entry);
            Assert.AreEqual(1, table.GetLabelCount());
            table.SetLabelText(0, 0);
            Assert.Throws<IndexOutOfRangeException>(() => table.SetLabelText(0, 1));
            Assert.AreEqual(1, table.GetLabel(0).textIndex, "stored before the lookup failed");
            Assert.Throws<ArgumentOutOfRangeException>(() => table.GetLabel(3));
            table.TrimLabels();
            Assert.AreEqual(0, table.GetLabelCount());
        }

        [Test]
        public void TheTouchEffectFollowsTheFingerAndClosesAfterItsOpening()
        {
            var effect = rig.Make("TouchEffect").AddComponent<TouchEffect>();
            effect.EffectObject = rig.Make("Sparkle");
            effect.FirstMotion = MakePanel("First").GetComponent<MotionAnimator>();
            effect.SecondMotion = MakePanel("Second").GetComponent<MotionAnimator>();
            effect.SecondMotion.motions.Add(new CMotion.MotionSet());
            rig.Frames(1);
            var state = new PointerState();
            effect.ReadPointer = () => state;

            state = new PointerState { ended = true, position = new Vector3(1f, 1f, 0f) };
            rig.Frames(1);
            Assert.IsFalse(effect.Active, "an end without a beginning shows nothing");

            state = new PointerState { began = true, held = true, position = new Vector3(10f, 20f, 0f) };
            rig.Frames(1);
            Assert.IsTrue(effect.Active);
            Assert.IsTrue(effect.EffectObject.activeSelf);
            state = new PointerState { held = true, position = new Vector3(30f, 40f, 0f) };
            rig.Frames(1);
            Assert.AreEqual(30f, effect.EffectObject.transform.position.x);
            state = new PointerState { ended = true, position = new Vector3(99f, 99f, 0f) };
            rig.Frames(3);
            Assert.IsFalse(effect.Active);
            Assert.AreEqual(30f, effect.EffectObject.transform.position.x, "the last held position is kept");

            // The touch reader follows one finger: the first while none is tracked, then only the tracked one.
            Native.SetTouches(2);
            try
            {
                PointerState first = effect.ReadTouch();
                Assert.IsTrue(first.held);
                Assert.AreEqual(100, effect.TrackedFinger);
                Assert.AreEqual(0f, first.position.x);
                effect.TrackedFinger = 101;
                Assert.AreEqual(10f, effect.ReadTouch().position.x);
                effect.TrackedFinger = 7;
                PointerState none = effect.ReadTouch();
                Assert.IsFalse(none.held || none.began || none.ended, "every touch skipped");
                Native.SetTouches(0);
                effect.ReadTouch();
                Assert.IsNull(effect.TrackedFinger);
            }
            finally
            {
                Native.SetTouches(-1);
            }
        }

        [Test]
        public void ComponentPairsSkipTheTargetsThatMatchTheSelector()
        {
            var go = rig.Make("Pair");
            SelectorTarget second;
            int selector;
            Assert.IsNull(GameUtil.FindComponentPair<SelectorSource, SelectorTarget>(out second, out selector, go));
            Assert.IsNull(second);
            Assert.AreEqual(0, selector);
            var source = go.AddComponent<SelectorSource>();
            source.selector = 3;
            go.AddComponent<SelectorTarget>().skipFor = 3;
            var wanted = go.AddComponent<SelectorTarget>();
            wanted.skipFor = 1;
            Assert.AreSame(source, GameUtil.FindComponentPair<SelectorSource, SelectorTarget>(out second, out selector, go));
            Assert.AreEqual(3, selector);
            Assert.AreSame(wanted, second);
        }

        [Test]
        public void TheThreeChoiceSceneTakesAChoiceShowsTheResultAndComesBack()
        {
            var go = rig.Make("TriChoice");
            go.SetActive(false);
            var tri = go.AddComponent<TriChoiceScene>();
            tri.uiRoot = rig.uiRoot;
            TriChoiceSceneRefs refs = tri.sceneRefs;
            refs.panel = MakePanel("ChoicePanel");
            var stage = rig.Make("Stage");
            for (int i = 0; i < 12; i++)
            {
                refs.optionObjects[i] = rig.Make("Option" + i);
                refs.optionObjects[i].transform.parent = stage.transform;
            }
            refs.optionObjects[8].AddComponent<MotionSequence>();
            refs.optionObjects[8].SetActive(false);
            refs.fader = rig.Make("Fader").AddComponent<AlphaFader>();
            refs.choiceFrame = rig.Make("ChoiceFrame");
            refs.resultFrame = rig.Make("ResultFrame");
            refs.resultFrame.SetActive(false);
            refs.hintObject = rig.Make("Hint");
            tri.resultRefs.resultObjectA = rig.Make("ResultA");
            tri.resultRefs.resultObjectA.SetActive(false);
            go.SetActive(true);
            rig.Frames(1);
            Assert.AreEqual(0, tri.stateMachine.GetState());
            Assert.AreEqual(1, tri.step, "set up, the panel still entering");
            Assert.IsFalse(refs.hintObject.activeSelf);

            Scene.PostEvent("NotAChoice", null, false);
            rig.Frames(1);
            Assert.AreEqual(2, tri.step, "the switch ended; the unknown event changed nothing");
            Scene.PostEvent(TriChoiceScene.ChoiceEvents[1], null, false);
            rig.Frames(2);
            Assert.AreEqual(7, tri.step);
            Assert.IsFalse(tri.firstOptionChosen);
            Assert.AreSame(refs.optionObjects[1], tri.chosen);
            Assert.IsNotNull(tri.model);
            Assert.IsTrue(tri.model.activeSelf);
            CollectionAssert.AreEqual(new[] { 5, 7, 9, 11, 13, 8, 10, 5, 14, 9, 10 },
                                      tri.model.GetComponent<MotionSequence>().motions);
            rig.Frames(60);
            Assert.AreEqual(7, tri.step);
            rig.Frames(1);
            Assert.AreEqual(14, tri.step, "a model whose animation never plays is left after 61 frames");
            rig.Frames(40);
            Assert.AreEqual(17, tri.step);
            Assert.AreEqual(1, tri.stateMachine.GetState());
            Assert.IsTrue(refs.resultFrame.activeSelf);
            Assert.IsFalse(refs.choiceFrame.activeSelf);
            Assert.IsTrue(tri.model == null);

            // A sender that is no game object fails that event's handling only; the next event still comes through.
            Scene.PostEvent(TriChoiceScene.ReturnEvents[1], "not an object", false);
            Scene.PostEvent(TriChoiceScene.ReturnEvents[0], null, false);
            rig.Frames(1);
            Assert.AreEqual(1, tri.stateMachine.GetState());
            Assert.IsFalse(tri.resultRefs.resultObjectA.activeSelf, "the failed event changed nothing");
            Assert.IsTrue(logged.Exists(l => l.Contains("InvalidCastException")));
            rig.Frames(2);
            Assert.AreEqual(0, tri.stateMachine.GetState());
            Assert.IsTrue(tri.resultRefs.resultObjectA.activeSelf);
            Assert.IsTrue(refs.choiceFrame.activeSelf);
            Assert.LessOrEqual(tri.step, 2);
        }

        [Test]
        public void TheThreeChoiceSceneTakesAChoiceWhileItsPanelIsStillEntering()
        {
            var go = rig.Make("TriChoiceEarly");
            go.SetActive(false);
            var tri = go.AddComponent<TriChoiceScene>();
            tri.uiRoot = rig.uiRoot;
            go.SetActive(true);
            rig.Frames(2);
            Assert.AreEqual(1, tri.step, "no panel switch ends: the wait stays at step 1");
            Scene.PostEvent(TriChoiceScene.ChoiceEvents[2], null, false);
            rig.Frames(2);
            Assert.AreEqual(7, tri.step);
            Assert.IsFalse(tri.firstOptionChosen);
            Scene.PostEvent(TriChoiceScene.ChoiceEvents[0], null, false);
            rig.Frames(1);
            Assert.AreEqual(7, tri.step, "a choice outside the wait changes nothing");
        }

        // A legacy animation on the object holding the given clips (the first also its default clip), each lasting the
        // given seconds.
        static Animation AddClips(GameObject go, float seconds, params string[] names)
        {
            var animation = go.AddComponent<Animation>();
            foreach (string name in names)
            {
                var clip = new AnimationClip();
                clip.name = name;
                clip.SetCurve("", typeof(Transform), "localPosition.z", AnimationCurve.Linear(0, 0, seconds, 0));
                animation.AddClip(clip, name);
                if (animation.clip == null)
                    animation.clip = clip;
            }
            return animation;
        }

        [Test]
        public void TheThreeChoiceSceneWaitsWhileTheModelsAnimationPlays()
        {
            var go = rig.Make("TriChoiceAnimated");
            go.SetActive(false);
            var tri = go.AddComponent<TriChoiceScene>();
            tri.uiRoot = rig.uiRoot;
            TriChoiceSceneRefs refs = tri.sceneRefs;
            refs.panel = MakePanel("AnimatedChoicePanel");
            var stage = rig.Make("AnimatedStage");
            var animations = new Animation[12];
            for (int i = 0; i < 12; i++)
            {
                refs.optionObjects[i] = rig.Make("AnimatedOption" + i);
                refs.optionObjects[i].transform.parent = stage.transform;
            }
            for (int i = 0; i < 3; i++)
            {
                animations[i] = AddClips(refs.optionObjects[i], 10f, "idle", TriChoiceScene.LeavingClip,
                                         TriChoiceScene.ChosenClip);
                animations[i + 3] = AddClips(refs.optionObjects[i + 3], 10f, TriChoiceScene.WaitingClip,
                                             TriChoiceScene.PartnerLeavingClip, TriChoiceScene.FirstPartnerClip,
                                             TriChoiceScene.SecondPartnerClip);
                refs.optionObjects[i + 3].transform.localPosition = new Vector3(5f, 6f, 7f);
            }
            animations[6] = AddClips(refs.optionObjects[6], 10f, TriChoiceScene.StageClip);
            // The second model's template: its default clip lasts half a second.
            GameObject template = refs.optionObjects[8];
            AddClips(template, 0.5f, "model");
            template.AddComponent<MotionSequence>();
            template.SetActive(false);
            refs.fader = rig.Make("AnimatedFader").AddComponent<AlphaFader>();
            refs.choiceFrame = rig.Make("AnimatedChoiceFrame");
            refs.resultFrame = rig.Make("AnimatedResultFrame");
            refs.resultFrame.SetActive(false);
            go.SetActive(true);
            rig.Frames(1);
            Assert.AreEqual(1, tri.step);
            for (int i = 0; i < 3; i++)
            {
                Assert.IsTrue(animations[i].IsPlaying("idle"), "option " + i + " plays its default clip");
                Assert.IsTrue(animations[i + 3].IsPlaying(TriChoiceScene.WaitingClip), "partner " + i + " waits");
                Assert.AreEqual(Vector3.zero, refs.optionObjects[i + 3].transform.localPosition);
            }

            rig.Frames(1);
            Scene.PostEvent(TriChoiceScene.ChoiceEvents[1], null, false);
            rig.Frames(2);
            Assert.AreEqual(7, tri.step);
            foreach (int i in new[] { 0, 2 })
            {
                Assert.IsTrue(animations[i].IsPlaying(TriChoiceScene.LeavingClip), "option " + i + " leaves");
                Assert.IsTrue(animations[i + 3].IsPlaying(TriChoiceScene.PartnerLeavingClip), "partner " + i + " leaves");
            }
            Assert.IsTrue(animations[1].IsPlaying(TriChoiceScene.ChosenClip));
            Assert.IsTrue(animations[4].IsPlaying(TriChoiceScene.SecondPartnerClip));
            Assert.IsTrue(animations[6].IsPlaying(TriChoiceScene.StageClip));
            Assert.IsNotNull(tri.model);
            Assert.IsTrue(tri.model.animation.isPlaying, "the model plays its default clip");

            // Half a second of the model's clip: the scene waits without counting idle frames.
            rig.Frames(16);
            Assert.IsTrue(tri.animationSeen);
            Assert.AreEqual(0, tri.idleFrames);
            Assert.AreEqual(7, tri.step);
            for (int i = 0; i < 120 && tri.step == 7; i++)
                rig.Frames(1);
            Assert.AreEqual(14, tri.step, "the clip ended and 61 idle frames passed");
            Assert.AreEqual(61, tri.idleFrames);
        }

        [Test]
        public void ACrossFadeStartsItsClipAndPlayingFollowsTheState()
        {
            Animation animation = AddClips(rig.Make("CrossFaded"), 0.5f, "walk", "run");
            Assert.IsNull(GameUtil.CrossFadeAnimation(animation, "fly", 10f, 1));
            Assert.IsFalse(animation.isPlaying, "a clip the animation lacks changes nothing");
            Assert.IsNull(GameUtil.CrossFadeAnimation(null, "walk", 10f, 1));
            Assert.IsFalse(GameUtil.IsAnimationPlaying(null));

            AnimationState walk = GameUtil.CrossFadeAnimation(animation, "walk", 10f, 1);
            Assert.IsNotNull(walk);
            Assert.AreEqual(WrapMode.ClampForever, walk.wrapMode, "wrap mode 1 holds the last frame");
            Assert.AreEqual(0f, walk.time);
            Assert.IsTrue(animation.IsPlaying("walk"));
            Assert.IsTrue(GameUtil.IsAnimationPlaying(walk));
            rig.Frames(40);
            Assert.IsTrue(walk.enabled, "a clamped state stays on");
            Assert.IsFalse(GameUtil.IsAnimationPlaying(walk), "past its length it counts as finished");

            AnimationState run = GameUtil.CrossFadeAnimation(animation, "run", 5f, (int)WrapMode.Loop);
            Assert.AreEqual(WrapMode.Loop, run.wrapMode);
            rig.Frames(40);
            Assert.IsTrue(GameUtil.IsAnimationPlaying(run), "a looping state always plays");
            walk.wrapMode = WrapMode.Once;
            walk.enabled = false;
            walk.time = 0f;
            Assert.IsFalse(GameUtil.IsAnimationPlaying(walk), "a state switched off does not play");
        }

        [Test]
        public void MaterialHelpersSetTheColour()
        {
            Native.UseGraphicsDevice();
            Shader shader = Native.CreateShader("Shader \"Test/WidgetTint\" { Properties { _Color (\"Color\", Color) = " +
                                                "(1, 1, 1, 1) } SubShader { Pass { Color [_Color] } } }");
            var material = new Material(shader);
            try
            {
                GameUtil.SetMaterialColor(material, new Color(0.25f, 0.5f, 0.75f, 1f));
                Assert.AreEqual(0.5f, material.GetColor(GameUtil.ColorProperty).g, 1e-6f);
                GameUtil.SetRenderQueue(material, 3100);
                GameUtil.SetMaterialColor(null, Color.red);
                GameUtil.SetRenderQueue((Material)null, 1);
            }
            finally
            {
                VexilEngine.Object.DestroyImmediate(material);
            }
        }

        [Test]
        public void AnEventOnlySceneHandsItsEventsOn()
        {
            var go = rig.Make("EventOnly");
            go.SetActive(false);
            var scene = go.AddComponent<EventOnlyScene>();
            scene.uiRoot = rig.uiRoot;
            go.SetActive(true);
            rig.Frames(1);
            Scene.PostEvent("Anything", null, false);
            Assert.AreEqual(1, scene.GetPendingCount());
            rig.Frames(1);
            Assert.AreEqual(0, scene.GetPendingCount());
        }
    }
}
