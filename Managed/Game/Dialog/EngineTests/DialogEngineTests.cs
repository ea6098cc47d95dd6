using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // A window component that counts the messages the dialog manager sends it.
    public class DialogMessageCounter : MonoBehaviour
    {
        public int refreshes;
        public void Refresh() { ++refreshes; }
    }

    // A scene that hands its events to the dialog manager every frame and records those nobody consumed.
    public class DialogTestScene : Scene
    {
        public readonly List<KeyValuePair<string, object>> unconsumed = new List<KeyValuePair<string, object>>();

        protected override void OnSceneUpdate() { DispatchPendingEvents(); }
        protected override void OnSceneEvent(string name, object sender)
        {
            unconsumed.Add(new KeyValuePair<string, object>(name, sender));
        }
    }

    [TestFixture]
    public class DialogEngineTests
    {
        const float kFrame = 1f / 60f;
        GameObject root;
        GameObject sceneObject;
        GameObject ui;
        DialogTestScene scene;
        DialogManager dialogs;
        TouchDispatcher touch;
        readonly List<string> loaded = new List<string>();
        readonly List<GameObject> built = new List<GameObject>();
        readonly Dictionary<string, string> texts = new Dictionary<string, string>();
        readonly List<string> reports = new List<string>();
        Func<string, GameObject> savedLoader;
        Action<GameObject, string> savedWriter;
        Action<string> savedReporter;

        [SetUp]
        public void SetUp()
        {
            Native.UseTestLevels();
            if (!GameRoot.IsInitialized)
            {
                ContentsDatabase.ResourceReader = path => EmptyTextFile();
                root = new GameObject("GameRoot");
                root.AddComponent<GameRoot>();
            }
            GameRoot.Fade = null;
            GameRoot.ErrorRecorded = false;
            loaded.Clear();
            built.Clear();
            texts.Clear();
            reports.Clear();
            savedLoader = DialogManager.WindowLoader;
            savedWriter = DialogManager.TextWriter;
            savedReporter = DialogManager.Reporter;
            DialogManager.WindowLoader = BuildStandIn;
            DialogManager.TextWriter = (child, text) => texts[child.name] = text;
            DialogManager.Reporter = reports.Add;
            Scene.IsChangingScene = false;
            ui = new GameObject("UI");
            touch = ui.AddComponent<TouchDispatcher>();
            touch.layerMask = 0x55;
            dialogs = ui.AddComponent<DialogManager>();
            sceneObject = new GameObject("SceneRoot");
            sceneObject.SetActive(false);
            scene = sceneObject.AddComponent<DialogTestScene>();
            scene.uiRoot = ui;
            sceneObject.SetActive(true);
            Native.RunFrame(kFrame);
        }

        [TearDown]
        public void TearDown()
        {
            DialogManager.WindowLoader = savedLoader;
            DialogManager.TextWriter = savedWriter;
            DialogManager.Reporter = savedReporter;
            foreach (GameObject go in built)
                if (go != null)
                    VexilEngine.Object.DestroyImmediate(go);
            VexilEngine.Object.DestroyImmediate(sceneObject);
            VexilEngine.Object.DestroyImmediate(ui);
        }

        static byte[] EmptyTextFile()
        {
            var stream = new System.IO.MemoryStream();
            new ContentsTypeModel().Serialize(stream, new TextTable());
            return stream.ToArray();
        }

        static GameObject s_StandInWindow;

        // The stand-in window the data builder made from DialogWindow.txt (the bundle's main asset), loaded once: a
        // frame with zero-length opening and closing motions, the named text children, two parts, the check parts,
        // two named buttons, the notice window's line-count parts and the value child.
        internal static GameObject StandInWindow()
        {
            if (s_StandInWindow == null)
            {
                string file = Path.Combine(Environment.GetEnvironmentVariable("VEXIL_EXPORT_TEST_LEVELS"),
                                           "dialogwindow.vexil3d");
                AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(File.ReadAllBytes(file));
                // The bundle is read on the loading thread: wait for it in real time, a frame at a time.
                var clock = System.Diagnostics.Stopwatch.StartNew();
                while (!request.isDone && clock.Elapsed.TotalSeconds < 30)
                {
                    Native.RunFrame(kFrame);
                    System.Threading.Thread.Sleep(2);
                }
                Assert.IsTrue(request.isDone, "the stand-in window's bundle loads");
                s_StandInWindow = request.assetBundle.mainAsset as GameObject;
                Assert.IsNotNull(s_StandInWindow, "the bundle's main asset is the window");
            }
            return s_StandInWindow;
        }

        GameObject BuildStandIn(string path)
        {
            if (Array.IndexOf(DialogManager.ContentPrefabs, path) < 0)
                loaded.Add(path);
            var window = (GameObject)VexilEngine.Object.Instantiate(StandInWindow());
            window.name = path;
            built.Add(window);
            return window;
        }

        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Native.RunFrame(kFrame);
        }

        void OpenAndSettle(DialogParam param)
        {
            dialogs.Open(param);
            Frames(4);
        }

        [Test]
        public void EachKindOpensForItsExactParameterClass()
        {
            foreach (DialogKind kind in DialogKind.All.Where(k => !k.sub))
            {
                loaded.Clear();
                int opened = 0, closed = 0;
                var param = (DialogParam)Activator.CreateInstance(kind.paramType);
                param.title = "T";
                param.onOpened = () => ++opened;
                param.onClosed = () => ++closed;
                dialogs.Open(param);
                Frames(4);
                Assert.AreEqual(kind.prefab, loaded.FirstOrDefault(), kind.paramType.Name);
                Assert.IsTrue(dialogs.ready, kind.paramType.Name + " opened");
                Assert.AreEqual(1, opened, kind.paramType.Name + " opened event");
                Assert.AreSame(param, dialogs.GetCurrentParam());
                if (kind.layer)
                {
                    Assert.IsNotNull(dialogs.layerWindow);
                    Assert.AreEqual(650f, dialogs.layerWindow.transform.localPosition.z);
                    dialogs.CloseLayer(true);
                    Frames(4);
                    Assert.IsNull(dialogs.layerWindow);
                    continue;
                }
                Assert.AreSame(ui.transform, dialogs.currentWindow.transform.parent, "under the UI root");
                dialogs.Close();
                Frames(4);
                Assert.AreEqual(1, closed, kind.paramType.Name + " closed event");
                Assert.IsNull(dialogs.currentWindow);
            }
        }

        sealed class DerivedNotice : NoticeDialogParam
        {
        }

        sealed class ForeignParam : DialogParam
        {
        }

        [Test]
        public void AnUnknownParameterClassShowsNothingStaysReadyAndClosesOnce()
        {
            int closed = 0;
            dialogs.Open(new DerivedNotice { onClosed = () => ++closed });
            dialogs.Open(new ForeignParam { onClosed = () => ++closed });
            dialogs.Open(new ForeignParam { onClosed = () => ++closed });
            Frames(2);
            Assert.AreEqual(3, closed, "each caller's close callback once");
            Assert.IsTrue(dialogs.ready);
            Assert.AreEqual(0x55, touch.layerMask, "touch mask untouched");
            Assert.IsEmpty(loaded);
            Assert.AreEqual(2, reports.Count, "each class reported once");
            OpenAndSettle(new NoticeDialogParam());
            Assert.AreEqual(DialogKind.For(typeof(NoticeDialogParam)).prefab, loaded.Single());
        }

        [Test]
        public void OpeningTakesTheTouchesAwayAndClosingGivesThemBack()
        {
            dialogs.Open(new NoticeDialogParam { title = "Hello", message = "World" });
            Assert.IsFalse(dialogs.ready);
            Assert.AreEqual(0, touch.layerMask, "no touches during the opening");
            dialogs.Open(new NoticeDialogParam());
            dialogs.Close();
            Frames(4);
            Assert.AreEqual(1, loaded.Count, "two opens in one frame open one");
            Assert.IsTrue(dialogs.ready, "the close during the opening was ignored");
            Assert.IsNotNull(dialogs.currentWindow);
            Assert.AreEqual(dialogs.dialogLayerMask, touch.layerMask);
            Assert.AreEqual("Hello", texts[DialogManager.TitleChild]);
            Assert.AreEqual("World", texts[DialogManager.MessageChild]);
            dialogs.Close();
            Assert.AreEqual(0, touch.layerMask);
            Frames(4);
            Assert.AreEqual(0x55, touch.layerMask);
        }

        [Test]
        public void NestedDialogsReturnToTheOuterOne()
        {
            var outer = new NoticeDialogParam();
            OpenAndSettle(outer);
            GameObject outerWindow = dialogs.currentWindow;
            dialogs.PushState();
            Assert.AreEqual(1, dialogs.GetStateDepth());
            int innerClosed = 0;
            var inner = new MessageDialogParam { onClosed = () => ++innerClosed };
            OpenAndSettle(inner);
            Assert.AreSame(inner, dialogs.GetCurrentParam());
            dialogs.Close();
            Frames(4);
            Assert.AreEqual(1, innerClosed);
            Assert.AreEqual(dialogs.dialogLayerMask, touch.layerMask, "the outer dialog stays touchable");
            dialogs.PopState();
            Assert.AreEqual(0, dialogs.GetStateDepth());
            Assert.AreSame(outer, dialogs.GetCurrentParam());
            Assert.AreSame(outerWindow, dialogs.currentWindow);
            dialogs.PopState();
            Assert.AreSame(outer, dialogs.GetCurrentParam(), "an empty stack changes nothing");
            Assert.AreEqual(1, reports.Count);
        }

        // Slot per event name, and whether the dialog closes after it.
        static readonly Dictionary<string, Tuple<string, bool>> s_Expected = new Dictionary<string, Tuple<string, bool>> {
            { "DialogButton1", Tuple.Create("onButton1", true) }, { "DialogButton2", Tuple.Create("onButton2", true) },
            { "DialogCancel", Tuple.Create("onCancel", true) }, { "DialogButton3", Tuple.Create("onButton3", true) },
            { "DialogChoice1", Tuple.Create("onChoice1", true) }, { "DialogChoice2", Tuple.Create("onChoice2", true) },
            { "DialogChoice3", Tuple.Create("onChoice3", true) }, { "DialogChoice4", Tuple.Create("onChoice4", true) },
            { "DialogChoice5", Tuple.Create("onChoice5", true) }, { "DialogChoice6", Tuple.Create("onChoice6", true) },
            { "DialogAction1", Tuple.Create("onAction1", false) }, { "DialogAction2", Tuple.Create("onAction2", false) },
            { "DialogPageB", Tuple.Create("onPage", false) }, { "DialogAction3", Tuple.Create("onAction3", false) },
            { "DialogChoice7", Tuple.Create("onChoice7", true) }, { "DialogChoice8", Tuple.Create("onChoice8", true) },
            { "DialogChoice9", Tuple.Create("onChoice9", true) }, { "DialogChoice10", Tuple.Create("onChoice10", true) },
            { "DialogChoice11", Tuple.Create("onChoice11", true) }, { "DialogChoice12", Tuple.Create("onChoice12", true) },
            { "DialogAction4", Tuple.Create("onAction4", false) }, { "DialogAction5", Tuple.Create("onAction5", false) },
            { "DialogChoice13", Tuple.Create("onChoice13", true) }, { "DialogBack", Tuple.Create("onCancel", true) },
            { "DialogChoice14", Tuple.Create("onChoice14", true) }, { "DialogChoice15", Tuple.Create("onChoice15", true) },
            { "DialogChoice16", Tuple.Create("onChoice16", true) }, { "DialogChoice17", Tuple.Create("onChoice17", true) },
            { "DialogChoice18", Tuple.Create("onChoice18", true) }, { "DialogChoice19", Tuple.Create("onChoice19", true) },
            { "DialogChoice20", Tuple.Create("onChoice20", true) }, { "DialogChoice21", Tuple.Create("onChoice21", true) },
            { "DialogStep", Tuple.Create("onStep", true) }, { "DialogFullStep", Tuple.Create("onStep", false) },
            { "DialogFullListStep", Tuple.Create("onListStep", false) },
            { "DialogPanelAction", Tuple.Create("onAction3", false) },
            { "DialogChoice22", Tuple.Create("onChoice22", true) }, { "DialogChoice23", Tuple.Create("onChoice23", true) },
            { "DialogAction6", Tuple.Create("onAction6", false) }, { "DialogSequenceNext", Tuple.Create("onAction7", false) },
            { DialogManager.OpenedEvent, Tuple.Create("onOpened", false) },
            { DialogManager.ClosedEvent, Tuple.Create("onClosed", false) },
        };

        static List<string> FillSlots(DialogParam param)
        {
            var calls = new List<string>();
            foreach (FieldInfo field in typeof(DialogParam).GetFields())
            {
                if (field.FieldType != typeof(Action))
                    continue;
                string name = field.Name;
                field.SetValue(param, (Action)(() => calls.Add(name)));
            }
            param.itemCallback = index => calls.Add("itemCallback " + index);
            return calls;
        }

        [Test]
        public void TheEventTableReachesTheFortyCallbackSlots()
        {
            int slots = typeof(DialogParam).GetFields().Count(f => f.FieldType == typeof(Action) ||
                                                                    f.FieldType == typeof(Action<int>));
            Assert.AreEqual(40, slots);
            Assert.AreEqual(51, DialogManager.EventCases.Count);
            Assert.AreEqual(46, DialogManager.EventCases.Values.Distinct().Count());
            var reached = new HashSet<string>();
            foreach (var entry in s_Expected)
            {
                var param = new SequenceDialogParam();
                List<string> calls = FillSlots(param);
                OpenAndSettle(param);
                calls.Clear();
                Assert.IsTrue(dialogs.HandleEvent(entry.Key, null), entry.Key + " consumed");
                Assert.AreEqual(entry.Value.Item1, calls.FirstOrDefault(), entry.Key);
                reached.Add(entry.Value.Item1);
                Frames(4);
                Assert.AreEqual(entry.Value.Item2, dialogs.currentWindow == null,
                                entry.Key + (entry.Value.Item2 ? " closes" : " stays"));
                if (dialogs.currentWindow != null)
                    dialogs.CloseQuiet();
                Frames(4);
            }
            var items = new ItemListDialogParam { itemKeys = new[] { 0L, ItemKeyUtil.Pack(new ItemKey(5, 1, 0, 0)) } };
            List<string> itemCalls = FillSlots(items);
            OpenAndSettle(items);
            itemCalls.Clear();
            Assert.IsTrue(dialogs.HandleEvent(DialogManager.ItemButtonName(2), null));
            CollectionAssert.AreEqual(new[] { "itemCallback 1" }, itemCalls);
            reached.Add("itemCallback");
            Assert.AreEqual(40, reached.Count, "every one of the forty slots");
        }

        [Test]
        public void EventsThatDoNotBelongToTheDialogAreNotConsumed()
        {
            var param = new NoticeDialogParam();
            OpenAndSettle(param);
            Assert.IsFalse(dialogs.HandleEvent("DialogButton1", null), "empty slot");
            Assert.IsTrue(dialogs.ready, "and nothing closes");
            Assert.IsFalse(dialogs.HandleEvent("SomethingElse", null));
            Assert.IsFalse(dialogs.HandleEvent(null, null));
            Assert.IsFalse(dialogs.HandleEvent("DialogNextPage", null), "page turning only for picture pages");
            dialogs.Close();
            Frames(4);

            int picked = -1;
            var items = new ItemListDialogParam {
                itemKeys = new[] { ItemKeyUtil.Pack(new ItemKey(1, 2, 0, 0)), ItemKeyUtil.Pack(new ItemKey(3, 2, 0, 0)),
                                   ItemKeyUtil.Pack(new ItemKey(51, 2, 0, 0)) },
                itemCallback = index => picked = index,
            };
            OpenAndSettle(items);
            Assert.IsFalse(dialogs.HandleEvent(DialogManager.ItemButtonName(4), null), "button 4 of three entries");
            Assert.IsFalse(dialogs.HandleEvent(DialogManager.ItemButtonName(2), null), "an item of type 3");
            Assert.AreEqual(-1, picked);
            Assert.IsTrue(dialogs.HandleEvent(DialogManager.ItemButtonName(3), null));
            Assert.AreEqual(2, picked);
            Assert.IsTrue(dialogs.ready, "the item list stays open");
        }

        [Test]
        public void AButtonClosesAndTheClosedEventComesBackOnALaterFrame()
        {
            var order = new List<string>();
            var param = new NoticeDialogParam();
            param.onButton1 = () => order.Add("button");
            param.onClosed = () => {
                order.Add("closed");
                Assert.IsTrue(dialogs.ready, "ready again when the closed callback runs");
                Assert.IsNull(dialogs.currentWindow, "the window is gone");
            };
            OpenAndSettle(param);
            Scene.PostEvent("DialogButton1", null, true);
            Frames(6);
            CollectionAssert.AreEqual(new[] { "button", "closed" }, order);
        }

        [Test]
        public void AValueNoticeCarriesTheChosenValue()
        {
            OpenAndSettle(new NoticeValueDialogParam());
            scene.unconsumed.Clear();
            dialogs.Close();
            Frames(4);
            var closed = scene.unconsumed.Single(e => e.Key == DialogManager.ClosedEvent);
            Assert.AreEqual(42, closed.Value);
        }

        [Test]
        public void TheSubChannelRunsApartFromTheMainOne()
        {
            touch.SetOverrideMask(0x7, false);
            OpenAndSettle(new NoticeDialogParam());
            Assert.IsTrue(dialogs.OpenSub(new SubMessageDialogParam { title = "Sub" }));
            Assert.IsTrue(dialogs.subShown);
            Assert.IsFalse(dialogs.OpenSub(new SubChoiceDialogParam()), "busy while opening");
            Assert.AreEqual(0, touch.overrideMask);
            Frames(4);
            Assert.IsTrue(dialogs.subReady);
            Assert.AreEqual(dialogs.subLayerMask, touch.overrideMask);
            Assert.IsNotNull(dialogs.subWindow);
            Assert.IsTrue(dialogs.ready, "the main channel is untouched");
            Assert.IsTrue(dialogs.CloseSub());
            Assert.IsFalse(dialogs.subShown);
            Assert.IsFalse(dialogs.CloseSub(), "busy while closing");
            Frames(4);
            Assert.IsTrue(dialogs.subReady);
            Assert.AreEqual(0x7, touch.overrideMask);
            Assert.IsNull(dialogs.subWindow);
        }

        [Test]
        public void TheStandInWindowComesFromTheDataBuilder()
        {
            GameObject window = BuildStandIn("probe");
            GameObject frame = DialogManager.GetDialogRoot(window);
            Assert.AreEqual(DialogManager.FrameName, frame.name);
            MotionAnimator motion = frame.GetComponent<MotionAnimator>();
            Assert.IsNotNull(motion, "the frame carries its motions");
            Assert.AreEqual(2, motion.entries.Length);
            foreach (string name in new[] { DialogManager.TitleChild, DialogManager.MessageChild, "Button1", "Button2",
                                            DialogManager.NoticeEdgePart })
                Assert.IsNotNull(DialogManager.Child(frame, name), name);
            Assert.AreEqual(42, DialogManager.Child(frame, DialogManager.ValueChild).GetComponent<DialogValue>().value);
        }

        [Test]
        public void TheNoticeFrameFollowsItsLineCount()
        {
            // line count, frame height and centre, lower parts, anchored parts, edge part
            var cases = new[] {
                new[] { 5f, 180f, -30f, -70f, 50f, 16f },
                new[] { 7f, 260f, -70f, -150f, 90f, 20f },
                new[] { 3f, 100f, 10f, 10f, 10f, 12f },
                new[] { 1f, 20f, 50f, 90f, -30f, 8f },
                new[] { 0f, 100f, 10f, 10f, 10f, 12f },
            };
            foreach (float[] c in cases)
            {
                OpenAndSettle(new NoticeDialogParam { title = "t", message = "m", lineCount = (int)c[0] });
                GameObject frame = DialogManager.GetDialogRoot(dialogs.currentWindow);
                string label = "lines " + c[0];
                foreach (string name in DialogManager.NoticeFrameParts)
                {
                    Transform t = DialogManager.Child(frame, name).transform;
                    Assert.AreEqual(c[1], t.localScale.y, 1e-4, label);
                    Assert.AreEqual(3f, t.localScale.x, 1e-4, label);
                    Assert.AreEqual(c[2], t.localPosition.y, 1e-4, label);
                    Assert.AreEqual(1f, t.localPosition.x, 1e-4, label);
                }
                foreach (string name in DialogManager.NoticeLowerParts)
                    Assert.AreEqual(c[3], DialogManager.Child(frame, name).transform.localPosition.y, 1e-4, label);
                foreach (string name in DialogManager.NoticeAnchoredParts)
                    Assert.AreEqual(c[4], DialogManager.Child(frame, name).transform.localPosition.y, 1e-4, label);
                Assert.AreEqual(c[5], DialogManager.Child(frame, DialogManager.NoticeEdgePart).transform.localPosition.y,
                                1e-4, label);
                Assert.AreEqual(100f, DialogManager.Child(frame, DialogManager.NoticeEdgePart).transform.localScale.y,
                                1e-4, "only the frame meshes change height");
                dialogs.Close();
                Frames(4);
            }
        }

        [Test]
        public void KindPartsFollowTheirParameters()
        {
            OpenAndSettle(new ToggleNoticeDialogParam { message = "m", detail = "d", flag = true });
            GameObject frame = DialogManager.GetDialogRoot(dialogs.currentWindow);
            Assert.IsFalse(DialogManager.Child(frame, DialogManager.PartA).activeSelf);
            Assert.IsTrue(DialogManager.Child(frame, DialogManager.PartB).activeSelf);
            Assert.AreEqual("d", texts[DialogManager.DetailChild]);
            dialogs.Close();
            Frames(4);
            OpenAndSettle(new PartsDialogParam { mode = 0 });
            frame = DialogManager.GetDialogRoot(dialogs.currentWindow);
            Assert.IsFalse(DialogManager.Child(frame, DialogManager.PartA).activeSelf);
            Assert.IsTrue(DialogManager.Child(frame, DialogManager.PartB).activeSelf);
            dialogs.Close();
            Frames(4);
            var sequence = new SequenceDialogParam { flagA = 1, flagB = 1 };
            OpenAndSettle(sequence);
            Assert.AreEqual(0, sequence.flagA + sequence.flagB, "both flags cleared on opening");
            Assert.IsTrue(dialogs.HandleEvent("DialogSequenceSkip", null));
            Assert.AreEqual(1, sequence.flagB);
        }
        [Test]
        public void ReloadCompletionByCode()
        {
            var holder = new GameObject("comm");
            built.Add(holder);
            var spy = holder.AddComponent<SpyHandler>();
            CommHandler savedComm = GameRoot.Comm;
            GlobalSystem savedSystem = GameRoot.System;
            GameRoot.Comm = spy;
            GameRoot.System = new GlobalSystem("/nonexistent", "/nonexistent");
            try
            {
                // code -> completion runs, error dialog shown, return event after the dialog closed
                var cases = new[] {
                    Tuple.Create(0, true, false, false), Tuple.Create(1, false, true, false),
                    Tuple.Create(114, false, true, false), Tuple.Create(203, false, true, true),
                };
                foreach (var c in cases)
                {
                    spy.Dialogs.Clear();
                    scene.unconsumed.Clear();
                    GameRoot.System.CharacterDataChanged = true;
                    ContentsUtil.ResultArrived = false;
                    int completed = 0;
                    ContentsUtil.ReloadCompleted(() => ++completed, new CommResult { StatusCode = c.Item1 }, null);
                    string label = "code " + c.Item1;
                    Assert.IsTrue(ContentsUtil.ResultArrived, label);
                    Assert.AreEqual(c.Item2 ? 1 : 0, completed, label);
                    Assert.AreEqual(!c.Item2, GameRoot.System.CharacterDataChanged, label);
                    Assert.AreEqual(c.Item3 ? 1 : 0, spy.Dialogs.Count, label);
                    if (spy.Dialogs.Count > 0)
                    {
                        StringAssert.Contains(CommHandler.CodeText(c.Item1), spy.Dialogs[0].message, label);
                        spy.Dialogs[0].onClosed();
                    }
                    Frames(2);
                    Assert.AreEqual(c.Item4, scene.unconsumed.Any(e => e.Key == ContentsUtil.ReturnEvent), label);
                }
                ContentsUtil.ReloadCompleted(null, new CommResult { StatusCode = 0 }, null);
                Assert.IsTrue(ContentsUtil.ResultArrived, "a null completion is fine");

                // With a fade manager the dialog waits for the half-second black fade.
                var fade = holder.AddComponent<FadeManager>();
                GameRoot.Fade = fade;
                spy.Dialogs.Clear();
                ContentsUtil.ReloadCompleted(null, new CommResult { StatusCode = 114 }, null);
                Assert.AreEqual(0, spy.Dialogs.Count, "not before the fade");
                for (int i = 0; i < 120 && spy.Dialogs.Count == 0; ++i)
                    Native.RunFrame(kFrame);
                Assert.AreEqual(1, spy.Dialogs.Count);
            }
            finally
            {
                GameRoot.Fade = null;
                GameRoot.Comm = savedComm;
                GameRoot.System = savedSystem;
            }
        }
        static Parameter.Item.CommonData Item(int category, int type, int sub, int third, int fourth, int count)
        {
            return new Parameter.Item.CommonData {
                Category = category, KeyType = (ushort)type, KeySub = (ushort)sub, KeyThird = (ushort)third,
                KeyFourth = (ushort)fourth, Count = count, Value1 = 1,
            };
        }

        [Test]
        public void PlayerDataHelpers()
        {
            GlobalPlayer savedPlayer = GameRoot.Player;
            GlobalFriend savedFriend = GameRoot.Friend;
            CommHandler savedComm = GameRoot.Comm;
            var holder = new GameObject("comm");
            built.Add(holder);
            var spy = holder.AddComponent<SpyHandler>();
            try
            {
                var player = new GlobalPlayer();
                GameRoot.Player = player;
                GameRoot.Friend = new GlobalFriend();
                GameRoot.Comm = spy;
                ItemBox box = player.Holdings.Box;
                long id = 1;
                foreach (var item in new[] {
                             Item(12, 3, 20, 0, 0, 2), Item(12, 3, 20, 0, 0, 3), Item(12, 3, 20, 0, 26, 1),
                             Item(11, 3, 20, 0, 1, 5), Item(12, 3, 21, 0, 1, 5), Item(12, 3, 20, 0, 3, 5),
                             Item(12, 3, 20, 0, 2, 4) })
                    box.Items[id++] = item;
                ContentsUtil.FixedItemCounts counts = ContentsUtil.CountFixedItems();
                CollectionAssert.AreEqual(new[] { 5, 0, 4, 1 }, counts.counts);
                CollectionAssert.AreEqual(new[] { 2, 0, 1, 1 }, counts.values);

                // Capacity: 6 items of type 51 against a box of 10 that holds 4 and stores 1.
                for (int i = 0; i < 6; ++i)
                    box.Items[100 + i] = Item(1, 51, i, 0, 0, 1);
                box.Capacity = 10;
                box.HeldCount = 4;
                box.StoredCount = 1;
                bool opened = CommonUtils.CheckItemCapacity(null, null, null, null);
                Assert.IsTrue(opened);
                Frames(4);
                var notice = dialogs.GetCurrentParam() as ToggleNoticeDialogParam;
                Assert.IsNotNull(notice);
                Assert.IsTrue(notice.flag, "two held items too many");
                Assert.AreEqual(CommonUtils.OverflowKeys[0, 0], notice.message, "and three stored too many");
                dialogs.Close();
                Frames(4);
                box.HeldCount = 6;
                box.StoredCount = 4;
                Assert.IsFalse(CommonUtils.CheckItemCapacity(null, null, null, null), "exactly at both limits");

                // Friend summaries: a failure shows the error dialog whose close posts the refresh event.
                ContentsUtil.FriendSummariesArrived(new CommResult { StatusCode = 114 }, null);
                Assert.IsTrue(ContentsUtil.IsReady());
                Assert.AreEqual(1, spy.Dialogs.Count);
                scene.unconsumed.Clear();
                spy.Dialogs[0].onClosed();
                Frames(2);
                Assert.IsTrue(scene.unconsumed.Any(e => e.Key == ContentsUtil.RefreshEvent));
                var lists = new Krel.Common.O.Response.GetFriendSummaryListResponse {
                    list2 = new List<Krel.Common.O.Friend.FriendSummary> { new Krel.Common.O.Friend.FriendSummary() },
                    list3 = new List<Krel.Common.O.Friend.FriendSummary>(),
                };
                ContentsUtil.FriendSummariesArrived(new CommResult { StatusCode = 0 }, lists);
                Assert.AreEqual(1, GameRoot.Friend.SummariesA.Count);
                Assert.AreSame(lists.list3, GameRoot.Friend.SummariesB);
            }
            finally
            {
                GameRoot.Player = savedPlayer;
                GameRoot.Friend = savedFriend;
                GameRoot.Comm = savedComm;
            }
        }
        [Test]
        public void SceneEventsWaitWhileASubDialogShows()
        {
            Assert.IsTrue(dialogs.OpenSub(new SubMessageDialogParam()));
            Frames(4);
            scene.unconsumed.Clear();
            Scene.PostEvent("tap", null, false);
            Frames(2);
            Assert.IsEmpty(scene.unconsumed);
            dialogs.CloseSub();
            Frames(4);
            Assert.AreEqual("tap", scene.unconsumed.Single().Key);
        }

        [Test]
        public void TheHandlersSessionEventsReachTheSceneBase()
        {
            var holder = new GameObject("comm");
            built.Add(holder);
            var comm = holder.AddComponent<CommHandler>();
            var cases = new[] { Tuple.Create<Action, string>(comm.ResetSessionAndReturn, Scene.TitleScene),
                                Tuple.Create<Action, string>(comm.PostRecoveryEvent, Scene.RecoveryScene) };
            foreach (var c in cases)
            {
                Scene.IsChangingScene = false;
                var errors = new List<string>();
                Application.RegisterLogCallback((condition, stackTrace, type) => errors.Add(condition));
                try
                {
                    c.Item1();
                    Frames(2);
                }
                finally
                {
                    Application.RegisterLogCallback(null);
                }
                Assert.IsTrue(errors.Any(e => e.Contains("'" + c.Item2 + "'")), c.Item2 + " is the level asked for");
            }
            Scene.IsChangingScene = false;
        }
        [Test]
        public void ThePagerOfAPagedWindowIsAskedToRefresh()
        {
            OpenAndSettle(new NoticeDialogParam());
            Assert.IsFalse(dialogs.InstantiateContent(), "no layer window and not a paged dialog");
            dialogs.Close();
            Frames(4);
            OpenAndSettle(new PagedDialogParam());
            GameObject pager = new GameObject(DialogManager.PagerChild);
            pager.transform.parent = DialogManager.GetDialogRoot(dialogs.currentWindow).transform;
            var counter = pager.AddComponent<DialogMessageCounter>();
            Assert.IsTrue(dialogs.InstantiateContent());
            Assert.AreEqual(1, counter.refreshes);
            Assert.IsFalse(dialogs.ApplyCheckedFirst(), "only for the checked kind");
            int closed = 0;
            dialogs.GetCurrentParam().onClosed = () => ++closed;
            dialogs.StartPanelClose();
            Frames(4);
            Assert.IsTrue(dialogs.ready);
            Assert.IsNull(dialogs.currentWindow);
            Assert.AreEqual(1, closed);
            Assert.AreEqual(0x55, touch.layerMask);
        }
    }
}
