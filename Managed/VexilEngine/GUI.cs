using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VexilEngineInternal;

namespace VexilEngine
{
    public enum ScaleMode
    {
        StretchToFill = 0,
        ScaleAndCrop = 1,
        ScaleToFit = 2
    }

    // The immediate-mode GUI: global state and the controls scripts call from OnGUI.
    public class GUI
    {
        public delegate void WindowFunction(int id);

        const float s_ScrollStepSize = 10f;
        static int s_ScrollControlId;
        static int s_HotTextField = -1;
        static GUISkin s_Skin;
        static DateTime s_NextScrollStepTime = DateTime.Now;
        internal static int scrollTroughSide;

        static readonly int s_BoxHash = "Box".GetHashCode();
        static readonly int s_RepeatButtonHash = "repeatButton".GetHashCode();
        static readonly int s_ToggleHash = "Toggle".GetHashCode();
        static readonly int s_ButtonGridHash = "ButtonGrid".GetHashCode();
        static readonly int s_SliderHash = "Slider".GetHashCode();
        static readonly int s_BeginGroupHash = "BeginGroup".GetHashCode();
        static readonly int s_ScrollviewHash = "scrollView".GetHashCode();

        internal static readonly Stack<ScrollViewState> scrollViewStates = new Stack<ScrollViewState>();

        static GUI()
        {
            s_NextScrollStepTime = SystemClock.now;
        }

        internal static DateTime nextScrollStepTime
        {
            get { return s_NextScrollStepTime; }
            set { s_NextScrollStepTime = value; }
        }

        public static GUISkin skin
        {
            get
            {
                GUIUtility.CheckOnGUI();
                return s_Skin;
            }
            set
            {
                GUIUtility.CheckOnGUI();
                DoSetSkin(value);
            }
        }

        static void DoSetSkin(GUISkin newSkin)
        {
            if (ReferenceEquals(newSkin, null) || (!newSkin && !ReferenceEquals(newSkin, s_FallbackSkin)))
                newSkin = GUIUtility.GetDefaultSkin();
            if (!newSkin)
            {
                // Without the built-in skin the GUI still runs, with plain styles.
                if (ReferenceEquals(s_FallbackSkin, null))
                    s_FallbackSkin = new GUISkin(true);
                newSkin = s_FallbackSkin;
            }
            s_Skin = newSkin;
            newSkin.MakeCurrent();
        }
        static GUISkin s_FallbackSkin;

        public static Matrix4x4 matrix
        {
            get { return GUIClip.GetMatrix(); }
            set { GUIClip.SetMatrix(value); }
        }

        public static string tooltip
        {
            get
            {
                string t = Internal_GetTooltip();
                return t ?? "";
            }
            set { Internal_SetTooltip(value); }
        }

        protected static string mouseTooltip { get { return Internal_GetMouseTooltip(); } }

        public static Color color
        {
            get { Color c; INTERNAL_get_color(out c); return c; }
            set { INTERNAL_set_color(ref value); }
        }

        public static Color backgroundColor
        {
            get { Color c; INTERNAL_get_backgroundColor(out c); return c; }
            set { INTERNAL_set_backgroundColor(ref value); }
        }

        public static Color contentColor
        {
            get { Color c; INTERNAL_get_contentColor(out c); return c; }
            set { INTERNAL_set_contentColor(ref value); }
        }

        // ---- Labels, boxes, buttons and toggles ----

        public static void Label(Rect position, string text) { Label(position, GUIContent.Temp(text), s_Skin.label); }
        public static void Label(Rect position, Texture image) { Label(position, GUIContent.Temp(image), s_Skin.label); }
        public static void Label(Rect position, GUIContent content) { Label(position, content, s_Skin.label); }
        public static void Label(Rect position, string text, GUIStyle style) { Label(position, GUIContent.Temp(text), style); }
        public static void Label(Rect position, Texture image, GUIStyle style) { Label(position, GUIContent.Temp(image), style); }
        public static void Label(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            INTERNAL_CALL_DoLabel(ref position, content, style.m_Ptr);
        }

        public static void Box(Rect position, string text) { Box(position, GUIContent.Temp(text), s_Skin.box); }
        public static void Box(Rect position, Texture image) { Box(position, GUIContent.Temp(image), s_Skin.box); }
        public static void Box(Rect position, GUIContent content) { Box(position, content, s_Skin.box); }
        public static void Box(Rect position, string text, GUIStyle style) { Box(position, GUIContent.Temp(text), style); }
        public static void Box(Rect position, Texture image, GUIStyle style) { Box(position, GUIContent.Temp(image), style); }
        public static void Box(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BoxHash, FocusType.Passive);
            if (Event.current.type == EventType.Repaint)
                style.Draw(position, content, id);
        }

        public static bool Button(Rect position, string text) { return Button(position, GUIContent.Temp(text), s_Skin.button); }
        public static bool Button(Rect position, Texture image) { return Button(position, GUIContent.Temp(image), s_Skin.button); }
        public static bool Button(Rect position, GUIContent content) { return Button(position, content, s_Skin.button); }
        public static bool Button(Rect position, string text, GUIStyle style) { return Button(position, GUIContent.Temp(text), style); }
        public static bool Button(Rect position, Texture image, GUIStyle style) { return Button(position, GUIContent.Temp(image), style); }
        public static bool Button(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            return INTERNAL_CALL_DoButton(ref position, content, style.m_Ptr);
        }

        public static bool RepeatButton(Rect position, string text) { return DoRepeatButton(position, GUIContent.Temp(text), s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content) { return DoRepeatButton(position, content, s_Skin.button, FocusType.Native); }
        public static bool RepeatButton(Rect position, string text, GUIStyle style) { return DoRepeatButton(position, GUIContent.Temp(text), style, FocusType.Native); }
        public static bool RepeatButton(Rect position, GUIContent content, GUIStyle style) { return DoRepeatButton(position, content, style, FocusType.Native); }

        static bool DoRepeatButton(Rect position, GUIContent content, GUIStyle style, FocusType focusType)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_RepeatButtonHash, focusType, position);
            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
            case EventType.MouseDown:
                if (position.Contains(e.mousePosition))
                {
                    GUIUtility.hotControl = id;
                    e.Use();
                }
                return false;
            case EventType.MouseUp:
                if (GUIUtility.hotControl == id)
                {
                    GUIUtility.hotControl = 0;
                    e.Use();
                    return position.Contains(e.mousePosition);
                }
                return false;
            case EventType.Repaint:
                style.Draw(position, content, id);
                return id == GUIUtility.hotControl && position.Contains(e.mousePosition);
            default:
                return false;
            }
        }

        public static bool Toggle(Rect position, bool value, string text) { return Toggle(position, value, GUIContent.Temp(text), s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, GUIContent content) { return Toggle(position, value, content, s_Skin.toggle); }
        public static bool Toggle(Rect position, bool value, string text, GUIStyle style) { return Toggle(position, value, GUIContent.Temp(text), style); }
        public static bool Toggle(Rect position, bool value, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ToggleHash, FocusType.Native, position);
            return INTERNAL_CALL_DoToggle(ref position, id, value, content, style.m_Ptr);
        }

        // ---- Text fields ----

        public static string TextField(Rect position, string text) { return TextField(position, text, -1, s_Skin.textField, false); }
        public static string TextField(Rect position, string text, int maxLength) { return TextField(position, text, maxLength, s_Skin.textField, false); }
        public static string TextField(Rect position, string text, GUIStyle style) { return TextField(position, text, -1, style, false); }
        public static string TextField(Rect position, string text, int maxLength, GUIStyle style) { return TextField(position, text, maxLength, style, true); }

        static string TextField(Rect position, string text, int maxLength, GUIStyle style, bool multiline)
        {
            GUIContent content = GUIContent.Temp(text);
            DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard, position), content, multiline, maxLength,
                        style);
            return content.text;
        }

        public static string TextArea(Rect position, string text) { return TextArea(position, text, -1, s_Skin.textArea, true); }
        public static string TextArea(Rect position, string text, int maxLength) { return TextArea(position, text, maxLength, s_Skin.textArea, true); }
        public static string TextArea(Rect position, string text, GUIStyle style) { return TextArea(position, text, -1, style, true); }
        public static string TextArea(Rect position, string text, int maxLength, GUIStyle style) { return TextArea(position, text, maxLength, style, false); }

        static string TextArea(Rect position, string text, int maxLength, GUIStyle style, bool multiline)
        {
            GUIContent content = GUIContent.Temp(text);
            DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard, position), content, multiline, maxLength,
                        style);
            return content.text;
        }

        static string TextArea(Rect position, GUIContent content, int maxLength, GUIStyle style)
        {
            GUIContent temp = GUIContent.Temp(content.text, content.image);
            DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard, position), temp, false, maxLength, style);
            return temp.text;
        }

        public static string PasswordField(Rect position, string password, char maskChar)
        {
            return PasswordField(position, password, maskChar, -1, s_Skin.textField);
        }
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength)
        {
            return PasswordField(position, password, maskChar, maxLength, s_Skin.textField);
        }
        public static string PasswordField(Rect position, string password, char maskChar, GUIStyle style)
        {
            return PasswordField(position, password, maskChar, -1, style);
        }
        public static string PasswordField(Rect position, string password, char maskChar, int maxLength, GUIStyle style)
        {
            GUIContent content = GUIContent.Temp(PasswordFieldGetStrToShow(password, maskChar));
            bool oldChanged = changed;
            changed = false;
            DoTextField(position, GUIUtility.GetControlID(FocusType.Keyboard), content, false, maxLength, style,
                        password, maskChar);
            string result = changed ? content.text : password;
            changed = oldChanged || changed;
            return result;
        }

        internal static string PasswordFieldGetStrToShow(string password, char mask)
        {
            EventType type = Event.current.type;
            if (type == EventType.Repaint || type == EventType.MouseDown)
                return new string(mask, (password ?? "").Length);
            return password;
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                         GUIStyle style)
        {
            DoTextField(position, id, content, multiline, maxLength, style, null, '\0');
        }

        internal static void DoTextField(Rect position, int id, GUIContent content, bool multiline, int maxLength,
                                         GUIStyle style, string secureText, char maskChar)
        {
            if (content.text == null)
                content.text = "";
            if (maxLength >= 0 && content.text.Length > maxLength)
                content.text = content.text.Substring(0, maxLength);
            GUIUtility.CheckOnGUI();
            var editor = (TextEditor)GUIUtility.GetStateObject(typeof(TextEditor), id);
            editor.content.text = content.text;
            editor.SaveBackup();
            editor.position = position;
            editor.style = style;
            editor.multiline = multiline;
            editor.controlID = id;
            editor.ClampPos();
            Event e = Event.current;
            switch (e.type)
            {
            case EventType.MouseDown:
                if (position.Contains(e.mousePosition))
                {
                    GUIUtility.hotControl = id;
                    if (s_HotTextField != -1 && s_HotTextField != id)
                    {
                        var previous = (TextEditor)GUIUtility.QueryStateObject(typeof(TextEditor), s_HotTextField);
                        if (previous != null)
                            previous.keyboardOnScreen = null;
                    }
                    s_HotTextField = id;
                    if (GUIUtility.keyboardControl != id)
                        GUIUtility.keyboardControl = id;
                    editor.keyboardOnScreen = TouchScreenKeyboard.Open(secureText ?? content.text,
                                                                       TouchScreenKeyboardType.Default, true,
                                                                       multiline, secureText != null);
                    e.Use();
                }
                break;
            case EventType.MouseUp:
                // The press that opened the keyboard gives the mouse back.
                if (GUIUtility.hotControl == id)
                {
                    GUIUtility.hotControl = 0;
                    e.Use();
                }
                break;
            case EventType.Repaint:
                if (editor.keyboardOnScreen != null)
                {
                    content.text = editor.keyboardOnScreen.text ?? "";
                    if (maxLength >= 0 && content.text.Length > maxLength)
                        content.text = content.text.Substring(0, maxLength);
                    if (editor.keyboardOnScreen.done)
                    {
                        editor.keyboardOnScreen = null;
                        changed = true;
                    }
                }
                string shown = content.text;
                if (secureText != null)
                    content.text = PasswordFieldGetStrToShow(shown, maskChar);
                style.Draw(position, content, id, false);
                content.text = shown;
                break;
            }
        }

        // ---- Toolbars and selection grids ----

        public static int Toolbar(Rect position, int selected, string[] texts) { return Toolbar(position, selected, GUIContent.Temp(texts), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, Texture[] images) { return Toolbar(position, selected, GUIContent.Temp(images), s_Skin.button); }
        public static int Toolbar(Rect position, int selected, GUIContent[] content) { return Toolbar(position, selected, content, s_Skin.button); }
        public static int Toolbar(Rect position, int selected, string[] texts, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(texts), style); }
        public static int Toolbar(Rect position, int selected, Texture[] images, GUIStyle style) { return Toolbar(position, selected, GUIContent.Temp(images), style); }
        public static int Toolbar(Rect position, int selected, GUIContent[] contents, GUIStyle style)
        {
            if (style == null)
                style = s_Skin.button;
            GUIStyle firstStyle, midStyle, lastStyle;
            FindStyles(ref style, out firstStyle, out midStyle, out lastStyle, "left", "mid", "right");
            return DoButtonGrid(position, selected, contents, contents.Length, style, firstStyle, midStyle, lastStyle);
        }

        static void FindStyles(ref GUIStyle style, out GUIStyle firstStyle, out GUIStyle midStyle,
                               out GUIStyle lastStyle, string first, string mid, string last)
        {
            string baseName = style.name;
            midStyle = s_Skin.FindStyle(baseName + mid) ?? style;
            firstStyle = s_Skin.FindStyle(baseName + first) ?? midStyle;
            lastStyle = s_Skin.FindStyle(baseName + last) ?? midStyle;
        }

        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, null); }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] content, int xCount) { return SelectionGrid(position, selected, content, xCount, null); }
        public static int SelectionGrid(Rect position, int selected, string[] texts, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(texts), xCount, style); }
        public static int SelectionGrid(Rect position, int selected, Texture[] images, int xCount, GUIStyle style) { return SelectionGrid(position, selected, GUIContent.Temp(images), xCount, style); }
        public static int SelectionGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style)
        {
            if (style == null)
                style = s_Skin.button;
            return DoButtonGrid(position, selected, contents, xCount, style, style, style, style);
        }

        static int DoButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, GUIStyle style,
                                GUIStyle firstStyle, GUIStyle midStyle, GUIStyle lastStyle)
        {
            GUIUtility.CheckOnGUI();
            int count = contents.Length;
            if (count == 0)
                return selected;
            if (xCount <= 0)
            {
                Debug.LogWarning("You are trying to create a SelectionGrid with zero or less elements to be displayed in the horizontal direction. Set xCount to a positive value.");
                return selected;
            }
            int id = GUIUtility.GetControlID(s_ButtonGridHash, FocusType.Native, position);
            int rows = count / xCount;
            if (count % xCount != 0)
                rows++;
            float totalHorizSpacing = CalcTotalHorizSpacing(xCount, style, firstStyle, midStyle, lastStyle);
            float totalVerticalSpacing = Mathf.Max(style.margin.top, style.margin.bottom) * (rows - 1);
            float elemWidth = (position.width - totalHorizSpacing) / xCount;
            float elemHeight = (position.height - totalVerticalSpacing) / rows;
            if (style.fixedWidth != 0)
                elemWidth = style.fixedWidth;
            if (style.fixedHeight != 0)
                elemHeight = style.fixedHeight;
            Event e = Event.current;
            switch (e.GetTypeForControl(id))
            {
            case EventType.MouseDown:
                if (position.Contains(e.mousePosition))
                {
                    Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle,
                                                  midStyle, lastStyle, false);
                    if (GetButtonGridMouseSelection(rects, e.mousePosition, true) != -1)
                        GUIUtility.hotControl = id;
                }
                break;
            case EventType.MouseUp:
                if (GUIUtility.hotControl == id)
                {
                    GUIUtility.hotControl = 0;
                    e.Use();
                    Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle,
                                                  midStyle, lastStyle, false);
                    int picked = GetButtonGridMouseSelection(rects, e.mousePosition, true);
                    changed = true;
                    return picked;
                }
                break;
            case EventType.MouseDrag:
                if (GUIUtility.hotControl == id)
                    e.Use();
                break;
            case EventType.Repaint:
                PaintButtonGrid(position, selected, contents, xCount, elemWidth, elemHeight, style, firstStyle,
                                midStyle, lastStyle, id);
                break;
            }
            return selected;
        }

        static void PaintButtonGrid(Rect position, int selected, GUIContent[] contents, int xCount, float elemWidth,
                                    float elemHeight, GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle,
                                    GUIStyle lastStyle, int id)
        {
            int count = contents.Length;
            Event e = Event.current;
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
            position = new Rect(0, 0, position.width, position.height);
            Rect[] rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle,
                                          lastStyle, false);
            int hot = GUIUtility.hotControl;
            int under = GetButtonGridMouseSelection(rects, e.mousePosition, id == hot);
            if (position.Contains(e.mousePosition))
                GUIUtility.mouseUsed = true;
            bool hoverAllowed = enabled && (id == hot || hot == 0);
            GUIStyle selectedStyle = null;
            for (int i = 0; i < count; ++i)
            {
                GUIStyle s = i == 0 ? firstStyle : midStyle;
                if (i == count - 1)
                    s = lastStyle;
                if (count == 1)
                    s = style;
                if (i == selected)
                {
                    selectedStyle = s;
                    continue;
                }
                s.Draw(rects[i], contents[i], i == under && hoverAllowed, id == hot && enabled, false, false);
            }
            if (selectedStyle != null)
                selectedStyle.Draw(rects[selected], contents[selected], selected == under && hoverAllowed,
                                   id == hot, true, false);
            if (under >= 0)
                tooltip = contents[under].tooltip;
            GUIClip.Pop();
        }

        internal static float CalcTotalHorizSpacing(int xCount, GUIStyle style, GUIStyle firstStyle,
                                                    GUIStyle midStyle, GUIStyle lastStyle)
        {
            if (xCount < 2)
                return 0;
            if (xCount == 2)
                return Mathf.Max(firstStyle.margin.right, lastStyle.margin.left);
            int internalSpace = Mathf.Max(midStyle.margin.left, midStyle.margin.right);
            return Mathf.Max(firstStyle.margin.right, midStyle.margin.left) +
                   Mathf.Max(midStyle.margin.right, lastStyle.margin.left) + internalSpace * (xCount - 3);
        }

        internal static Rect[] CalcMouseRects(Rect position, int count, int xCount, float elemWidth, float elemHeight,
                                              GUIStyle style, GUIStyle firstStyle, GUIStyle midStyle,
                                              GUIStyle lastStyle, bool addBorders)
        {
            var rects = new Rect[count];
            float x = position.xMin, y = position.yMin;
            GUIStyle current = count > 1 ? firstStyle : style;
            int column = 0;
            for (int i = 0; i < count; ++i)
            {
                Rect r = new Rect(x, y, elemWidth, elemHeight);
                if (addBorders)
                    r = current.margin.Add(r);
                r.width = Mathf.Round(r.x + r.width) - Mathf.Round(r.x);
                r.x = Mathf.Round(r.x);
                rects[i] = r;
                GUIStyle next = i + 2 == count ? lastStyle : midStyle;
                x += elemWidth + Mathf.Max(current.margin.right, next.margin.left);
                current = next;
                if (++column >= xCount)
                {
                    column = 0;
                    x = position.xMin;
                    y += elemHeight + Mathf.Max(style.margin.top, style.margin.bottom);
                }
            }
            return rects;
        }

        internal static int GetButtonGridMouseSelection(Rect[] rects, Vector2 mousePos, bool findNearest)
        {
            for (int i = 0; i < rects.Length; ++i)
                if (rects[i].Contains(mousePos))
                    return i;
            if (!findNearest)
                return -1;
            float best = 10000000;
            int nearest = -1;
            for (int i = 0; i < rects.Length; ++i)
            {
                Rect r = rects[i];
                Vector2 clamped = new Vector2(Mathf.Clamp(mousePos.x, r.xMin, r.xMax), Mathf.Clamp(mousePos.y, r.yMin, r.yMax));
                float distance = (mousePos - clamped).sqrMagnitude;
                if (distance < best)
                {
                    nearest = i;
                    best = distance;
                }
            }
            return nearest;
        }

        // ---- Textures ----

        public static void DrawTexture(Rect position, Texture image) { DrawTexture(position, image, ScaleMode.StretchToFill, true, 0); }
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode) { DrawTexture(position, image, scaleMode, true, 0); }
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend) { DrawTexture(position, image, scaleMode, alphaBlend, 0); }
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (!image)
            {
                Debug.LogError("Texture is null in DrawTexture");
                return;
            }
            if (imageAspect == 0)
                imageAspect = (float)image.width / image.height;
            Rect screen = new Rect(), source = new Rect();
            if (!CalculateScaledTextureRects(position, scaleMode, imageAspect, ref screen, ref source))
                return;
            Internal_DrawTexture(image, screen, source, alphaBlend);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords) { DrawTextureWithTexCoords(position, image, texCoords, true); }
        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            if (Event.current.type == EventType.Repaint && image)
                Internal_DrawTexture(image, position, texCoords, alphaBlend);
        }

        static void Internal_DrawTexture(Texture image, Rect screen, Rect source, bool alphaBlend)
        {
            Color c = color;
            INTERNAL_CALL_Internal_DrawTexture(image, ref screen, ref source, ref c, alphaBlend);
        }

        internal static bool CalculateScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect,
                                                         ref Rect outScreenRect, ref Rect outSourceRect)
        {
            float destAspect = position.width / position.height;
            switch (scaleMode)
            {
            case ScaleMode.StretchToFill:
                outScreenRect = position;
                outSourceRect = new Rect(0, 0, 1, 1);
                return true;
            case ScaleMode.ScaleAndCrop:
                outScreenRect = position;
                if (destAspect > imageAspect)
                {
                    float stretch = imageAspect / destAspect;
                    outSourceRect = new Rect(0, (1 - stretch) * 0.5f, 1, stretch);
                }
                else
                {
                    float stretch = destAspect / imageAspect;
                    outSourceRect = new Rect(0.5f - stretch * 0.5f, 0, stretch, 1);
                }
                return true;
            case ScaleMode.ScaleToFit:
                if (destAspect > imageAspect)
                {
                    float stretch = imageAspect / destAspect;
                    outScreenRect = new Rect(position.xMin + position.width * (1 - stretch) * 0.5f, position.yMin,
                                             stretch * position.width, position.height);
                }
                else
                {
                    float stretch = destAspect / imageAspect;
                    outScreenRect = new Rect(position.xMin, position.yMin + position.height * (1 - stretch) * 0.5f,
                                             position.width, stretch * position.height);
                }
                outSourceRect = new Rect(0, 0, 1, 1);
                return true;
            }
            return false;
        }

        // ---- Scrollbars ----

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue)
        {
            return Scroller(position, value, size, leftValue, rightValue, s_Skin.horizontalScrollbar,
                            s_Skin.horizontalScrollbarThumb, s_Skin.horizontalScrollbarLeftButton,
                            s_Skin.horizontalScrollbarRightButton, true);
        }

        public static float HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle style)
        {
            return Scroller(position, value, size, leftValue, rightValue, style, s_Skin.GetStyle(style.name + "thumb"),
                            s_Skin.GetStyle(style.name + "leftbutton"), s_Skin.GetStyle(style.name + "rightbutton"), true);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue)
        {
            return Scroller(position, value, size, topValue, bottomValue, s_Skin.verticalScrollbar,
                            s_Skin.verticalScrollbarThumb, s_Skin.verticalScrollbarUpButton,
                            s_Skin.verticalScrollbarDownButton, false);
        }

        public static float VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue, GUIStyle style)
        {
            return Scroller(position, value, size, topValue, bottomValue, style, s_Skin.GetStyle(style.name + "thumb"),
                            s_Skin.GetStyle(style.name + "upbutton"), s_Skin.GetStyle(style.name + "downbutton"), false);
        }

        internal static bool ScrollerRepeatButton(int scrollerID, Rect rect, GUIStyle style)
        {
            bool hasChanged = false;
            if (DoRepeatButton(rect, GUIContent.none, style, FocusType.Passive))
            {
                bool firstClick = s_ScrollControlId != scrollerID;
                s_ScrollControlId = scrollerID;
                if (firstClick)
                {
                    hasChanged = true;
                    nextScrollStepTime = SystemClock.now.AddMilliseconds(250);
                }
                else if (SystemClock.now > nextScrollStepTime)
                {
                    hasChanged = true;
                    nextScrollStepTime = SystemClock.now.AddMilliseconds(30);
                }
                if (Event.current.type == EventType.Repaint)
                    InternalRepaintEditorWindow();
            }
            return hasChanged;
        }

        static float Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle slider,
                              GUIStyle thumb, GUIStyle leftButton, GUIStyle rightButton, bool horiz)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_SliderHash, FocusType.Passive, position);
            Rect sliderRect, minRect, maxRect;
            if (horiz)
            {
                sliderRect = new Rect(position.x + leftButton.fixedWidth, position.y,
                                      position.width - leftButton.fixedWidth - rightButton.fixedWidth, position.height);
                minRect = new Rect(position.x, position.y, leftButton.fixedWidth, position.height);
                maxRect = new Rect(position.xMax - rightButton.fixedWidth, position.y, rightButton.fixedWidth, position.height);
            }
            else
            {
                sliderRect = new Rect(position.x, position.y + leftButton.fixedHeight, position.width,
                                      position.height - leftButton.fixedHeight - rightButton.fixedHeight);
                minRect = new Rect(position.x, position.y, position.width, leftButton.fixedHeight);
                maxRect = new Rect(position.x, position.yMax - rightButton.fixedHeight, position.width, rightButton.fixedHeight);
            }
            value = Slider(sliderRect, value, size, leftValue, rightValue, slider, thumb, horiz, id);
            bool wasMouseUp = Event.current.type == EventType.MouseUp;
            float direction = leftValue < rightValue ? 1 : -1;
            if (ScrollerRepeatButton(id, minRect, leftButton))
                value -= s_ScrollStepSize * direction;
            if (ScrollerRepeatButton(id, maxRect, rightButton))
                value += s_ScrollStepSize * direction;
            if (wasMouseUp && Event.current.type == EventType.Used)
                s_ScrollControlId = 0;
            if (leftValue < rightValue)
                value = Mathf.Clamp(value, leftValue, rightValue - size);
            else
                value = Mathf.Clamp(value, rightValue, leftValue - size);
            return value;
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue)
        {
            return HorizontalSlider(position, value, leftValue, rightValue, s_Skin.horizontalSlider,
                                    s_Skin.horizontalSliderThumb);
        }

        public static float HorizontalSlider(Rect position, float value, float leftValue, float rightValue,
                                             GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true,
                          GUIUtility.GetControlID(s_SliderHash, FocusType.Native, position));
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue)
        {
            return VerticalSlider(position, value, topValue, bottomValue, s_Skin.verticalSlider,
                                  s_Skin.verticalSliderThumb);
        }

        public static float VerticalSlider(Rect position, float value, float topValue, float bottomValue,
                                           GUIStyle slider, GUIStyle thumb)
        {
            return Slider(position, value, 0, topValue, bottomValue, slider, thumb, false,
                          GUIUtility.GetControlID(s_SliderHash, FocusType.Native, position));
        }

        public static float Slider(Rect position, float value, float size, float start, float end, GUIStyle slider,
                                   GUIStyle thumb, bool horiz, int id)
        {
            GUIUtility.CheckOnGUI();
            return new SliderHandler(position, value, size, start, end, slider, thumb, horiz, id).Handle();
        }

        // ---- Groups and scroll views ----

        public static void BeginGroup(Rect position) { BeginGroup(position, GUIContent.none, GUIStyle.none); }
        public static void BeginGroup(Rect position, string text) { BeginGroup(position, GUIContent.Temp(text), GUIStyle.none); }
        public static void BeginGroup(Rect position, GUIStyle style) { BeginGroup(position, GUIContent.none, style); }
        public static void BeginGroup(Rect position, string text, GUIStyle style) { BeginGroup(position, GUIContent.Temp(text), style); }
        public static void BeginGroup(Rect position, GUIContent content, GUIStyle style)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_BeginGroupHash, FocusType.Passive);
            if (content != GUIContent.none || style != GUIStyle.none)
            {
                if (Event.current.type == EventType.Repaint)
                    style.Draw(position, content, id);
                else if (position.Contains(Event.current.mousePosition))
                    GUIUtility.mouseUsed = true;
            }
            GUIClip.Push(position, Vector2.zero, Vector2.zero, false);
        }

        public static void EndGroup()
        {
            GUIClip.Pop();
        }

        internal sealed class ScrollViewState
        {
            public Rect position;
            public Rect visibleRect;
            public Rect viewRect;
            public Vector2 scrollPosition;
            public bool apply;
            public bool hasScrollTo;

            internal void ScrollTo(Rect position)
            {
                ScrollTowards(position, float.PositiveInfinity);
            }

            internal bool ScrollTowards(Rect position, float maxDelta)
            {
                Vector2 v = ScrollNeededToSee(position);
                if (v.sqrMagnitude < 0.0001f)
                    return false;
                if (maxDelta == 0)
                    return true;
                if (v.magnitude > maxDelta)
                    v = v.normalized * maxDelta;
                scrollPosition += v;
                apply = true;
                return true;
            }

            internal Vector2 ScrollNeededToSee(Rect position)
            {
                Rect r = visibleRect;
                r.x += scrollPosition.x;
                r.y += scrollPosition.y;
                if (position.width > visibleRect.width)
                {
                    position.x += (position.width - visibleRect.width) * 0.5f;
                    position.width = visibleRect.width;
                }
                if (position.height > visibleRect.height)
                {
                    position.y += (position.height - visibleRect.height) * 0.5f;
                    position.height = visibleRect.height;
                }
                Vector2 need = Vector2.zero;
                if (position.xMax > r.xMax)
                    need.x = position.xMax - r.xMax;
                else if (position.x < r.x)
                    need.x = position.x - r.x;
                if (position.yMax > r.yMax)
                    need.y = position.yMax - r.yMax;
                else if (position.y < r.y)
                    need.y = position.y - r.y;
                need.x = Mathf.Clamp(need.x, viewRect.x - scrollPosition.x,
                                     viewRect.x + viewRect.width - visibleRect.width - scrollPosition.x);
                need.y = Mathf.Clamp(need.y, viewRect.y - scrollPosition.y,
                                     viewRect.y + viewRect.height - visibleRect.height - scrollPosition.y);
                return need;
            }
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, s_Skin.horizontalScrollbar,
                                   s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              bool alwaysShowHorizontal, bool alwaysShowVertical)
        {
            return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                                   s_Skin.horizontalScrollbar, s_Skin.verticalScrollbar, s_Skin.scrollView);
        }

        public static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                              GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar)
        {
            return BeginScrollView(position, scrollPosition, viewRect, false, false, horizontalScrollbar,
                                   verticalScrollbar, s_Skin.scrollView);
        }

        internal static Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect,
                                                bool alwaysShowHorizontal, bool alwaysShowVertical,
                                                GUIStyle horizontalScrollbar, GUIStyle verticalScrollbar,
                                                GUIStyle background)
        {
            GUIUtility.CheckOnGUI();
            int id = GUIUtility.GetControlID(s_ScrollviewHash, FocusType.Passive);
            var state = (ScrollViewState)GUIUtility.GetStateObject(typeof(ScrollViewState), id);
            if (state.apply)
            {
                scrollPosition = state.scrollPosition;
                state.apply = false;
            }
            state.position = position;
            state.scrollPosition = scrollPosition;
            state.visibleRect = state.viewRect = viewRect;
            state.visibleRect.width = position.width;
            state.visibleRect.height = position.height;
            scrollViewStates.Push(state);
            Rect clipRect = position;
            Event e = Event.current;
            if (e.type == EventType.Layout)
            {
                GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
            }
            else if (e.type != EventType.Used)
            {
                bool needsHorizontal = alwaysShowHorizontal, needsVertical = alwaysShowVertical;
                if (needsHorizontal || viewRect.width > clipRect.width)
                {
                    state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    clipRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                    needsHorizontal = true;
                }
                if (needsVertical || viewRect.height > clipRect.height)
                {
                    state.visibleRect.width = position.width - verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                    clipRect.width -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
                    needsVertical = true;
                    if (!needsHorizontal && viewRect.width > clipRect.width)
                    {
                        state.visibleRect.height = position.height - horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                        clipRect.height -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
                        needsHorizontal = true;
                    }
                }
                if (e.type == EventType.Repaint && background != GUIStyle.none)
                    background.Draw(position, position.Contains(e.mousePosition), false, needsHorizontal && needsVertical, false);
                if (needsHorizontal && horizontalScrollbar != GUIStyle.none)
                    scrollPosition.x = HorizontalScrollbar(new Rect(position.x, position.yMax - horizontalScrollbar.fixedHeight,
                                                                    clipRect.width, horizontalScrollbar.fixedHeight),
                                                           scrollPosition.x, clipRect.width, 0, viewRect.width,
                                                           horizontalScrollbar);
                else
                {
                    GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
                    GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                    GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                    scrollPosition.x = horizontalScrollbar != GUIStyle.none
                        ? 0
                        : Mathf.Clamp(scrollPosition.x, 0, Mathf.Max(viewRect.width - position.width, 0));
                }
                if (needsVertical && verticalScrollbar != GUIStyle.none)
                    scrollPosition.y = VerticalScrollbar(new Rect(clipRect.xMax + verticalScrollbar.margin.left, clipRect.y,
                                                                  verticalScrollbar.fixedWidth, clipRect.height),
                                                         scrollPosition.y, clipRect.height, 0, viewRect.height,
                                                         verticalScrollbar);
                else
                {
                    GUIUtility.GetControlID(s_SliderHash, FocusType.Passive);
                    GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                    GUIUtility.GetControlID(s_RepeatButtonHash, FocusType.Passive);
                    scrollPosition.y = verticalScrollbar != GUIStyle.none
                        ? 0
                        : Mathf.Clamp(scrollPosition.y, 0, Mathf.Max(viewRect.height - position.height, 0));
                }
            }
            GUIClip.Push(clipRect, new Vector2(Mathf.Round(-scrollPosition.x - viewRect.x),
                                               Mathf.Round(-scrollPosition.y - viewRect.y)), Vector2.zero, false);
            return scrollPosition;
        }

        public static void EndScrollView()
        {
            EndScrollView(true);
        }

        public static void EndScrollView(bool handleScrollWheel)
        {
            GUIUtility.CheckOnGUI();
            ScrollViewState state = scrollViewStates.Peek();
            GUIClip.Pop();
            scrollViewStates.Pop();
            Event e = Event.current;
            if (handleScrollWheel && e.type == EventType.ScrollWheel && state.position.Contains(e.mousePosition))
            {
                state.scrollPosition.x = Mathf.Clamp(state.scrollPosition.x + e.delta.x * 20f, 0,
                                                     state.viewRect.width - state.visibleRect.width);
                state.scrollPosition.y = Mathf.Clamp(state.scrollPosition.y + e.delta.y * 20f, 0,
                                                     state.viewRect.height - state.visibleRect.height);
                state.apply = true;
                e.Use();
            }
        }

        public static void ScrollTo(Rect position)
        {
            if (scrollViewStates.Count > 0)
                scrollViewStates.Peek().ScrollTo(position);
        }

        public static bool ScrollTowards(Rect position, float maxDelta)
        {
            return scrollViewStates.Count > 0 && scrollViewStates.Peek().ScrollTowards(position, maxDelta);
        }

        // ---- Windows ----

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), s_Skin.window, s_Skin, true);
        }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return DoWindow(id, clientRect, func, content, s_Skin.window, s_Skin, true);
        }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, s_Skin, true);
        }
        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, title, style, s_Skin, true);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), s_Skin.window, s_Skin);
        }
        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, content, style, s_Skin);
        }

        static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style,
                             GUISkin skin, bool forceRectOnLayout)
        {
            GUIUtility.CheckOnGUI();
            return INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout);
        }

        static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style,
                                  GUISkin skin)
        {
            GUIUtility.CheckOnGUI();
            return INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin);
        }

        public static void DragWindow()
        {
            DragWindow(new Rect(0, 0, 10000, 10000));
        }

        public static void DragWindow(Rect position)
        {
            INTERNAL_CALL_DragWindow(ref position);
        }

        static void CallWindowDelegate(WindowFunction func, int id, GUISkin skin, int forceRect, float width,
                                       float height, GUIStyle style)
        {
            GUILayoutUtility.SelectIDList(id, true);
            GUISkin saved = s_Skin;
            if (Event.current.type == EventType.Layout)
            {
                GUILayoutOption[] options = null;
                if (forceRect != 0)
                    options = new[] { GUILayout.Width(width), GUILayout.Height(height) };
                GUILayoutUtility.BeginWindow(id, style, options);
            }
            if (!ReferenceEquals(skin, null))
                DoSetSkin(skin);
            try
            {
                if (func != null)
                    func(id);
                if (Event.current.type == EventType.Layout)
                    GUILayoutUtility.Layout();
            }
            finally
            {
                DoSetSkin(saved);
            }
        }

        internal static void BeginWindows(int skinMode, int editorWindowInstanceID)
        {
            GUILayoutGroup topLevel = GUILayoutUtility.current.topLevel;
            GenericStack layoutGroups = GUILayoutUtility.current.layoutGroups;
            GUILayoutGroup windows = GUILayoutUtility.current.windows;
            Matrix4x4 saved = matrix;
            Internal_BeginWindows();
            matrix = saved;
            GUILayoutUtility.current.topLevel = topLevel;
            GUILayoutUtility.current.layoutGroups = layoutGroups;
            GUILayoutUtility.current.windows = windows;
        }

        internal static void EndWindows()
        {
            GUILayoutGroup topLevel = GUILayoutUtility.current.topLevel;
            GenericStack layoutGroups = GUILayoutUtility.current.layoutGroups;
            GUILayoutGroup windows = GUILayoutUtility.current.windows;
            Internal_EndWindows();
            GUILayoutUtility.current.topLevel = topLevel;
            GUILayoutUtility.current.layoutGroups = layoutGroups;
            GUILayoutUtility.current.windows = windows;
        }

        // ---- Internal calls ----

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_color(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_color(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_backgroundColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_backgroundColor(ref Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_get_contentColor(out Color value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_set_contentColor(ref Color value);
        public static extern bool changed { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern bool enabled { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public static extern int depth { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetTooltip();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetTooltip(string value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern string Internal_GetMouseTooltip();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DoLabel(ref Rect position, GUIContent content, IntPtr style);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_DoButton(ref Rect position, GUIContent content, IntPtr style);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern bool INTERNAL_CALL_DoToggle(ref Rect position, int id, bool value, GUIContent content, IntPtr style);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_DrawTexture(Texture image, ref Rect screen, ref Rect source, ref Color color, bool alphaBlend);
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void InitializeGUIClipTexture();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void SetNextControlName(string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string GetNameOfFocusedControl();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FocusControl(string name);
        internal static extern bool usePageScrollbars { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void InternalRepaintEditorWindow();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Rect INTERNAL_CALL_DoWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style, GUISkin skin, bool forceRectOnLayout);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Rect INTERNAL_CALL_DoModalWindow(int id, ref Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style, GUISkin skin);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_DragWindow(ref Rect position);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BringWindowToFront(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void BringWindowToBack(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void FocusWindow(int windowID);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void UnfocusWindow();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_BeginWindows();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_EndWindows();
    }
}
