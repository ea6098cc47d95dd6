using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // A pressable that counts its clicks.
    public class CountingPressable : UIPressable
    {
        public int clicks;
        public override void OnClick() { clicks++; }
    }

    // Records the dispatcher's messages in arrival order.
    public class MessageLog : MonoBehaviour
    {
        public readonly List<string> log = new List<string>();
        public void OnTouchPosition(Vector3 p) { log.Add("pos " + p.x + "," + p.y); }
        public void OnTouchBegan(bool hit) { log.Add("began " + hit); }
        public void OnTouchHeld(bool hit) { log.Add("held " + hit); }
        public void OnTouchEnded(bool hit) { log.Add("ended " + hit); }
    }

    // Components of the 2D UI run frame by frame on the virtual clock.
    [TestFixture]
    public class UIEngineTests
    {
        const float kFrame = 1f / 60f;
        readonly List<GameObject> made = new List<GameObject>();
        PointerState pointer;

        GameObject Make(string name)
        {
            var go = new GameObject(name);
            made.Add(go);
            return go;
        }

        [SetUp]
        public void SetUp()
        {
            Native.SetWindowRect(0f, 0f, 960f, 640f);
            pointer = new PointerState();
        }

        [TearDown]
        public void TearDown()
        {
            foreach (GameObject go in made)
                if (go != null)
                    Object.DestroyImmediate(go);
            made.Clear();
            TouchDispatcher.registrations.Clear();
            TouchDispatcher.hitFlags.Clear();
        }

        [Test]
        public void DigitRowShowsTheValueAtItsRightEdge()
        {
            var go = Make("digits");
            go.SetActive(false);
            var row = go.AddComponent<DigitString>();
            row.count = 5;
            row.spacing = 2f;
            row.SetValue(42);
            go.SetActive(true);
            Native.RunFrame(kFrame);
            Assert.AreEqual(5, row.digits.Length);
            var shown = new List<string>();
            foreach (Digit d in row.digits)
                if (d.IsVisible())
                    shown.Add(d.character + "@" + d.GetPosition().x);
            CollectionAssert.AreEqual(new[] { "4@-50", "2@-16" }, shown);
            Assert.AreEqual(32f, row.digits[4].GetScale().x);

            // A roll from 100 to 0 over one second ends on 0 exactly and hides nothing it should show.
            row.SetValue(100);
            Native.RunFrame(kFrame);
            row.MoveTo(0, 1f);
            double last = 100;
            for (int i = 0; i < 70; i++)
            {
                Native.RunFrame(kFrame);
                Assert.LessOrEqual(row.value, last);
                last = row.value;
            }
            Assert.AreEqual(0.0, row.value);
            Assert.IsFalse(row.rolling);
            Assert.AreEqual("    0", row.shownText);
            Assert.IsTrue(row.digits[4].IsVisible());
            Assert.IsFalse(row.digits[3].IsVisible());
        }

        [Test]
        public void ARowOfNoGlyphsBuildsOne()
        {
            var go = Make("digits");
            go.SetActive(false);
            var row = go.AddComponent<DigitString>();
            row.count = 0;
            go.SetActive(true);
            Native.RunFrame(kFrame);
            Assert.AreEqual(1, row.digits.Length);
            Assert.IsTrue(row.digits[0].IsVisible());
            Assert.AreEqual('0', row.digits[0].character);
        }

        [Test]
        public void DirectColourChangesReachTheMeshOneFrameLater()
        {
            var part = Make("part").AddComponent<MeshPart>();
            // Used before its start: initialized first.
            part.SetColor(Color.red);
            Assert.IsTrue(part.initialized);
            Assert.AreEqual(Color.red, part.colors[0]);
            Native.RunFrame(kFrame);
            int writes = part.colorWrites;
            part.color = Color.blue;
            Assert.AreEqual(Color.red, part.colors[3]);
            Native.RunFrame(kFrame);
            Assert.AreEqual(Color.blue, part.colors[3]);
            Assert.AreEqual(writes + 1, part.colorWrites);
            part.color = Color.blue;
            Native.RunFrame(kFrame);
            Assert.AreEqual(writes + 1, part.colorWrites);
            Assert.Throws<System.IndexOutOfRangeException>(() => part.SetColors(new Color[0]));
            Assert.Throws<System.IndexOutOfRangeException>(() => part.SetColors(new[] { Color.red }));
        }

        const string kTextured = "Shader \"Test/UIPart\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } " +
                                 "SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }";

        // A part of type T on an object drawn with a 64 x 64 texture over a four-vertex template quad.
        T DrawnPart<T>(string name, List<Object> extra) where T : MeshPart
        {
            Native.UseGraphicsDevice();
            GameObject go = Make(name);
            go.SetActive(false);
            go.AddComponent<MeshFilter>();
            var texture = new Texture2D(64, 64);
            var material = new Material(Native.CreateShader(kTextured));
            material.mainTexture = texture;
            go.AddComponent<MeshRenderer>().sharedMaterial = material;
            var template = new Mesh();
            template.name = "quad";
            template.vertices = new[] { new Vector3(-0.5f, -0.5f, 0f), new Vector3(0.5f, -0.5f, 0f),
                                        new Vector3(-0.5f, 0.5f, 0f), new Vector3(0.5f, 0.5f, 0f) };
            template.triangles = new[] { 0, 2, 1, 2, 3, 1 };
            extra.Add(texture);
            extra.Add(material);
            extra.Add(template);
            T part = go.AddComponent<T>();
            part.templateMesh = template;
            return part;
        }

        [Test]
        public void PartsWriteIntoTheirOwnMeshCopy()
        {
            var extra = new List<Object>();
            try
            {
                MeshPart part = DrawnPart<MeshPart>("drawn", extra);
                part.SetRect(0, 0, 32, 16);
                MeshFilter filter = part.GetComponent<MeshFilter>();
                Mesh mesh = filter.sharedMesh;
                Assert.AreSame(part.partMesh, mesh);
                Assert.AreNotSame(part.templateMesh, mesh, "a copy, not the template");
                Assert.AreEqual("quad" + MeshPart.CopySuffix, mesh.name);
                Assert.AreEqual(64, part.textureWidth, "the size comes from the material's texture");
                var expected = new[] { new Vector2(0f, 0.75f), new Vector2(0.5f, 0.75f), new Vector2(0f, 1f),
                                       new Vector2(0.5f, 1f) };
                Vector2[] uv = mesh.uv;
                for (int i = 0; i < 4; i++)
                    Assert.AreEqual(0f, (uv[i] - expected[i]).magnitude, 1e-6f, "uv " + i);
                Assert.AreEqual(0f, ((Mesh)part.templateMesh).uv.Length, "the template is untouched");

                part.gameObject.SetActive(true);
                Native.RunFrame(kFrame);
                part.color = Color.green;
                Native.RunFrame(kFrame);
                Assert.AreEqual(Color.green, mesh.colors[2], "the colour reached the mesh the next frame");

                // A new rectangle rewrites the coordinates and leaves the colours; a rebuilt copy gets everything.
                part.SetRect(32, 16, 64, 64);
                Assert.AreEqual(new Vector2(0.5f, 0f), mesh.uv[0]);
                Assert.AreEqual(Color.green, mesh.colors[0]);
                part.RebuildMesh(false);
                Mesh rebuilt = filter.sharedMesh;
                extra.Add(mesh);
                extra.Add(rebuilt);
                Assert.AreNotSame(mesh, rebuilt);
                Assert.AreEqual(new Vector2(1f, 0.75f), rebuilt.uv[3]);
                Assert.AreEqual(Color.green, rebuilt.colors[3]);
                Assert.AreEqual(1f, rebuilt.bounds.size.x, 1e-6f);

                // A tiled part rebuilds the copy with its tiles.
                TiledSprite tiled = DrawnPart<TiledSprite>("tiled", extra);
                tiled.tilesX = 3;
                tiled.Refresh();
                Mesh tiles = tiled.GetComponent<MeshFilter>().sharedMesh;
                Assert.AreEqual(12, tiles.vertexCount);
                Assert.AreEqual(18, tiles.triangles.Length);
                Assert.AreEqual(12, tiles.uv.Length);
                Assert.AreEqual(12, tiles.colors.Length);
            }
            finally
            {
                foreach (Object o in extra)
                    Object.DestroyImmediate(o);
            }
        }

        // The texture size is read from the renderer's material as it is at each rectangle change: a texture replaced
        // on the material, a material replaced on the renderer and a renderer replaced on the object are all seen;
        // without a main texture the last size stays.
        [Test]
        public void PartsFollowTheTextureOfTheirCurrentMaterial()
        {
            var extra = new List<Object>();
            try
            {
                MeshPart part = DrawnPart<MeshPart>("retextured", extra);
                part.SetRect(0, 0, 32, 16);
                Mesh mesh = part.GetComponent<MeshFilter>().sharedMesh;
                Renderer renderer = part.GetComponent<Renderer>();
                Assert.AreEqual(new Vector2(0.5f, 1f), mesh.uv[3]);

                var wide = new Texture2D(128, 32);
                extra.Add(wide);
                renderer.sharedMaterial.mainTexture = wide;
                part.SetRect(0, 0, 32, 16);
                Assert.AreEqual(128, part.textureWidth, "texture replaced on the material");
                Assert.AreEqual(32, part.textureHeight);
                Assert.AreEqual(new Vector2(0f, 0.5f), mesh.uv[0]);
                Assert.AreEqual(new Vector2(0.25f, 1f), mesh.uv[3]);

                var small = new Texture2D(16, 8);
                var other = new Material(renderer.sharedMaterial.shader);
                extra.Add(small);
                extra.Add(other);
                other.mainTexture = small;
                renderer.sharedMaterial = other;
                part.SetRect(0, 0, 8, 4);
                Assert.AreEqual(16, part.textureWidth, "material replaced on the renderer");
                Assert.AreEqual(8, part.textureHeight);
                Assert.AreEqual(new Vector2(0f, 0.5f), mesh.uv[0]);
                Assert.AreEqual(new Vector2(0.5f, 1f), mesh.uv[3]);

                other.mainTexture = null;
                part.SetRect(0, 0, 4, 2);
                Assert.AreEqual(16, part.textureWidth, "no main texture: the last size stays");
                Assert.AreEqual(new Vector2(0f, 0.75f), mesh.uv[0]);
                Assert.AreEqual(new Vector2(0.25f, 1f), mesh.uv[3]);
                renderer.sharedMaterial = null;
                part.SetRect(0, 0, 8, 8);
                Assert.AreEqual(8, part.textureHeight, "no material: the last size stays");
                Assert.AreEqual(new Vector2(0f, 0f), mesh.uv[0]);
                Assert.AreEqual(new Vector2(0.5f, 1f), mesh.uv[3]);

                // A renderer destroyed and replaced: the part finds the new one.
                Object.DestroyImmediate(renderer);
                var square = new Texture2D(32, 32);
                extra.Add(square);
                other.mainTexture = square;
                part.gameObject.AddComponent<MeshRenderer>().sharedMaterial = other;
                part.SetRect(0, 0, 16, 8);
                Assert.AreEqual(32, part.textureWidth, "renderer replaced");
                Assert.AreEqual(new Vector2(0f, 0.75f), mesh.uv[0]);
                Assert.AreEqual(new Vector2(0.5f, 1f), mesh.uv[3]);
            }
            finally
            {
                foreach (Object o in extra)
                    Object.DestroyImmediate(o);
            }
        }

        FadeObject MakeFade()
        {
            var go = Make("fade");
            go.AddComponent<MeshPart>();
            return go.AddComponent<FadeObject>();
        }

        [Test]
        public void FadesEndHiddenOrShownAtTheirTarget()
        {
            FadeObject fade = MakeFade();
            MeshPart part = fade.GetComponent<MeshPart>();
            int done = 0;
            fade.StartFade(new Color(0f, 0f, 0f, 1f), 0, 0, null, () => done++);
            Assert.AreEqual(0.3, fade.duration);
            int frames = 0;
            while (!fade.IsFinished() && frames < 100)
            {
                fade.Advance(0.1f);
                frames++;
            }
            Assert.AreEqual(3, frames);
            Assert.AreEqual(1, done);
            Assert.AreEqual(0f, part.color.a);
            Assert.IsFalse(fade.gameObject.activeSelf);

            fade.StartFadeRgba(1f, 1f, 1f, 0.8f, -1, 0.5, null, () => done++);
            Assert.IsTrue(fade.gameObject.activeSelf);
            Assert.AreEqual(0f, part.color.a);
            for (int i = 0; i < 4; i++)
                fade.Advance(0.1f);
            Assert.AreEqual(0f, part.color.a, "still waiting for its delay");
            frames = 0;
            while (!fade.IsFinished() && frames < 100)
            {
                fade.Advance(0.1f);
                frames++;
            }
            Assert.AreEqual(2, done);
            Assert.AreEqual(0.8f, part.color.a, 1e-6f);
            Assert.IsTrue(fade.gameObject.activeSelf);

            // A start from inside the callback begins a new fade.
            fade.StartFade(Color.white, 0.1, 0, null, () => fade.StartFadeRgba(0f, 0f, 0f, 1f, 0.1, 0, null, null));
            fade.Advance(0.2f);
            Assert.IsFalse(fade.IsFinished());
            Assert.IsTrue(fade.gameObject.activeSelf);
        }

        [Test]
        public void ManagerFadesEntriesItDoesNotHaveYet()
        {
            var fade = Make("fades").AddComponent<FadeManager>();
            int done = 0;
            fade.StartFadeAt(1, new Color(0f, 0f, 0f, 1f), 0.2, Typedefine.timer.zero, () => done++, null);
            for (int i = 0; i < 15; i++)
                Native.RunFrame(0.02f);
            Assert.AreEqual(1, done, "faded out");
            Assert.IsFalse(fade.entries[1].gameObject.activeSelf);
            fade.StartFadeRgbaAt(2, 0f, 0f, 0f, 1f, 0.2, Typedefine.timer.zero, () => done++, null);
            Assert.IsTrue(fade.entries[2].gameObject.activeSelf);
            for (int i = 0; i < 15; i++)
                Native.RunFrame(0.02f);
            Assert.AreEqual(2, done, "faded in");
            Assert.IsTrue(fade.entries[2].gameObject.activeSelf);
            Assert.IsTrue(fade.IsIdle(2));
        }

        Camera MakeUICamera()
        {
            var go = Make("UICamera");
            var cam = go.AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 320f;
            return cam;
        }

        [Test]
        public void ScreenPointsMapThroughTheUICamera()
        {
            Camera cam = MakeUICamera();
            cam.transform.position = new Vector3(10f, 20f, -5f);
            // 960 x 640 pixels over a camera 640 units high: one unit per pixel around the camera's position.
            Vector3 w = cam.ScreenToWorldPoint(new Vector3(0f, 640f, 5f));
            Assert.AreEqual(-470f, w.x, 1e-3f);
            Assert.AreEqual(340f, w.y, 1e-3f);
            Assert.AreEqual(0f, w.z, 1e-3f);
            foreach (bool orthographic in new[] { true, false })
            {
                cam.orthographic = orthographic;
                Vector3 s = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(new Vector3(100f, 200f, 10f)));
                Assert.AreEqual(100f, s.x, 1e-2f);
                Assert.AreEqual(200f, s.y, 1e-2f);
                Assert.AreEqual(10f, s.z, 1e-3f);
            }
            Assert.AreEqual(-1, cam.cullingMask);
        }

        // A dispatcher whose pointer is set by the test, a camera over the whole window, and a pressable whose
        // part covers 100 x 100 units around the centre of the screen.
        CountingPressable MakeButton(out TouchDispatcher dispatcher, out MessageLog log)
        {
            MakeUICamera();
            var root = Make("dispatcher");
            dispatcher = root.AddComponent<TouchDispatcher>();
            dispatcher.layerMask = 1;
            var go = Make("button");
            go.SetActive(false);
            // Parts sit under an unscaled UI root: their areas are measured in the parent's space.
            go.transform.parent = Make("ui root").transform;
            var part = go.AddComponent<UIPart>();
            go.transform.localScale = new Vector3(100f, 100f, 1f);
            var button = go.AddComponent<CountingPressable>();
            button.targets = new UIPart[] { part };
            log = go.AddComponent<MessageLog>();
            go.SetActive(true);
            Native.RunFrame(kFrame);
            dispatcher.pointerSource = () => pointer;
            return button;
        }

        void Pointer(string phases, float x, float y)
        {
            pointer = new PointerState { began = phases.Contains("b"), held = phases.Contains("h"),
                                         ended = phases.Contains("e"), position = new Vector3(x, y, 0f) };
            Native.RunFrame(kFrame);
        }

        [Test]
        public void ClicksNeedThePressToStayOnTheButton()
        {
            TouchDispatcher dispatcher;
            MessageLog log;
            CountingPressable button = MakeButton(out dispatcher, out log);
            Assert.AreEqual(1, TouchDispatcher.registrations.Count);
            Pointer("bh", 480f, 320f);
            CollectionAssert.AreEqual(new[] { "pos 480,320", "began True", "pos 480,320", "held True" }, log.log);
            Assert.IsTrue(button.isPressed);
            Pointer("e", 481f, 321f);
            Assert.AreEqual(1, button.clicks);

            // Press, slide off and back, release: no click.
            Pointer("bh", 480f, 320f);
            Pointer("h", 700f, 320f);
            Assert.IsFalse(button.isPressed);
            Pointer("h", 480f, 320f);
            Pointer("e", 480f, 320f);
            Assert.AreEqual(1, button.clicks);

            // Press outside, slide on, release: no click.
            Pointer("bh", 10f, 10f);
            Pointer("h", 480f, 320f);
            Pointer("e", 480f, 320f);
            Assert.AreEqual(1, button.clicks);
        }

        [Test]
        public void ElementsOffTheMaskStillHearTheirMessages()
        {
            TouchDispatcher dispatcher;
            MessageLog log;
            CountingPressable button = MakeButton(out dispatcher, out log);
            dispatcher.SetOverrideMask(0, true);
            Pointer("bh", 480f, 320f);
            Pointer("e", 480f, 320f);
            Assert.AreEqual(0, button.clicks);
            Assert.Contains("ended False", log.log);
            dispatcher.SetOverrideMask(0, false);
            button.gameObject.layer = 3;
            Pointer("bh", 480f, 320f);
            Pointer("e", 480f, 320f);
            Assert.AreEqual(0, button.clicks);
            button.gameObject.layer = 0;
            // A circle of radius factor 1 on scale 100 hits within 50 units.
            button.targets[0].touchArea.shape = 2;
            Pointer("bh", 480f + 49f, 320f);
            Assert.IsTrue(button.isPressed);
            Pointer("bh", 480f + 35f, 320f + 36f);
            Assert.IsFalse(button.isPressed);
        }

        [Test]
        public void UnregisteringKeepsTheListsTogether()
        {
            TouchDispatcher dispatcher;
            MessageLog log;
            CountingPressable button = MakeButton(out dispatcher, out log);
            Object.DestroyImmediate(button.gameObject);
            Assert.AreEqual(0, TouchDispatcher.registrations.Count);
            Assert.AreEqual(0, TouchDispatcher.hitFlags.Count);
            Pointer("bh", 480f, 320f);
        }

        // A scroller over a vertical list of ten 100 x 100 pressables, its view 100 units high and its area 400 x 400
        // around the screen's centre, where the list's first item sits.
        ListScroller MakeList(out CountingPressable first)
        {
            MakeUICamera();
            var dispatcherObject = Make("dispatcher");
            dispatcherObject.AddComponent<TouchDispatcher>().layerMask = 1;
            var root = Make("list");
            root.SetActive(false);
            var area = Make("list area");
            area.transform.parent = root.transform;
            area.transform.localScale = new Vector3(400f, 400f, 1f);
            var content = Make("content");
            content.transform.parent = root.transform;
            var layout = content.AddComponent<LayoutGroup>();
            layout.direction = 1;
            layout.alignment = 4;
            first = null;
            for (int i = 0; i < 10; i++)
            {
                var item = Make("item " + i);
                item.transform.parent = content.transform;
                item.transform.localScale = new Vector3(100f, 100f, 1f);
                var button = item.AddComponent<CountingPressable>();
                button.targets = new[] { item.AddComponent<UIPart>() };
                layout.AddItem(new LayoutItem { gameObject = item, width = 100f, height = 100f });
                if (i == 0)
                    first = button;
            }
            layout.MarkDirty();
            layout.Relayout();
            // Content 1001 high, centred: the first item's centre at 450.5 above the content's origin.
            content.transform.localPosition = new Vector3(0f, -450.5f, 0f);
            var scroller = root.AddComponent<ListScroller>();
            scroller.targets = new[] { area.AddComponent<UIPart>() };
            scroller.layout = layout;
            scroller.axis = 1;
            scroller.viewWidth = 100f;
            scroller.viewHeight = 100f;
            root.SetActive(true);
            Native.RunFrame(kFrame);
            scroller.Setup();
            dispatcherObject.GetComponent<TouchDispatcher>().pointerSource = () => pointer;
            return scroller;
        }

        float ContentY(ListScroller scroller) { return scroller.layout.transform.localPosition.y; }

        [Test]
        public void ShortDragsKeepItemClicksAndLongerOnesCancelThem()
        {
            CountingPressable first;
            ListScroller scroller = MakeList(out first);
            Assert.AreEqual(0f, first.transform.position.y, 1e-3f);

            // 10 px in two slow steps, released where the last step ended: the list follows, the item is clicked.
            Pointer("bh", 480f, 320f);
            Pointer("h", 480f, 325f);
            Pointer("h", 480f, 330f);
            Assert.AreEqual(-440.5f, ContentY(scroller), 1e-3f);
            Pointer("e", 480f, 330f);
            Assert.AreEqual(1, first.clicks);
            Assert.IsFalse(scroller.isDragging);

            // 20 px: once the pointer is 15 px from the press the items' presses are cancelled.
            Pointer("bh", 480f, 330f);
            for (int i = 1; i <= 4; i++)
            {
                Pointer("h", 480f, 330f + 5f * i);
                Assert.AreEqual(i < 3, first.isPressed, "step " + i);
            }
            Pointer("e", 480f, 350f);
            Assert.AreEqual(1, first.clicks);
        }

        [Test]
        public void ReleasedListsGlideWithDampingAndStopAtTheirRangeEnd()
        {
            CountingPressable first;
            ListScroller scroller = MakeList(out first);
            Pointer("bh", 480f, 320f);
            Pointer("h", 480f, 340f);
            float start = ContentY(scroller);
            // Released 5 px on from the last move: the list glides on from 5 units a frame, damped by 0.915 a frame.
            Pointer("e", 480f, 345f);
            Assert.AreEqual(0, first.clicks);
            float a = ContentY(scroller);
            Native.RunFrame(kFrame);
            float b = ContentY(scroller);
            Native.RunFrame(kFrame);
            float c = ContentY(scroller);
            Assert.AreEqual(0.915f, (c - b) / (b - a), 1e-3f);
            for (int i = 0; i < 400; i++)
                Native.RunFrame(kFrame);
            Assert.AreEqual(start + 5f / (1f - 0.915f), ContentY(scroller), 0.01f);
            Assert.IsFalse(scroller.needsUpdate);

            // A fast flick stops at the range's end: the last item's bottom at the view's bottom.
            Pointer("bh", 480f, 320f);
            Pointer("h", 480f, 330f);
            Pointer("e", 480f, 430f);
            for (int i = 0; i < 60; i++)
                Native.RunFrame(kFrame);
            Assert.AreEqual(0f, ContentY(scroller), 1e-3f);
            Assert.IsFalse(scroller.needsUpdate);
            Assert.AreEqual(1f, scroller.state.value.y, 1e-3f);
        }

        [Test]
        public void PooledRowsFollowTheScrollOverALongList()
        {
            var content = Make("rows");
            content.SetActive(false);
            var layout = content.AddComponent<LayoutGroup>();
            layout.direction = 1;
            layout.fixedRows = true;
            var pool = new GameObject[8];
            for (int i = 0; i < pool.Length; i++)
            {
                pool[i] = Make("row " + i);
                pool[i].transform.parent = content.transform;
                layout.AddItem(new LayoutItem { gameObject = pool[i], width = 100f, height = 10f });
            }
            content.SetActive(true);
            Native.RunFrame(kFrame);
            var shown = new Dictionary<GameObject, int>();
            layout.Arrange(10, 100, (go, row) => shown[go] = row);
            layout.LayoutRows();
            for (int i = 0; i < pool.Length; i++)
                shown[pool[i]] = i;

            // Scroll to the end a row a frame, then back to the start.
            foreach (int step in new[] { 10, -10 })
            {
                for (int frame = 0; frame < 100; frame++)
                {
                    Vector3 p = content.transform.localPosition;
                    content.transform.localPosition = new Vector3(p.x, Mathf.Clamp(p.y + step, 0f, 1000f), p.z);
                    Native.RunFrame(kFrame);
                    // Every pooled row shows a distinct row of the list at that row's place.
                    var rows = new HashSet<int>();
                    foreach (GameObject go in pool)
                    {
                        Assert.IsTrue(rows.Add(shown[go]));
                        Assert.AreEqual(-10f * shown[go], go.transform.localPosition.y, 1e-3f);
                    }
                    Assert.IsTrue(rows.Contains(layout.firstRow) && rows.Contains(layout.firstRow + 7));
                }
                if (step > 0)
                    Assert.AreEqual(92, layout.firstRow, "the pool stops at the list's last eight rows");
            }
            Assert.AreEqual(0, layout.firstRow);
        }

        [Test]
        public void AnimatorsWithoutChangesWriteNothing()
        {
            var go = Make("animated");
            go.SetActive(false);
            var animator = go.AddComponent<MotionAnimator>();
            go.SetActive(true);
            Native.RunFrame(kFrame);
            Assert.IsTrue(animator.IsAllFinished());
            Assert.IsFalse(animator.IsFinished(5));
            go.transform.localPosition = new Vector3(7f, 8f, 9f);
            Native.RunFrame(kFrame);
            Assert.AreEqual(7f, go.transform.localPosition.x);

            var withEntries = Make("entries");
            withEntries.SetActive(false);
            var second = withEntries.AddComponent<MotionAnimator>();
            second.entries = new[] { new MotionEntry { motionId = 3, playOnStart = true }, new MotionEntry() };
            withEntries.SetActive(true);
            Native.RunFrame(kFrame);
            second.Step(kFrame);
            Assert.IsTrue(second.IsFinished(0), "a motion without tracks finishes at its first update");
            second.CompleteEntry(1);
            Assert.IsTrue(second.IsAllFinished());
        }
    }
}
