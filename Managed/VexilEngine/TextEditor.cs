using System.Collections.Generic;

namespace VexilEngine
{
    // The editing state of one GUI text field: its text, cursor and selection, and what keys and mouse gestures do
    // to them.
    public class TextEditor
    {
        public TouchScreenKeyboard keyboardOnScreen;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        string oldText;
        public int pos;
        public int selectPos;
        public int controlID;
        public Rect position;
        public bool multiline;
        internal bool hasHorizontalCursorPos;
        public bool isPasswordField;
        internal bool hasFocus;
        public Vector2 scrollOffset = Vector2.zero;
        public Vector2 graphicalCursorPos;
        public Vector2 graphicalSelectCursorPos;
        bool m_MouseDragSelectsWholeWords;
        int m_DblClickInitPos;
        DblClickSnapping m_DblClickSnap;
        bool m_JustSelected;
        int m_AltCursorPos = -1;
        int oldPos;
        int oldSelectPos;

        static Dictionary<Event, TextEditOp> s_KeyActions;

        public enum DblClickSnapping : byte
        {
            WORDS,
            PARAGRAPHS
        }

        enum CharacterType
        {
            LetterLike = 0,
            Symbol = 1,
            Symbol2 = 2,
            WhiteSpace = 3
        }

        enum TextEditOp
        {
            MoveLeft, MoveRight, MoveUp, MoveDown, MoveLineStart, MoveLineEnd, MoveTextStart, MoveTextEnd,
            MovePageUp, MovePageDown, MoveGraphicalLineStart, MoveGraphicalLineEnd, MoveWordLeft, MoveWordRight,
            MoveParagraphForward, MoveParagraphBackward, MoveToStartOfNextWord, MoveToEndOfPreviousWord,
            SelectLeft, SelectRight, SelectUp, SelectDown, SelectTextStart, SelectTextEnd, SelectPageUp,
            SelectPageDown, ExpandSelectGraphicalLineStart, ExpandSelectGraphicalLineEnd, SelectGraphicalLineStart,
            SelectGraphicalLineEnd, SelectWordLeft, SelectWordRight, SelectToEndOfPreviousWord,
            SelectToStartOfNextWord, SelectParagraphBackward, SelectParagraphForward, Delete, Backspace,
            DeleteWordBack, DeleteWordForward, DeleteLineBack, Cut, Copy, Paste, SelectAll, SelectNone
        }

        string text
        {
            get { return content.text ?? ""; }
            set { content.text = value; }
        }

        public bool hasSelection { get { return pos != selectPos; } }

        public string SelectedText
        {
            get
            {
                ClampTextIndices();
                return pos == selectPos ? "" : text.Substring(Mathf.Min(pos, selectPos), Mathf.Abs(pos - selectPos));
            }
        }

        // ---- Focus ----

        public void OnFocus()
        {
            if (multiline)
                pos = selectPos = 0;
            else
                SelectAll();
            hasFocus = true;
        }

        public void OnLostFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.zero;
        }

        internal void Reset()
        {
            hasHorizontalCursorPos = false;
            m_AltCursorPos = -1;
        }

        void ClampTextIndices()
        {
            int length = text.Length;
            pos = Mathf.Clamp(pos, 0, length);
            selectPos = Mathf.Clamp(selectPos, 0, length);
            if (m_AltCursorPos > length)
                m_AltCursorPos = length;
        }

        public void ClampPos()
        {
            if (hasFocus && controlID != GUIUtility.keyboardControl)
                OnLostFocus();
            if (!hasFocus && controlID == GUIUtility.keyboardControl)
                OnFocus();
            ClampTextIndices();
        }

        // ---- Text primitives ----

        public bool DeleteSelection()
        {
            ClampTextIndices();
            if (pos == selectPos)
                return false;
            int start = Mathf.Min(pos, selectPos);
            text = text.Remove(start, Mathf.Abs(pos - selectPos));
            pos = selectPos = start;
            Reset();
            return true;
        }

        public void ReplaceSelection(string replace)
        {
            DeleteSelection();
            text = text.Insert(pos, replace);
            selectPos = pos += replace.Length;
            Reset();
        }

        public void Insert(char c)
        {
            ReplaceSelection(c.ToString());
        }

        public void MoveSelectionToAltCursor()
        {
            if (m_AltCursorPos == -1)
                return;
            int target = m_AltCursorPos;
            string moved = SelectedText;
            text = text.Insert(target, moved);
            if (target < pos)
            {
                pos += moved.Length;
                selectPos += moved.Length;
            }
            DeleteSelection();
            selectPos = pos = target;
            pos += moved.Length;
        }

        // ---- Cursor moves ----

        public void MoveRight()
        {
            ClampPos();
            if (pos == selectPos)
            {
                pos++;
                ClampPos();
                selectPos = pos;
            }
            else if (selectPos > pos)
                pos = selectPos;
            else
                selectPos = pos;
        }

        public void MoveLeft()
        {
            if (pos == selectPos)
            {
                pos--;
                if (pos < 0)
                    pos = 0;
                selectPos = pos;
            }
            else if (selectPos > pos)
                selectPos = pos;
            else
                pos = selectPos;
        }

        Vector2 CursorPixel(int index)
        {
            return style.GetCursorPixelPosition(position, content, index);
        }

        int IndexAt(Vector2 point)
        {
            return style.GetCursorStringIndex(position, content, point);
        }

        void MoveVertically(bool up)
        {
            graphicalCursorPos = CursorPixel(pos);
            if (up)
                graphicalCursorPos.y -= 1;
            else
                graphicalCursorPos.y += style.lineHeight + 5;
            pos = IndexAt(graphicalCursorPos);
            if ((up && pos <= 0) || (!up && pos >= text.Length))
                hasHorizontalCursorPos = false;
        }

        public void MoveUp()
        {
            if (selectPos < pos)
                selectPos = pos;
            else
                pos = selectPos;
            ClampPos();
            MoveVertically(true);
            selectPos = pos;
        }

        public void MoveDown()
        {
            if (selectPos > pos)
                selectPos = pos;
            else
                pos = selectPos;
            ClampPos();
            MoveVertically(false);
            selectPos = pos;
        }

        int LineStart(int index)
        {
            int p = index > 0 ? text.LastIndexOf('\n', index - 1) : -1;
            return p == -1 ? 0 : p + 1;
        }

        int LineEnd(int index)
        {
            int p = text.IndexOf('\n', index);
            return p == -1 ? text.Length : p;
        }

        public void MoveLineStart()
        {
            selectPos = pos = LineStart(Mathf.Min(pos, selectPos));
        }

        public void MoveLineEnd()
        {
            selectPos = pos = LineEnd(Mathf.Max(pos, selectPos));
        }

        int GraphicalLineStart(int index)
        {
            Vector2 p = CursorPixel(index);
            p.x = 0;
            return IndexAt(p);
        }

        int GraphicalLineEnd(int index)
        {
            Vector2 p = CursorPixel(index);
            p.x += 5000;
            return IndexAt(p);
        }

        public void MoveGraphicalLineStart()
        {
            pos = selectPos = GraphicalLineStart(pos < selectPos ? pos : selectPos);
        }

        public void MoveGraphicalLineEnd()
        {
            pos = selectPos = GraphicalLineEnd(pos > selectPos ? pos : selectPos);
        }

        public void MoveTextStart()
        {
            selectPos = pos = 0;
        }

        public void MoveTextEnd()
        {
            selectPos = pos = text.Length;
        }

        int ParagraphForward(int from)
        {
            int p = from < text.Length ? text.IndexOf('\n', from + 1) : -1;
            return p == -1 ? text.Length : p;
        }

        int ParagraphBackward(int from)
        {
            if (from < 2)
                return 0;
            int p = text.LastIndexOf('\n', from - 2);
            return p == -1 ? 0 : p + 1;
        }

        public void MoveParagraphForward()
        {
            pos = pos > selectPos ? pos : selectPos;
            pos = ParagraphForward(pos);
            selectPos = pos;
        }

        public void MoveParagraphBackward()
        {
            pos = pos < selectPos ? pos : selectPos;
            pos = ParagraphBackward(pos);
            selectPos = pos;
        }

        public void MoveWordRight()
        {
            pos = pos > selectPos ? pos : selectPos;
            pos = selectPos = FindWordEndForward(pos);
            ClampPos();
        }

        public void MoveWordLeft()
        {
            pos = pos < selectPos ? pos : selectPos;
            pos = FindWordStartBackward(pos);
            selectPos = pos;
        }

        public void MoveToStartOfNextWord()
        {
            ClampPos();
            if (pos != selectPos)
            {
                MoveRight();
                return;
            }
            pos = FindStartOfNextWord(pos);
            selectPos = pos;
        }

        public void MoveToEndOfPreviousWord()
        {
            ClampPos();
            if (pos != selectPos)
            {
                MoveLeft();
                return;
            }
            pos = FindEndOfPreviousWord(pos);
            selectPos = pos;
        }

        // ---- Selections ----

        public void SelectLeft()
        {
            if (m_JustSelected && pos > selectPos)
                Swap();
            m_JustSelected = false;
            pos--;
            ClampPos();
        }

        public void SelectRight()
        {
            if (m_JustSelected && pos < selectPos)
                Swap();
            m_JustSelected = false;
            pos++;
            ClampPos();
        }

        void Swap()
        {
            int p = pos;
            pos = selectPos;
            selectPos = p;
        }

        public void SelectUp()
        {
            ClampPos();
            MoveVertically(true);
        }

        public void SelectDown()
        {
            ClampPos();
            MoveVertically(false);
        }

        public void SelectTextEnd()
        {
            pos = text.Length;
        }

        public void SelectTextStart()
        {
            pos = 0;
        }

        public void ExpandSelectGraphicalLineStart()
        {
            ClampPos();
            if (pos < selectPos)
                pos = GraphicalLineStart(pos);
            else
            {
                int p = pos;
                pos = GraphicalLineStart(selectPos);
                selectPos = p;
            }
        }

        public void ExpandSelectGraphicalLineEnd()
        {
            ClampPos();
            if (pos > selectPos)
                pos = GraphicalLineEnd(pos);
            else
            {
                int p = pos;
                pos = GraphicalLineEnd(selectPos);
                selectPos = p;
            }
        }

        public void SelectGraphicalLineStart()
        {
            ClampPos();
            pos = GraphicalLineStart(pos);
        }

        public void SelectGraphicalLineEnd()
        {
            ClampPos();
            pos = GraphicalLineEnd(pos);
        }

        public void SelectWordRight()
        {
            ClampPos();
            int p = selectPos;
            if (pos < selectPos)
            {
                selectPos = pos;
                MoveWordRight();
                selectPos = p;
                pos = pos < selectPos ? pos : selectPos;
                return;
            }
            selectPos = pos;
            MoveWordRight();
            selectPos = p;
        }

        public void SelectWordLeft()
        {
            ClampPos();
            int p = selectPos;
            if (pos > selectPos)
            {
                selectPos = pos;
                MoveWordLeft();
                selectPos = p;
                pos = pos > selectPos ? pos : selectPos;
                return;
            }
            selectPos = pos;
            MoveWordLeft();
            selectPos = p;
        }

        public void SelectToEndOfPreviousWord()
        {
            ClampPos();
            pos = FindEndOfPreviousWord(pos);
        }

        public void SelectToStartOfNextWord()
        {
            ClampPos();
            pos = FindStartOfNextWord(pos);
        }

        public void SelectParagraphForward()
        {
            ClampPos();
            bool wasBehind = pos < selectPos;
            pos = ParagraphForward(pos);
            if (wasBehind && pos > selectPos)
                pos = selectPos;
        }

        public void SelectParagraphBackward()
        {
            ClampPos();
            bool wasInFront = pos > selectPos;
            pos = ParagraphBackward(pos);
            if (wasInFront && pos < selectPos)
                pos = selectPos;
        }

        public void SelectAll()
        {
            pos = 0;
            selectPos = text.Length;
        }

        public void SelectNone()
        {
            selectPos = pos;
        }

        public void SelectCurrentWord()
        {
            ClampPos();
            if (pos < selectPos)
            {
                pos = FindEndOfClassification(pos, -1);
                selectPos = FindEndOfClassification(selectPos, 1);
            }
            else
            {
                pos = FindEndOfClassification(pos, 1);
                selectPos = FindEndOfClassification(selectPos, -1);
            }
            m_JustSelected = true;
        }

        public void SelectCurrentParagraph()
        {
            ClampPos();
            int length = text.Length;
            if (pos < length)
                pos = LineEnd(pos);
            if (selectPos != 0)
                selectPos = LineStart(selectPos);
        }

        // ---- Deletions ----

        public bool Delete()
        {
            if (DeleteSelection())
                return true;
            if (pos < text.Length)
            {
                text = text.Remove(pos, 1);
                return true;
            }
            return false;
        }

        public bool Backspace()
        {
            bool changed = DeleteSelection();
            if (!changed && pos > 0)
            {
                text = text.Remove(pos - 1, 1);
                selectPos = --pos;
                changed = true;
            }
            Reset();
            return changed;
        }

        public bool DeleteWordBack()
        {
            if (DeleteSelection())
                return true;
            int start = FindEndOfPreviousWord(pos);
            if (start == pos)
                return false;
            text = text.Remove(start, pos - start);
            selectPos = pos = start;
            return true;
        }

        public bool DeleteWordForward()
        {
            if (DeleteSelection())
                return true;
            int end = FindStartOfNextWord(pos);
            if (end == pos)
                return false;
            text = text.Remove(pos, end - pos);
            return true;
        }

        public bool DeleteLineBack()
        {
            if (DeleteSelection())
                return true;
            int start = LineStart(pos);
            if (start == pos)
                return false;
            text = text.Remove(start, pos - start);
            selectPos = pos = start;
            return true;
        }

        // ---- Copy buffer and undo ----

        public void Copy()
        {
            if (selectPos == pos || isPasswordField)
                return;
            GUIUtility.systemCopyBuffer = SelectedText;
        }

        public bool Cut()
        {
            if (isPasswordField)
                return false;
            Copy();
            return DeleteSelection();
        }

        public bool Paste()
        {
            string buffer = GUIUtility.systemCopyBuffer;
            if (string.IsNullOrEmpty(buffer))
                return false;
            ReplaceSelection(buffer);
            return true;
        }

        public bool CanPaste()
        {
            return !string.IsNullOrEmpty(GUIUtility.systemCopyBuffer);
        }

        public void SaveBackup()
        {
            oldText = text;
            oldPos = pos;
            oldSelectPos = selectPos;
        }

        public void Undo()
        {
            text = oldText;
            pos = oldPos;
            selectPos = oldSelectPos;
        }

        // ---- Words ----

        static CharacterType ClassifyChar(char c)
        {
            if (char.IsWhiteSpace(c))
                return CharacterType.WhiteSpace;
            if (char.IsLetterOrDigit(c) || c == '\'')
                return CharacterType.LetterLike;
            return CharacterType.Symbol;
        }

        static bool IsLetterLike(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        public int FindStartOfNextWord(int p)
        {
            string t = text;
            int length = t.Length;
            if (p >= length)
                return length;
            char c = t[p];
            CharacterType kind = ClassifyChar(c);
            if (kind != CharacterType.WhiteSpace)
            {
                p++;
                while (p < length && ClassifyChar(t[p]) == kind)
                    p++;
            }
            else if (c == '\t' || c == '\n')
                return p + 1;
            if (p == length)
                return p;
            c = t[p];
            if (c == ' ')
            {
                while (p < length && char.IsWhiteSpace(t[p]))
                    p++;
            }
            else if (c == '\t' || c == '\n')
                return p;
            return p;
        }

        int FindEndOfPreviousWord(int p)
        {
            string t = text;
            if (p <= 0)
                return 0;
            p--;
            while (p > 0 && t[p] == ' ')
                p--;
            CharacterType kind = ClassifyChar(t[p]);
            if (kind != CharacterType.WhiteSpace)
                while (p > 0 && ClassifyChar(t[p - 1]) == kind)
                    p--;
            return p;
        }

        int FindWordEndForward(int p)
        {
            string t = text;
            int length = t.Length;
            while (p < length && !IsLetterLike(t[p]))
                p++;
            while (p < length && IsLetterLike(t[p]))
                p++;
            return p;
        }

        int FindWordStartBackward(int p)
        {
            string t = text;
            while (p > 0 && !IsLetterLike(t[p - 1]))
                p--;
            while (p > 0 && IsLetterLike(t[p - 1]))
                p--;
            return p;
        }

        int FindEndOfClassification(int p, int direction)
        {
            string t = text;
            int length = t.Length;
            if (p >= length || p < 0)
                return p;
            CharacterType kind = ClassifyChar(t[p]);
            do
            {
                p += direction;
                if (p < 0)
                    return 0;
                if (p >= length)
                    return length;
            }
            while (ClassifyChar(t[p]) == kind);
            return direction == 1 ? p : p + 1;
        }

        // ---- Mouse ----

        public void MoveCursorToPosition(Vector2 cursorPosition)
        {
            selectPos = IndexAt(cursorPosition + scrollOffset);
            if (!Event.current.shift)
                pos = selectPos;
            ClampPos();
        }

        public void MoveAltCursorToPosition(Vector2 cursorPosition)
        {
            m_AltCursorPos = Mathf.Min(text.Length, IndexAt(cursorPosition + scrollOffset));
            ClampPos();
        }

        public bool IsOverSelection(Vector2 cursorPosition)
        {
            int p = IndexAt(cursorPosition + scrollOffset);
            return p > Mathf.Min(pos, selectPos) && p < Mathf.Max(pos, selectPos);
        }

        public void SelectToPosition(Vector2 cursorPosition)
        {
            if (!m_MouseDragSelectsWholeWords)
            {
                pos = IndexAt(cursorPosition + scrollOffset);
                return;
            }
            int p = IndexAt(cursorPosition + scrollOffset);
            if (m_DblClickSnap == DblClickSnapping.WORDS)
            {
                if (p < m_DblClickInitPos)
                {
                    pos = FindEndOfClassification(p, -1);
                    selectPos = FindEndOfClassification(m_DblClickInitPos, 1);
                }
                else
                {
                    if (p >= text.Length)
                        p = text.Length - 1;
                    pos = FindEndOfClassification(p, 1);
                    selectPos = FindEndOfClassification(m_DblClickInitPos - 1, -1);
                }
            }
            else if (p < m_DblClickInitPos)
            {
                pos = LineStart(p);
                selectPos = LineEnd(m_DblClickInitPos);
            }
            else
            {
                pos = LineEnd(p);
                selectPos = LineStart(m_DblClickInitPos);
            }
        }

        public void MouseDragSelectsWholeWords(bool on)
        {
            m_MouseDragSelectsWholeWords = on;
            m_DblClickInitPos = pos;
        }

        public void DblClickSnap(DblClickSnapping snapping)
        {
            m_DblClickSnap = snapping;
        }

        // ---- Drawing ----

        public void DrawCursor(string newText)
        {
            string realText = text;
            int cursorPos = pos;
            string composition = Input.compositionString;
            if (!string.IsNullOrEmpty(composition))
            {
                int left = Mathf.Min(pos, selectPos), right = Mathf.Max(pos, selectPos);
                text = newText.Substring(0, left) + composition + newText.Substring(right);
                cursorPos = left + composition.Length;
            }
            else
                text = newText;
            graphicalCursorPos = style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height), content,
                                                              cursorPos);
            UpdateScrollOffset();
            Vector2 originalOffset = style.contentOffset;
            style.contentOffset = originalOffset - scrollOffset;
            style.Internal_clipOffset = scrollOffset;
            if (string.IsNullOrEmpty(composition))
                style.DrawWithTextSelection(position, content, controlID, pos, selectPos);
            else
                style.DrawWithTextSelection(position, content, controlID, cursorPos, cursorPos);
            style.contentOffset = originalOffset;
            style.Internal_clipOffset = Vector2.zero;
            text = realText;
        }

        void UpdateScrollOffset()
        {
            Vector2 size = style.CalcSize(content);
            if (size.x < position.width)
                scrollOffset.x = 0;
            else
            {
                if (graphicalCursorPos.x + 1 > scrollOffset.x + position.width)
                    scrollOffset.x = graphicalCursorPos.x - position.width;
                if (graphicalCursorPos.x < scrollOffset.x + style.padding.left)
                    scrollOffset.x = graphicalCursorPos.x - style.padding.left;
            }
            float height = style.CalcHeight(content, position.width);
            if (height < position.height)
                scrollOffset.y = 0;
            else
            {
                if (graphicalCursorPos.y + style.lineHeight > scrollOffset.y + position.height - style.padding.vertical)
                    scrollOffset.y = graphicalCursorPos.y - position.height + style.padding.vertical + style.lineHeight;
                if (graphicalCursorPos.y < scrollOffset.y + style.padding.top)
                    scrollOffset.y = graphicalCursorPos.y - style.padding.top;
            }
            if (scrollOffset.y < 0)
                scrollOffset.y = 0;
        }

        // ---- Keys ----

        static void MapKey(string key, TextEditOp action)
        {
            s_KeyActions[Event.KeyboardEvent(key)] = action;
        }

        static void InitKeyActions()
        {
            if (s_KeyActions != null)
                return;
            s_KeyActions = new Dictionary<Event, TextEditOp>();
            MapKey("left", TextEditOp.MoveLeft);
            MapKey("right", TextEditOp.MoveRight);
            MapKey("up", TextEditOp.MoveUp);
            MapKey("down", TextEditOp.MoveDown);
            MapKey("#left", TextEditOp.SelectLeft);
            MapKey("#right", TextEditOp.SelectRight);
            MapKey("#up", TextEditOp.SelectUp);
            MapKey("#down", TextEditOp.SelectDown);
            MapKey("delete", TextEditOp.Delete);
            MapKey("backspace", TextEditOp.Backspace);
            MapKey("#backspace", TextEditOp.Backspace);
            MapKey("%left", TextEditOp.MoveGraphicalLineStart);
            MapKey("%right", TextEditOp.MoveGraphicalLineEnd);
            MapKey("&left", TextEditOp.MoveWordLeft);
            MapKey("&right", TextEditOp.MoveWordRight);
            MapKey("&up", TextEditOp.MoveParagraphBackward);
            MapKey("&down", TextEditOp.MoveParagraphForward);
            MapKey("^left", TextEditOp.MoveToEndOfPreviousWord);
            MapKey("^right", TextEditOp.MoveToStartOfNextWord);
            MapKey("^up", TextEditOp.MoveParagraphBackward);
            MapKey("^down", TextEditOp.MoveParagraphForward);
            MapKey("#^left", TextEditOp.SelectToEndOfPreviousWord);
            MapKey("#^right", TextEditOp.SelectToStartOfNextWord);
            MapKey("#^up", TextEditOp.SelectParagraphBackward);
            MapKey("#^down", TextEditOp.SelectParagraphForward);
            MapKey("#%left", TextEditOp.SelectGraphicalLineStart);
            MapKey("#%right", TextEditOp.SelectGraphicalLineEnd);
            MapKey("&delete", TextEditOp.DeleteWordForward);
            MapKey("&backspace", TextEditOp.DeleteWordBack);
            MapKey("%backspace", TextEditOp.DeleteLineBack);
            MapKey("%a", TextEditOp.SelectAll);
            MapKey("%x", TextEditOp.Cut);
            MapKey("%c", TextEditOp.Copy);
            MapKey("%v", TextEditOp.Paste);
            MapKey("#delete", TextEditOp.Cut);
            MapKey("^insert", TextEditOp.Copy);
            MapKey("#insert", TextEditOp.Paste);
        }

        public bool HandleKeyEvent(Event e)
        {
            InitKeyActions();
            EventModifiers saved = e.modifiers;
            e.modifiers &= ~EventModifiers.CapsLock;
            try
            {
                TextEditOp op;
                if (s_KeyActions.TryGetValue(e, out op))
                {
                    PerformOperation(op);
                    return true;
                }
                return false;
            }
            finally
            {
                e.modifiers = saved;
            }
        }

        bool PerformOperation(TextEditOp operation)
        {
            switch (operation)
            {
            case TextEditOp.MoveLeft: MoveLeft(); break;
            case TextEditOp.MoveRight: MoveRight(); break;
            case TextEditOp.MoveUp: MoveUp(); break;
            case TextEditOp.MoveDown: MoveDown(); break;
            case TextEditOp.MoveLineStart: MoveLineStart(); break;
            case TextEditOp.MoveLineEnd: MoveLineEnd(); break;
            case TextEditOp.MoveTextStart: MoveTextStart(); break;
            case TextEditOp.MoveTextEnd: MoveTextEnd(); break;
            case TextEditOp.MoveGraphicalLineStart: MoveGraphicalLineStart(); break;
            case TextEditOp.MoveGraphicalLineEnd: MoveGraphicalLineEnd(); break;
            case TextEditOp.MoveWordLeft: MoveWordLeft(); break;
            case TextEditOp.MoveWordRight: MoveWordRight(); break;
            case TextEditOp.MoveParagraphForward: MoveParagraphForward(); break;
            case TextEditOp.MoveParagraphBackward: MoveParagraphBackward(); break;
            case TextEditOp.MoveToStartOfNextWord: MoveToStartOfNextWord(); break;
            case TextEditOp.MoveToEndOfPreviousWord: MoveToEndOfPreviousWord(); break;
            case TextEditOp.SelectLeft: SelectLeft(); break;
            case TextEditOp.SelectRight: SelectRight(); break;
            case TextEditOp.SelectUp: SelectUp(); break;
            case TextEditOp.SelectDown: SelectDown(); break;
            case TextEditOp.SelectTextStart: SelectTextStart(); break;
            case TextEditOp.SelectTextEnd: SelectTextEnd(); break;
            case TextEditOp.ExpandSelectGraphicalLineStart: ExpandSelectGraphicalLineStart(); break;
            case TextEditOp.ExpandSelectGraphicalLineEnd: ExpandSelectGraphicalLineEnd(); break;
            case TextEditOp.SelectGraphicalLineStart: SelectGraphicalLineStart(); break;
            case TextEditOp.SelectGraphicalLineEnd: SelectGraphicalLineEnd(); break;
            case TextEditOp.SelectWordLeft: SelectWordLeft(); break;
            case TextEditOp.SelectWordRight: SelectWordRight(); break;
            case TextEditOp.SelectToEndOfPreviousWord: SelectToEndOfPreviousWord(); break;
            case TextEditOp.SelectToStartOfNextWord: SelectToStartOfNextWord(); break;
            case TextEditOp.SelectParagraphBackward: SelectParagraphBackward(); break;
            case TextEditOp.SelectParagraphForward: SelectParagraphForward(); break;
            case TextEditOp.Delete: return Delete();
            case TextEditOp.Backspace: return Backspace();
            case TextEditOp.DeleteWordBack: return DeleteWordBack();
            case TextEditOp.DeleteWordForward: return DeleteWordForward();
            case TextEditOp.DeleteLineBack: return DeleteLineBack();
            case TextEditOp.Cut: return Cut();
            case TextEditOp.Copy: Copy(); break;
            case TextEditOp.Paste: return Paste();
            case TextEditOp.SelectAll: SelectAll(); break;
            case TextEditOp.SelectNone: SelectNone(); break;
            }
            return false;
        }
    }
}
