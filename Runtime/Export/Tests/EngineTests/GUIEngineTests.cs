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

        // ---- Layout ----

        static GUIStyle Margins(int left, int right, int top, int bottom)
        {
            var style = new GUIStyle();
            style.margin.left = left;
            style.margin.right = right;
            style.margin.top = top;
            style.margin.bottom = bottom;
            return style;
        }

        static GUILayoutEntry Entry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            // Plain styles stretch in width; these entries start fixed and tests give them weights.
            var entry = new GUILayoutEntry(minWidth, maxWidth, minHeight, maxHeight, style);
            entry.stretchWidth = 0;
            return entry;
        }

        static GUILayoutGroup Row(params GUILayoutEntry[] children)
        {
            var row = new GUILayoutGroup();
            row.isVertical = false;
            row.entries.AddRange(children);
            return row;
        }

        [Test]
        public void ARowJoinsTouchingMarginsAndPassesTheOuterOnesUp()
        {
            GUILayoutGroup row = Row(Entry(20, 40, 10, 10, Margins(4, 6, 0, 0)), Entry(30, 50, 10, 10, Margins(10, 2, 0, 0)));
            row.CalcWidth();
            Assert.AreEqual(20 + 30 + 10, row.minWidth, "the larger of 6 and 10 between them, nothing before the first");
            Assert.AreEqual(40 + 50 + 10, row.maxWidth);
            Assert.AreEqual(4, row.margin.left);
            Assert.AreEqual(2, row.margin.right);

            // A spacer between them does not separate their margins.
            GUILayoutGroup spaced = Row(Entry(20, 20, 10, 10, Margins(4, 6, 0, 0)),
                                        Entry(5, 5, 0, 0, GUILayoutUtility.spaceStyle),
                                        Entry(30, 30, 10, 10, Margins(10, 2, 0, 0)));
            spaced.CalcWidth();
            Assert.AreEqual(20 + 5 + 30 + 10, spaced.minWidth);

            // Empty groups take their padding's size and change only their own rectangle.
            var padded = new GUIStyle();
            padded.padding.left = 3;
            padded.padding.right = 4;
            padded.padding.top = 5;
            padded.padding.bottom = 6;
            var empty = new GUILayoutGroup();
            empty.style = padded;
            empty.CalcWidth();
            empty.CalcHeight();
            Assert.AreEqual(new[] { 7f, 7f, 11f, 11f }, new[] { empty.minWidth, empty.maxWidth, empty.minHeight, empty.maxHeight });
            empty.SetVertical(8, 30);
            Assert.AreEqual(new Rect(0, 8, 0, 30), empty.rect);
        }

        [Test]
        public void ARowHandsOutSpaceByWeightAndRoundsPositions()
        {
            GUILayoutEntry a = Entry(10, 20, 5, 5, null), b = Entry(10, 20, 5, 5, null), c = Entry(10, 20, 5, 5, null);
            b.stretchWidth = 1;
            c.stretchWidth = 2;
            GUILayoutGroup row = Row(a, b, c);
            row.CalcWidth();
            row.SetHorizontal(0, 90);
            Assert.AreEqual(new[] { 0f, 20f, 20f, 30f, 50f, 40f },
                            new[] { a.rect.x, a.rect.width, b.rect.x, b.rect.width, c.rect.x, c.rect.width });

            row.SetHorizontal(0, 15);
            Assert.AreEqual(new[] { 0f, 10f, 20f }, new[] { a.rect.x, b.rect.x, c.rect.x }, "below the minimum: every child gets its minimum");

            GUILayoutEntry first = Entry(10.5f, 10.5f, 5, 5, null), second = Entry(1, 1, 5, 5, null), third = Entry(4, 4, 5, 5, null);
            GUILayoutGroup rounded = Row(first, second, third);
            rounded.CalcWidth();
            rounded.SetHorizontal(0, 15.5f);
            Assert.AreEqual(new[] { 10f, 12f }, new[] { second.rect.x, third.rect.x }, "10.5 rounds to 10, 11.5 to 12");

            // A column stacks its children and places each across its own width.
            GUILayoutEntry top = Entry(30, 30, 10, 10, Margins(2, 2, 0, 4)), bottom = Entry(30, 30, 10, 10, Margins(2, 2, 6, 0));
            bottom.stretchWidth = 1;
            var column = new GUILayoutGroup();
            column.entries.Add(top);
            column.entries.Add(bottom);
            column.CalcWidth();
            column.SetHorizontal(0, 100);
            column.CalcHeight();
            column.SetVertical(0, 100);
            Assert.AreEqual(new Rect(0, 0, 30, 10), top.rect);
            Assert.AreEqual(new Rect(0, 16, 100, 10), bottom.rect);
        }

        [Test]
        public void OptionsLimitSizesAndAWrongValueTypeFails()
        {
            GUILayoutEntry entry = Entry(0, 0, 0, 0, null);
            entry.ApplyOptions(new[] { new GUILayoutOption(GUILayoutOption.Type.minWidth, 50f),
                                       new GUILayoutOption(GUILayoutOption.Type.maxWidth, 30f) });
            Assert.AreEqual(new[] { 30f, 30f }, new[] { entry.minWidth, entry.maxWidth }, "a smaller maximum lowers the minimum");

            GUILayoutGroup group = Row(Entry(10, 10, 10, 10, null));
            group.ApplyOptions(new[] { new GUILayoutOption(GUILayoutOption.Type.minWidth, 40f) });
            Assert.AreEqual(40f, group.maxWidth, "a minimum alone raises a zero maximum");
            group.CalcWidth();
            Assert.AreEqual(0, group.stretchWidth, "so the group does not stretch in width");

            entry.ApplyOptions(new[] { GUILayout.Width(20), GUILayout.Height(12) });
            Assert.AreEqual(new[] { 20f, 20f, 12f, 12f }, new[] { entry.minWidth, entry.maxWidth, entry.minHeight, entry.maxHeight });
            entry.ApplyOptions(null);
            Assert.Throws<InvalidCastException>(() => entry.ApplyOptions(new[] {
                GUILayout.Width(25), new GUILayoutOption(GUILayoutOption.Type.stretchWidth, 1f) }));
            Assert.AreEqual(25f, entry.minWidth, "options before the bad one stay applied");

            // A width option keeps a plain group's vertical padding.
            GUILayoutGroup column = new GUILayoutGroup();
            column.entries.Add(Entry(10, 10, 10, 10, Margins(0, 0, 3, 0)));
            column.CalcHeight();
            Assert.AreEqual(10f, column.minHeight, "plain: the child's margin goes up as the group's own");
            Assert.AreEqual(3, column.margin.top);
            var forced = new GUILayoutGroup();
            forced.entries.Add(Entry(10, 10, 10, 10, Margins(0, 0, 3, 0)));
            forced.ApplyOptions(new[] { GUILayout.Width(50) });
            forced.CalcHeight();
            Assert.AreEqual(13f, forced.minHeight);
        }

        [Test]
        public void AScrollGroupReportsAtMost32AsItsMinimum()
        {
            foreach (float contentWidth in new[] { 20f, 200f })
            {
                var scroll = new GUIScrollGroup();
                scroll.entries.Add(Entry(contentWidth, contentWidth, 10, 10, null));
                scroll.CalcWidth();
                Assert.AreEqual(Mathf.Min(contentWidth, 32), scroll.minWidth);
                Assert.AreEqual(contentWidth, scroll.calcMinWidth);
                scroll.horizontalScrollbar = new GUIStyle();
                scroll.horizontalScrollbar.fixedHeight = 15;
                scroll.SetHorizontal(0, 100);
                Assert.AreEqual(contentWidth > 100, scroll.needsHorizontalScrollbar);
                Assert.AreEqual(100f, scroll.rect.width);
                Assert.AreEqual(Mathf.Max(contentWidth, 100), scroll.clientWidth);
                scroll.CalcHeight();
                Assert.AreEqual(contentWidth > 100 ? 25f : 10f, scroll.minHeight, "the bar's height joins the content's");
            }
        }

        [Test]
        public void ALayoutEventLaysOutTheTreesThatLaterEventsOfTheSameOwnerRead()
        {
            Native.SetWindowRect(0, 0, 320, 240);
            var seen = new List<string>();
            Action<string, float> onGUI = (name, width) => {
                if (Event.current.type == EventType.Layout)
                {
                    GUILayoutEntry entry = Entry(width, width, 20, 20, null);
                    GUILayoutUtility.current.topLevel.entries.Add(entry);
                }
                else if (Event.current.type == EventType.Repaint)
                {
                    GUILayoutGroup root = GUILayoutUtility.current.topLevel;
                    seen.Add(name + ":" + root.rect + ":" + root.entries[0].rect);
                }
            };
            GUIProbe first = Probe(() => onGUI("a", 40));
            Probe(() => onGUI("b", 60));
            Native.RepaintGUI();
            seen.Sort();
            Assert.AreEqual(new[] { "a:" + new Rect(0, 0, 40, 20) + ":" + new Rect(0, 0, 40, 20),
                                    "b:" + new Rect(0, 0, 60, 20) + ":" + new Rect(0, 0, 60, 20) }, seen.ToArray());

            // A destroyed owner's trees are dropped.
            int stored = GUILayoutUtility.storedLayoutCount;
            VexilEngine.Object.DestroyImmediate(first);
            Assert.AreEqual(stored - 1, GUILayoutUtility.storedLayoutCount);
        }

        [Test]
        public void WindowContentsAreLaidOutToTheWindowsSize()
        {
            var style = new GUIStyle();
            style.padding.left = 5;
            style.padding.right = 5;
            style.padding.top = 20;
            style.padding.bottom = 5;
            string seen = null;
            Rect rect = new Rect(10, 10, 120, 80);
            Probe(() => {
                rect = GUI.Window(4, rect, id => {
                    if (Event.current.type == EventType.Layout)
                    {
                        GUILayoutEntry entry = Entry(0, 0, 10, 10, null);
                        entry.stretchWidth = 1;
                        GUILayoutUtility.current.topLevel.entries.Add(entry);
                    }
                    else if (Event.current.type == EventType.Repaint)
                    {
                        GUILayoutGroup root = GUILayoutUtility.current.topLevel;
                        seen = root.windowID + ":" + root.rect + ":" + root.entries[0].rect;
                    }
                }, "Title", style);
            });
            Native.RepaintGUI();
            Assert.AreEqual("4:" + new Rect(0, 0, 120, 80) + ":" + new Rect(5, 20, 110, 10), seen);
            Assert.AreEqual(new Rect(10, 10, 120, 80), rect);
        }

        // ---- Sliders ----

        static GUIStyle Thumb(float width)
        {
            var style = new GUIStyle();
            style.fixedWidth = width;
            style.fixedHeight = width;
            return style;
        }

        [Test]
        public void ASliderThumbDragsRelativeToThePressAndATroughPressJumps()
        {
            float value = 50;
            var trough = new GUIStyle();
            GUIStyle thumb = Thumb(20);
            var values = new List<string>();
            Probe(() => {
                value = GUI.HorizontalSlider(new Rect(0, 0, 200, 20), value, 0, 100, trough, thumb);
                if (IsInput(Event.current.type) || Event.current.type == EventType.Used)
                    values.Add(value.ToString("0.##"));
            });
            // 1.8 pixels per unit; the thumb of 50 covers x 90 to 110.
            Mouse(0, 95, 10);
            Native.QueueGUIEvent(3, 131, 10, 0, 0, 0);
            Mouse(1, 131, 10);
            Native.ProcessGUIEvents();
            Assert.AreEqual("50 70 70", string.Join(" ", values.ToArray()), "the thumb keeps its offset under the mouse");
            Assert.AreEqual(0, GUIUtility.hotControl);

            values.Clear();
            Mouse(0, 28, 10);
            Native.QueueGUIEvent(3, 46, 10, 0, 0, 0);
            Mouse(1, 46, 10);
            Native.ProcessGUIEvents();
            Assert.AreEqual("10 20 20", string.Join(" ", values.ToArray()), "the thumb's centre jumps under the mouse");

            // A thumb narrower than 12 pixels is hit within 12 pixels about its centre.
            values.Clear();
            thumb.fixedWidth = 4;
            value = 50;
            float centre = 50 * (196f / 100) + 2;
            Mouse(0, centre + 5, 10);
            Mouse(1, centre + 5, 10);
            Native.ProcessGUIEvents();
            Assert.AreEqual("50 50", string.Join(" ", values.ToArray()));

            // Another control's drag leaves the slider alone.
            values.Clear();
            GUIUtility.hotControl = 12345;
            Native.QueueGUIEvent(3, 150, 10, 0, 0, 0);
            Native.ProcessGUIEvents();
            Assert.AreEqual("50", string.Join(" ", values.ToArray()));
            GUIUtility.hotControl = 0;
        }

        [Test]
        public void AHeldPressInAScrollbarTroughPagesAfter250MsThenEvery30Ms()
        {
            float value = 0;
            var trough = new GUIStyle();
            GUIStyle thumb = Thumb(10);
            Probe(() => {
                int id = GUIUtility.GetControlID(FocusType.Passive);
                value = GUI.Slider(new Rect(0, 0, 20, 200), value, 20, 0, 100, trough, thumb, false, id);
            });
            // 1.9 pixels per unit: the thumb of 0 covers y 0 to 48.
            Mouse(0, 10, 190);
            Native.ProcessGUIEvents();
            Assert.AreEqual(18f, value, 0.001f);
            var steps = new List<string>();
            DateTime start = SystemClock.now;
            foreach (int ms in new[] { 100, 251, 270, 282, 313 })
            {
                SystemClock.nowOverride = start.AddMilliseconds(ms);
                Native.RepaintGUI();
                steps.Add(ms + ":" + value.ToString("0.#"));
            }
            Assert.AreEqual("100:18 251:36 270:36 282:54 313:72", string.Join(" ", steps.ToArray()));
            Mouse(1, 10, 190);
            Native.ProcessGUIEvents();

            // A reversed range pages the other way and clamps to its own ends.
            value = 50;
            Probe(() => {
                int id = GUIUtility.GetControlID(FocusType.Passive);
                value = GUI.Slider(new Rect(100, 0, 20, 200), value, 20, 100, 0, trough, thumb, false, id);
            });
            Mouse(0, 110, 195);
            Mouse(1, 110, 195);
            Native.ProcessGUIEvents();
            Assert.AreEqual(32f, value, 0.001f);

            // An empty slider ignores presses.
            value = 5;
            Probe(() => {
                int id = GUIUtility.GetControlID(FocusType.Passive);
                value = GUI.Slider(new Rect(200, 0, 20, 200), value, 0, 5, 5, trough, thumb, false, id);
            });
            Mouse(0, 210, 100);
            Native.ProcessGUIEvents();
            Assert.AreEqual(0, GUIUtility.hotControl);
            Mouse(1, 210, 100);
            Native.ProcessGUIEvents();
        }

        // ---- Text fields, the text editor and button grids ----

        [Test]
        public void TheTextEditorMovesByWordsDeletesAndKeepsPasswordsOffTheCopyBuffer()
        {
            var editor = new TextEditor();
            editor.controlID = 987654; // never the keyboard control here
            editor.content.text = "ab cd";
            editor.MoveWordRight();
            Assert.AreEqual(2, editor.pos, "word right stops after the first word");
            editor.pos = editor.selectPos = 0;
            editor.MoveToStartOfNextWord();
            Assert.AreEqual(3, editor.pos, "next word start");
            editor.pos = editor.selectPos = 0;
            Assert.IsFalse(editor.Backspace());
            editor.pos = editor.selectPos = 5;
            Assert.IsFalse(editor.Delete());
            Assert.AreEqual("ab cd", editor.content.text);

            foreach (bool right in new[] { false, true })
            {
                editor.selectPos = 2;
                editor.pos = 4;
                if (right)
                    editor.MoveRight();
                else
                    editor.MoveLeft();
                Assert.AreEqual(right ? 4 : 2, editor.pos);
                Assert.AreEqual(editor.pos, editor.selectPos);
            }

            editor.pos = editor.selectPos = 3;
            Event left = Event.KeyboardEvent("left");
            left.capsLock = true;
            Assert.IsTrue(editor.HandleKeyEvent(left), "caps lock is ignored");
            Assert.AreEqual(2, editor.pos);
            Assert.IsTrue(left.capsLock, "the event keeps its modifiers");
            Assert.IsFalse(editor.HandleKeyEvent(Event.KeyboardEvent("^#a")));

            GUIUtility.systemCopyBuffer = "kept";
            try
            {
                editor.SelectAll();
                editor.isPasswordField = true;
                editor.Copy();
                Assert.AreEqual("kept", GUIUtility.systemCopyBuffer, "copy in a password field leaves the buffer");
                Assert.IsFalse(editor.Cut());
                Assert.AreEqual("ab cd", editor.content.text);
                editor.isPasswordField = false;
                editor.pos = 0;
                editor.selectPos = 2;
                Assert.IsTrue(editor.Cut());
                Assert.AreEqual("ab", GUIUtility.systemCopyBuffer);
                Assert.AreEqual(" cd", editor.content.text);
                editor.pos = editor.selectPos = 3;
                Assert.IsTrue(editor.Paste());
                Assert.AreEqual(" cdab", editor.content.text);
                Assert.AreEqual(5, editor.pos);
                editor.pos = editor.selectPos = 5;
                Assert.IsTrue(editor.HandleKeyEvent(Event.KeyboardEvent("&backspace")));
                Assert.AreEqual(" ", editor.content.text, "delete word back");
            }
            finally
            {
                GUIUtility.systemCopyBuffer = "";
            }
        }

        [Test]
        public void TouchingATextFieldOpensTheKeyboardAndItsTextShowsAtTheNextRepaint()
        {
            Native.UseFakeKeyboard(true);
            try
            {
                string text = "start", secret = "pw";
                bool changed = false;
                var shown = new List<string>();
                Probe(() => {
                    text = GUI.TextField(new Rect(10, 10, 100, 20), text);
                    if (Event.current.type == EventType.Repaint && GUI.changed)
                        changed = true;
                    if (Event.current.type == EventType.Repaint || Event.current.type == EventType.MouseDown)
                        shown.Add(GUI.PasswordFieldGetStrToShow(secret, '*'));
                    secret = GUI.PasswordField(new Rect(10, 40, 100, 20), secret, '*');
                });
                Mouse(0, 20, 15);
                Mouse(1, 20, 15);
                Native.ProcessGUIEvents();
                Assert.AreEqual("0,1,0,0,0|start|", Native.LastKeyboard(), "opened with the field's text");
                Assert.AreEqual(0, GUIUtility.hotControl);
                Assert.AreEqual("start", text);
                Assert.IsFalse(changed);
                Native.RepaintGUI();
                Assert.AreEqual("typed", text, "the typed text shows at the next repaint");
                Assert.IsTrue(changed, "done sets GUI.changed");

                Mouse(0, 20, 45);
                Mouse(1, 20, 45);
                Native.ProcessGUIEvents();
                Assert.AreEqual("0,1,0,1,0|pw|", Native.LastKeyboard(), "a password field opens a secure keyboard");
                Assert.AreEqual("pw", secret);
                Native.RepaintGUI();
                Assert.AreEqual("typed", secret);
                Assert.IsTrue(shown.TrueForAll(s => s.Trim('*') == ""), string.Join("|", shown.ToArray()));
            }
            finally
            {
                Native.UseFakeKeyboard(false);
            }
        }

        [Test]
        public void ASelectionGridPicksTheButtonUnderTheReleaseOrTheNearestOne()
        {
            var style = new GUIStyle();
            int picked = -1;
            Probe(() => { picked = GUI.SelectionGrid(new Rect(0, 0, 100, 90), picked, new[] { "a", "b", "c", "d", "e" }, 2, style); });
            Mouse(0, 75, 45);
            Mouse(1, 75, 45);
            Native.ProcessGUIEvents();
            Assert.AreEqual(3, picked);
            Mouse(0, 25, 75);
            Mouse(1, 300, 15);
            Native.ProcessGUIEvents();
            Assert.AreEqual(1, picked, "released outside: the nearest button");

            Rect[] rects = GUI.CalcMouseRects(new Rect(0, 0, 100, 90), 5, 2, 50, 30, style, style, style, style, false);
            Assert.AreEqual(new Rect(0, 60, 50, 30), rects[4], "five items in two columns: the last row has one");
            var spaced = new GUIStyle();
            spaced.margin.left = 4;
            spaced.margin.right = 4;
            Assert.AreEqual(8f, GUI.CalcTotalHorizSpacing(3, spaced, spaced, spaced, spaced));

            int kept = 2;
            Probe(() => { kept = GUI.Toolbar(new Rect(0, 100, 100, 20), kept, new string[0]); });
            Probe(() => { kept = GUI.SelectionGrid(new Rect(0, 130, 100, 20), kept, new[] { "x" }, 0); });
            Native.RepaintGUI();
            Assert.AreEqual(2, kept);
            Assert.IsTrue(m_Messages.Exists(m => m.Contains("xCount")), string.Join("|", m_Messages.ToArray()));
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

namespace VexilExportTests
{
    // The built-in skin read from the built-in resources, drawn on the headless screen. A class of its own: once the
    // skin is loaded every later GUI pass in the process uses it.
    [TestFixture]
    public class GUISkinEngineTests
    {
        // The 64 x 64 surface shows the bottom-left corner of the 320 x 480 screen: GUI rows 416 to 479.
        const int kTop = 416;

        static int[] At(int x, int guiY)
        {
            int p = Native.ReadScreenPixel(x, 479 - guiY);
            return new[] { p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF };
        }

        static string Text(int[] p) { return p[0] + "," + p[1] + "," + p[2]; }

        [Test]
        public void BoxButtonAndLabelDrawWithTheBuiltinSkinsNineSlicedFramesAndWhiteText()
        {
            Native.UseBuiltinResources();
            var go = new GameObject("GUI");
            try
            {
                GUISkin skin = null;
                GUIProbe probe = go.AddComponent<GUIProbe>();
                probe.onGUI = () => {
                    skin = GUI.skin;
                    if (Event.current.type != EventType.Repaint)
                        return;
                    GUI.Box(new Rect(4, kTop + 2, 16, 12), "");
                    GUI.Box(new Rect(24, kTop + 2, 36, 18), "");
                    GUI.Button(new Rect(4, kTop + 22, 56, 18), "OK");
                    GUI.Label(new Rect(4, kTop + 42, 56, 20), "Hello");
                };
                int[] before = At(22, kTop + 8);
                Native.SetMousePosition(-100, -100);
                Native.RepaintGUI();

                Assert.IsNotNull(skin);
                Assert.AreEqual("GameSkin", skin.name);
                Assert.IsNotNull(skin.box.normal.background);
                Assert.AreEqual("box", skin.box.normal.background.name);
                Assert.AreEqual("button hover", skin.button.hover.background.name);
                Assert.AreEqual("Arial", skin.font.name);

                // Texture n has the border (240, 8 n, 16) and the fill (16, 8 n, 240): box is 1, button 6.
                int[] boxBorder = { 240, 8, 16 }, boxFill = { 16, 8, 240 };
                int[] buttonBorder = { 240, 48, 16 }, buttonFill = { 16, 48, 240 };
                var cases = new[] {
                    new { x = 4, y = kTop + 2, rgb = boxBorder }, new { x = 5, y = kTop + 3, rgb = boxBorder },
                    new { x = 6, y = kTop + 4, rgb = boxFill }, new { x = 17, y = kTop + 11, rgb = boxFill },
                    new { x = 18, y = kTop + 8, rgb = boxBorder }, new { x = 19, y = kTop + 13, rgb = boxBorder },
                    new { x = 10, y = kTop + 12, rgb = boxBorder }, new { x = 10, y = kTop + 11, rgb = boxFill },
                    // A larger rect: the border stays two pixels wide.
                    new { x = 25, y = kTop + 10, rgb = boxBorder }, new { x = 26, y = kTop + 10, rgb = boxFill },
                    new { x = 57, y = kTop + 17, rgb = boxFill }, new { x = 58, y = kTop + 10, rgb = boxBorder },
                    new { x = 40, y = kTop + 18, rgb = boxBorder }, new { x = 40, y = kTop + 17, rgb = boxFill },
                    new { x = 4, y = kTop + 22, rgb = buttonBorder }, new { x = 6, y = kTop + 24, rgb = buttonFill },
                    new { x = 57, y = kTop + 37, rgb = buttonFill }, new { x = 59, y = kTop + 39, rgb = buttonBorder },
                    // Nothing around and between the controls.
                    new { x = 2, y = kTop + 1, rgb = before }, new { x = 22, y = kTop + 8, rgb = before },
                    new { x = 30, y = kTop + 21, rgb = before }, new { x = 62, y = kTop + 30, rgb = before },
                };
                foreach (var c in cases)
                {
                    int[] p = At(c.x, c.y);
                    for (int i = 0; i < 3; ++i)
                        Assert.AreEqual(c.rgb[i], p[i], 1, c.x + "," + c.y + ": " + Text(p));
                }

                // The button's "OK" and the label's "Hello" in the skin's white, inside their rects.
                int okWhite = 0, helloWhite = 0, strayWhite = 0;
                for (int y = kTop; y < 480; ++y)
                    for (int x = 0; x < 64; ++x)
                    {
                        int[] p = At(x, y);
                        if (p[0] < 200 || p[1] < 200 || p[2] < 200)
                            continue;
                        if (x >= 4 && x < 60 && y >= kTop + 22 && y < kTop + 40)
                            ++okWhite;
                        else if (x >= 4 && x < 60 && y >= kTop + 42 && y < kTop + 62)
                            ++helloWhite;
                        else
                            ++strayWhite;
                    }
                Assert.Greater(okWhite, 5);
                Assert.Greater(helloWhite, 10);
                Assert.AreEqual(0, strayWhite);
            }
            finally
            {
                VexilEngine.Object.DestroyImmediate(go);
            }
        }
    }
}
