using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // An offer-wall service that records what the handler asks of it.
    public class RecordingOfferWall : OfferWallPlatformNone
    {
        public readonly List<string> Calls = new List<string>();
        public int NewRewards;

        public override void CloseBanner() { Calls.Add("CloseBanner"); }
        public override void Commit(string actionId) { Calls.Add("Commit " + actionId); }
        public override void SetGUID(string guid) { Calls.Add("SetGUID " + guid); }
        public override Vector2 GetBannerSizeForType(int type) { return new Vector2(480, 32); }
        public override void ShowBanner(int type, float x, float y) { Calls.Add("ShowBanner " + type + " " + x + " " + y); }
        public override int GetNewRewardNum() { return NewRewards; }
        public override Vector2 GetBannerSize() { return new Vector2(240, 48); }
        public override void ShowNewRewardLabel(float x, float y) { Calls.Add("ShowNewRewardLabel " + x + " " + y); }
    }

    // The title's small views: the offer-wall handler's answers to the bridge, and the paged text dialogs.
    [TestFixture]
    public class TitleViewEngineTests
    {
        readonly List<GameObject> made = new List<GameObject>();
        RecordingOfferWall service;

        [SetUp]
        public void SetUp()
        {
            Native.UseTestLevels();
            service = new RecordingOfferWall();
            OfferWallApi.Impl = service;
            GameRoot.Fade = null;
        }

        [TearDown]
        public void TearDown()
        {
            OfferWallApi.Impl = null;
            foreach (GameObject go in made)
                if (go != null)
                    Object.DestroyImmediate(go);
            made.Clear();
        }

        GameObject Make(string name)
        {
            var go = new GameObject(name);
            made.Add(go);
            return go;
        }

        static string Result(int code) { return "{\"result\":\"" + code + "\"}"; }

        [Test]
        public void TheBannerShowsOnceConnectedAndRequestedInEitherOrder()
        {
            OfferWallHandler handler = Make(TitleNames.OfferWall).AddComponent<OfferWallHandler>();
            Assert.AreSame(handler, OfferWallHandler.GetInstance());
            handler.ShowBanner();
            Assert.IsFalse(service.Calls.Exists(c => c.StartsWith("ShowBanner")), "not before the connection");
            foreach (int code in new[] { 3, 5 })
            {
                handler.OnConnect(Result(code));
                Assert.IsFalse(handler.isConnected, "code " + code + " does nothing");
            }
            handler.OnConnect("not json");
            handler.OnConnect("{\"other\":1}");
            handler.OnConnect(Result(4));
            string expected = "ShowBanner 12 " + ((Screen.width - 480) / 2f) + " " + (Screen.height - 32f);
            CollectionAssert.AreEqual(new[] { expected, "Commit " + OfferWallHandler.ActionId }, service.Calls);

            service.Calls.Clear();
            handler.HideBanner();
            handler.OnBannerView(Result(2));
            handler.OnBannerView(Result(3));
            CollectionAssert.AreEqual(new[] { "CloseBanner", "CloseBanner" }, service.Calls, "a banner nobody wants closes");

            service.Calls.Clear();
            service.NewRewards = 2;
            handler.ShowBanner();
            CollectionAssert.AreEqual(new[] { expected, "ShowNewRewardLabel 0 " + (Screen.height - 48f) }, service.Calls);
        }

        [Test]
        public void WithoutTheObjectThereIsNoHandlerAndNoServiceEveryCodeIsFive()
        {
            Make("Other").AddComponent<OfferWallHandler>();
            Assert.IsNull(OfferWallHandler.GetInstance(), "only the object named OfferWall");
            CollectionAssert.AreEqual(new[] { 0, 8, 5, 5 },
                                      new[] { OfferWallHandler.ToResult(0), OfferWallHandler.ToResult(8),
                                              OfferWallHandler.ToResult(9), OfferWallHandler.ToResult(-1) });
            OfferWallApi.Impl = null;
            Assert.AreEqual(5, OfferWallHandler.ToResult(4));
            CollectionAssert.AreEqual(new[] { 1, 2, 3, 4, 0 },
                                      System.Array.ConvertAll(new[] { 0, 1, 2, 3, -1 }, OfferWallHandler.EngineOrientation));
        }

        ModePagedDialog MakePagedDialog()
        {
            GameObject root = Make("PagedDialog");
            ModePagedDialog dialog = root.AddComponent<ModePagedDialog>();
            dialog.pageView = Make("Pages");
            dialog.choiceView = Make("Choices");
            foreach (string name in new[] { ModePagedDialog.ButtonA, ModePagedDialog.ButtonB, ModePagedDialog.ButtonC })
            {
                GameObject button = Make(name);
                button.transform.parent = dialog.choiceView.transform;
                Make(ModePagedDialog.NormalLook).transform.parent = button.transform;
                GameObject chosen = Make(ModePagedDialog.ChosenLook);
                chosen.transform.parent = button.transform;
                chosen.SetActive(false);
            }
            dialog.windowObject = Make("Window");
            dialog.windowObject.AddComponent<MessageBalloon>();
            Make(TitleNames.WindowButton).transform.parent = dialog.windowObject.transform;
            return dialog;
        }

        static int CountPages(ModePagedDialog dialog)
        {
            int pages = 1;
            for (; !dialog.IsLastPage() && pages < 10; ++pages)
            {
                dialog.NextPage();
                dialog.Step();
                Assert.AreEqual(2, dialog.state, "the page shows");
            }
            return pages;
        }

        [Test]
        public void PagedDialogModesShowTheirPagesAndCloseOnce()
        {
            ModePagedDialog dialog = MakePagedDialog();
            Native.RunFrame(1f / 60f);
            Assert.IsNotNull(dialog.GetWindowButton());
            foreach (bool shortSet in new[] { false, true })
            {
                dialog.Open(shortSet);
                Assert.AreEqual(0, dialog.state);
                dialog.Step();
                Assert.AreEqual(1, dialog.state, "faded in (no fade manager)");
                dialog.Step();
                Assert.AreEqual(shortSet ? 2 : 3, CountPages(dialog), shortSet ? "mode 1" : "mode 0");
            }
            dialog.OpenSingle(true);
            Assert.AreEqual(1, dialog.state, "a single page shows without a fade");
            Assert.IsTrue(dialog.IsLastPage());
            dialog.ShowChoices();
            Assert.IsTrue(dialog.choiceView.activeSelf);
            Assert.IsFalse(dialog.pageView.activeSelf);

            int fades = 0;
            System.Action<double, System.Action> fadeOut = ModePagedDialog.FadeOut;
            ModePagedDialog.FadeOut = (seconds, done) => ++fades;
            try
            {
                dialog.ChooseA();
                dialog.Step();
                dialog.ChooseB();
                dialog.Step();
                Assert.AreEqual(1, fades, "one closing fade");
                Assert.IsTrue(dialog.closing);
            }
            finally
            {
                ModePagedDialog.FadeOut = fadeOut;
            }
        }

        [Test]
        public void TheFixedDialogCountsPastTheLastPageAndTellsTheSceneOnce()
        {
            GameObject root = Make("Guide");
            FixedPagedDialog dialog = root.AddComponent<FixedPagedDialog>();
            Native.RunFrame(1f / 60f);
            dialog.Step();
            Assert.AreEqual(2, dialog.state);
            Assert.IsFalse(dialog.firstPage, "told once");
            for (int i = 0; i < 5; ++i)
            {
                Assert.IsTrue(dialog.HasNextPage());
                dialog.NextPage();
                dialog.Step();
            }
            Assert.IsFalse(dialog.HasNextPage());
            dialog.NextPage();
            Assert.AreEqual(6, dialog.page, "counted past the end");
            Assert.AreEqual(2, dialog.state, "the last page stays");
        }
    

        [Test]
        public void TheLoginListIsBuiltOnceFromTheTextTableAndTheSlotListEmpties()
        {
            ContentsDatabase.RegisterTable(ContentsDatabase.Category.Text, new TextTable {
                Rows = new[] { "01", "02", "03" }.Select(n => new TextRecord {
                    Key = new NameKey { Value = TitleScene.LoginListKeyPrefix + n }, Text = "Entry " + n }).ToArray(),
            });
            GameObject holder = Make("Title");
            holder.SetActive(false);
            TitleScene scene = holder.AddComponent<TitleScene>();
            GameObject prefab = Make("EntryPrefab");
            Make(TitleScene.LoginEntryLabel).transform.parent = prefab.transform;
            scene.ui.listPrefab = prefab;
            scene.ui.listParent = Make("List");
            scene.ui2.loginMenuList = Make("ListLayout").AddComponent<LayoutGroup>();
            scene.BuildLoginMenuList();
            Assert.AreEqual(3, scene.ui.listParent.transform.childCount, "keys 1 to 3");
            Assert.AreEqual(3, scene.ui2.loginMenuList.items.Count);
            Assert.AreEqual(TitleScene.LoginEntryPrefix + "2", scene.ui.listParent.transform.GetChild(2).name);
            Assert.AreEqual(530f, scene.ui2.loginMenuList.items[0].width);
            Assert.AreEqual(170f, scene.ui.listParent.transform.localPosition.y);
            scene.BuildLoginMenuList();
            Assert.AreEqual(3, scene.ui.listParent.transform.childCount, "built once");

            scene.ClearSlotList();
            scene.ui.charaSlotList = Make("Slots").AddComponent<LayoutGroup>();
            scene.ClearSlotList();
            GameObject slot = new GameObject("Slot");
            scene.ui.charaSlotList.AddItem(new LayoutItem { gameObject = slot });
            scene.ClearSlotList();
            Assert.AreEqual(0, scene.ui.charaSlotList.items.Count);
            Native.RunFrame(1f / 60f);
            Assert.IsTrue(slot == null, "the slot's object is destroyed");

            GameRoot.Title = new GlobalTitle();
            scene.ui.rememberIdTick = Make("Tick");
            scene.ui.rememberIdTick.SetActive(false);
            scene.ui.loginRedirected = true;
            GameRoot.Title.LoginInput.rememberIdentifier = true;
            scene.FillLoginFields();
            Assert.IsTrue(scene.ui.rememberIdTick.activeSelf);
            Assert.IsFalse(scene.ui.loginRedirected);
        }
    }
}
