using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    // A behaviour whose OnGUI is set by the test.
    public class GUIProbe : MonoBehaviour
    {
        public static List<string> log = new List<string>();
        public Action onGUI;

        void OnGUI()
        {
            if (onGUI != null)
                onGUI();
        }
    }

    [TestFixture]
    public class GUIEngineTests
    {
        List<GameObject> m_Objects = new List<GameObject>();
        List<string> m_Messages = new List<string>();

        [SetUp]
        public void SetUp()
        {
            GUIProbe.log.Clear();
            m_Messages.Clear();
            Application.RegisterLogCallback((condition, stackTrace, type) => m_Messages.Add(condition));
            SystemClock.nowOverride = new DateTime(2026, 1, 1);
        }

        [TearDown]
        public void TearDown()
        {
            Application.RegisterLogCallback(null);
            foreach (GameObject go in m_Objects)
                VexilEngine.Object.DestroyImmediate(go);
            m_Objects.Clear();
            SystemClock.nowOverride = null;
            GUIUtility.hotControl = 0;
        }

        GUIProbe Probe(Action onGUI)
        {
            var go = new GameObject("GUI");
            m_Objects.Add(go);
            GUIProbe probe = go.AddComponent<GUIProbe>();
            probe.onGUI = onGUI;
            return probe;
        }

        static void Mouse(int type, float x, float y)
        {
            Native.QueueGUIEvent(type, x, y, 0, 0, 0);
        }

        static string Log()
        {
            string text = string.Join(" ", GUIProbe.log.ToArray());
            GUIProbe.log.Clear();
            return text;
        }

        static bool IsInput(EventType t)
        {
            return t != EventType.Layout && t != EventType.Repaint;
        }

        [Test]
        public void AButtonClicksOnceOnTheUpInsideAndAnUpOutsideClearsTheHotControl()
        {
            Probe(() => {
                EventType type = Event.current.type;
                bool clicked = GUI.Button(new Rect(10, 10, 80, 20), "OK");
                if (IsInput(type))
                    GUIProbe.log.Add((int)type + "=" + clicked);
            });
            Mouse(0, 20, 15);
            Mouse(1, 25, 15);
            Native.ProcessGUIEvents();
            Assert.AreEqual("0=False 1=True", Log());

            Mouse(0, 20, 15);
            Mouse(1, 200, 150);
            Native.ProcessGUIEvents();
            Assert.AreEqual("0=False 1=False", Log());
            Assert.AreEqual(0, GUIUtility.hotControl);

            Native.QueueGUIEvent(4, 0, 0, 0, ' ', 0);
            Native.ProcessGUIEvents();
            Assert.AreEqual("4=False", Log(), "space without keyboard focus does nothing");
        }

        [Test]
        public void AnExceptionInOnGUIIsLoggedAndTheOtherBehavioursStillGetTheEvent()
        {
            bool fail = true;
            Probe(() => {
                if (fail && Event.current.type == EventType.MouseDown)
                {
                    fail = false;
                    throw new InvalidOperationException("gui failed");
                }
            });
            Probe(() => {
                if (IsInput(Event.current.type))
                    GUIProbe.log.Add("second " + (int)Event.current.type);
            });
            Mouse(0, 5, 5);
            Native.ProcessGUIEvents();
            Mouse(1, 5, 5);
            Native.ProcessGUIEvents();
            Assert.AreEqual("second 0 second 1", Log());
            Assert.AreEqual(1, m_Messages.FindAll(m => m.Contains("gui failed")).Count);
        }

        [Test]
        public void EndScrollViewWithoutABeginIsLoggedAndTheNextFrameWorks()
        {
            bool broken = true;
            Probe(() => {
                if (broken && Event.current.type == EventType.Repaint)
                {
                    broken = false;
                    GUI.EndScrollView();
                }
                if (Event.current.type == EventType.Repaint)
                    GUIProbe.log.Add("painted");
            });
            Native.RepaintGUI();
            Assert.AreEqual("", Log());
            Assert.AreEqual(1, m_Messages.Count, string.Join("|", m_Messages.ToArray()));
            Native.RepaintGUI();
            Assert.AreEqual("painted", Log());
        }

        [Test]
        public void AHeldScrollbarArrowStepsAtThePressAfter250MsThenEvery30Ms()
        {
            float value = 0;
            Probe(() => {
                GUI.skin.horizontalScrollbarLeftButton.fixedWidth = 20;
                GUI.skin.horizontalScrollbarRightButton.fixedWidth = 20;
                value = GUI.HorizontalScrollbar(new Rect(0, 0, 200, 20), value, 10, 0, 100);
            });
            Mouse(0, 190, 10); // the right arrow
            Native.ProcessGUIEvents();
            var steps = new List<string>();
            DateTime start = SystemClock.now;
            foreach (int ms in new[] { 0, 100, 250, 251, 260, 281, 282, 313 })
            {
                SystemClock.nowOverride = start.AddMilliseconds(ms);
                Native.RepaintGUI();
                steps.Add(ms + ":" + value);
            }
            Assert.AreEqual("0:10 100:10 250:10 251:20 260:20 281:20 282:30 313:40", string.Join(" ", steps.ToArray()));
            Mouse(1, 190, 10);
            Native.ProcessGUIEvents();
        }

        [Test]
        public void TheScrollWheelScrollsAScrollViewBy20PerUnitClamped()
        {
            Vector2 scroll = Vector2.zero;
            Probe(() => {
                scroll = GUI.BeginScrollView(new Rect(0, 0, 100, 100), scroll, new Rect(0, 0, 100, 300), GUIStyle.none,
                                             GUIStyle.none);
                GUI.EndScrollView();
            });
            Native.QueueGUIEvent(6, 50, 50, 0, 0, 3);
            Native.ProcessGUIEvents();
            Native.RepaintGUI();
            Assert.AreEqual(60f, scroll.y);
            Native.QueueGUIEvent(6, 50, 50, 0, 0, 100);
            Native.ProcessGUIEvents();
            Native.RepaintGUI();
            Assert.AreEqual(200f, scroll.y, "clamped to the view's extent");
        }

        [Test]
        public void DragWindowMovesAScriptWindowByTheDrag()
        {
            Rect rect = new Rect(10, 10, 100, 80);
            Probe(() => { rect = GUI.Window(3, rect, id => GUI.DragWindow(new Rect(0, 0, 100, 20)), "Title"); });
            Native.RepaintGUI();
            Mouse(0, 20, 15);
            Native.ProcessGUIEvents();
            Native.QueueGUIEvent(3, 250, 200, 0, 0, 0);
            Native.ProcessGUIEvents();
            Native.QueueGUIEvent(3, 50, 35, 0, 0, 0);
            Native.ProcessGUIEvents();
            Mouse(1, 50, 35);
            Native.ProcessGUIEvents();
            Native.RepaintGUI();
            Assert.AreEqual(new Rect(40, 30, 100, 80), rect);
        }

        [Test]
        public void KeyboardEventsAreMadeFromShortcutTexts()
        {
            Event e = Event.KeyboardEvent("^#a");
            Assert.AreEqual(EventType.KeyDown, e.rawType);
            Assert.IsTrue(e.control);
            Assert.IsTrue(e.shift);
            Assert.AreEqual('\0', e.character);
            Assert.AreEqual((KeyCode)97, e.keyCode);
            e = Event.KeyboardEvent("A");
            Assert.AreEqual('a', e.character);
            Assert.AreEqual((KeyCode)97, e.keyCode);
            e = Event.KeyboardEvent("return");
            Assert.AreEqual('\n', e.character);
            Assert.AreEqual((KeyCode)13, e.keyCode);
            Assert.Throws<ArgumentException>(() => Event.KeyboardEvent("$x"));
            e.numeric = true;
            Assert.AreEqual(EventModifiers.Numeric, e.modifiers);
            e.Use();
            Assert.AreEqual(EventType.Used, e.rawType);
            Assert.AreEqual("", new Event().commandName);
        }

        [Test]
        public void StylesContentAndOffsetsBehaveAsTheirRecords()
        {
            var offset = new RectOffset(1, 2, 3, 4);
            Assert.AreEqual(new Rect(9, 7, 103, 57), offset.Add(new Rect(10, 10, 100, 50)));
            Assert.AreEqual(new Rect(11, 13, 97, 43), offset.Remove(new Rect(10, 10, 100, 50)));
            Assert.AreEqual(3, offset.horizontal);
            Assert.AreEqual(7, offset.vertical);
            var style = new GUIStyle();
            Assert.AreSame(style.normal, style.normal);
            Assert.AreEqual(new Color(0, 0, 0, 1), new GUIStyleState().textColor);
            style.margin.left = 5;
            Assert.AreEqual(5, style.margin.left);
            Assert.AreEqual(0, new GUIContent("").hash);
            Assert.AreSame(GUIContent.Temp("a"), GUIContent.Temp("b"));
            Assert.AreEqual("b", GUIContent.Temp("b").text);
            Rect screen = new Rect(), source = new Rect();
            Assert.IsTrue(GUI.CalculateScaledTextureRects(new Rect(0, 0, 100, 100), ScaleMode.ScaleToFit, 2f,
                                                          ref screen, ref source));
            Assert.AreEqual(new Rect(0, 25, 100, 50), screen);
            GUI.CalculateScaledTextureRects(new Rect(0, 0, 100, 100), ScaleMode.ScaleAndCrop, 0.5f, ref screen, ref source);
            Assert.AreEqual(new Rect(0, 0.25f, 1, 0.5f), source);
        }

        [Test]
        public void TheCopyBufferIsTheProcesssAndGizmosDrawNothing()
        {
            GUIUtility.systemCopyBuffer = "copied";
            Assert.AreEqual("copied", GUIUtility.systemCopyBuffer);
            GUIUtility.systemCopyBuffer = "";
            Gizmos.color = Color.red;
            Gizmos.DrawLine(Vector3.zero, Vector3.one);
            Gizmos.DrawIcon(Vector3.zero, "icon");
            Assert.AreEqual(0, m_Messages.Count);
        }

        [Test]
        public void ANullContentIsReportedAndDrawnEmpty()
        {
            Probe(() => GUI.Label(new Rect(0, 0, 10, 10), (GUIContent)null));
            Native.RepaintGUI();
            Assert.IsTrue(m_Messages.Contains("GUIContent is null. Use GUIContent.none."), string.Join("|", m_Messages.ToArray()));
        }
    }

    public class MouseProbe : MonoBehaviour
    {
        public static List<string> log = new List<string>();
        void OnMouseDown() { log.Add(name + ".down"); }
        void OnMouseUp() { log.Add(name + ".up"); }
        void OnMouseUpAsButton() { log.Add(name + ".click"); }
        void OnMouseDrag() { log.Add(name + ".drag"); }
        void OnMouseEnter() { log.Add(name + ".enter"); }
        void OnMouseOver() { log.Add(name + ".over"); }
        void OnMouseExit() { log.Add(name + ".exit"); }
    }

    [TestFixture]
    public class SendMouseEventsEngineTests
    {
        List<GameObject> m_Objects = new List<GameObject>();

        [TearDown]
        public void TearDown()
        {
            foreach (GameObject go in m_Objects)
                VexilEngine.Object.DestroyImmediate(go);
            m_Objects.Clear();
            Native.SetKey(323, false);
            s_Held = false;
            Native.NextInputFrame();
        }

        GameObject Panel(string name, float x)
        {
            var go = new GameObject(name);
            m_Objects.Add(go);
            go.AddComponent<GUITexture>();
            go.AddComponent<MouseProbe>();
            go.transform.localPosition = new Vector3(x + 0.25f, 0.5f, 0);
            go.transform.localScale = new Vector3(0.5f, 1, 1);
            return go;
        }

        static bool s_Held;

        static string Frame(float x, bool held, int mouseUsed)
        {
            Native.SetMousePosition(x, 100);
            if (held != s_Held)
                Native.SetKey(323, held);
            s_Held = held;
            SendMouseEvents.DoSendMouseEvents(mouseUsed, 1);
            Native.NextInputFrame();
            string text = string.Join(" ", MouseProbe.log.ToArray());
            MouseProbe.log.Clear();
            return text;
        }

        [Test]
        public void GUIElementsGetPressDragReleaseAndHoverButNoClickOverAnotherElement()
        {
            Native.SetWindowRect(0, 0, 320, 480);
            var eye = new GameObject("Eye");
            m_Objects.Add(eye);
            eye.AddComponent<Camera>();
            eye.AddComponent<GUILayer>();
            Panel("Left", 0);
            Panel("Right", 0.5f);
            Native.RenderCameras();
            MouseProbe.log.Clear();
            Assert.AreEqual("Left.down Left.enter Left.over", Frame(50, true, 0));
            Assert.AreEqual("Left.drag Left.over", Frame(60, true, 0));
            Assert.AreEqual("Left.drag Left.exit Right.enter Right.over", Frame(250, true, 0));
            Assert.AreEqual("Left.up Right.over", Frame(250, false, 0), "released over another element: no click");
            Assert.AreEqual("Right.down Right.over", Frame(250, true, 0));
            Assert.AreEqual("Right.click Right.up Right.over", Frame(250, false, 0));
            Assert.AreEqual("Right.exit", Frame(250, false, 1), "nothing is hit while the GUI used the mouse");
        }
    }
}
