using System.Collections.Generic;
using System.Text;
using VexilEngine;

// The text entry of the 2D UI: a click opens the on-screen keyboard; when editing is done the text is limited to a
// box of lines x characters, shown in the field's text mesh (wrapped, or masked for secret entry) and posted to the
// scene with the text as payload. A field in a layout group keeps the whole text and grows with its line count.
public class UITextField : UIPressable
{
    public const string MaskText = "*";
    public const string LineBreak = "\n";
    const string kLimitedKeyboardModel = "ipad";

    public TextMesh textMesh;
    public string text = "";
    public AtlasSprite sprite;
    public string filledCell;
    public LayoutGroup layoutGroup;
    public string placeholder = "";
    public TouchScreenKeyboard keyboard;
    public bool secret;
    public int charactersPerLine;
    public int lines = 1;
    public int keyboardType;
    public bool autocorrection;
    public bool alertStyle;
    public bool multiLine;
    public bool initialized;
    public int shownLineCount;

    // Devices whose keyboard lacks the number and name pads get the default keyboard.
    protected override void Start()
    {
        string model = SystemInfo.deviceModel;
        if (model != null && model.ToLowerInvariant().Contains(kLimitedKeyboardModel) &&
            (keyboardType == 3 || keyboardType == 6 || keyboardType == 7))
            keyboardType = 0;
        base.Start();
    }

    public void SetText(string value)
    {
        text = value ?? "";
        if (charactersPerLine > 0 && layoutGroup == null)
        {
            int limit = charactersPerLine * lines;
            if (text.Length > limit)
                text = text.Substring(0, limit);
        }
        RenderText(textMesh, text, secret, charactersPerLine);
        Layout();
        initialized = true;
    }

    public string GetText() { return text; }
    public void SetKeyboardType(int type) { keyboardType = type; }

    public static void RenderText(TextMesh mesh, string value, bool secret, int charactersPerLine)
    {
        if (mesh != null)
            mesh.text = FormatText(value, secret, charactersPerLine);
    }

    // What the field shows: one mask per character when secret, else the text broken into rows of at most n
    // characters (n > 0), paragraphs kept.
    public static string FormatText(string value, bool secret, int n)
    {
        value = value ?? "";
        if (secret)
        {
            var masked = new StringBuilder();
            for (int i = 0; i < value.Length; i++)
                masked.Append(MaskText);
            return masked.ToString();
        }
        if (n <= 0)
            return value;
        var result = new StringBuilder();
        string[] paragraphs = value.Split('\n');
        for (int p = 0; p < paragraphs.Length; p++)
        {
            if (p > 0)
                result.Append(LineBreak);
            int column = 0;
            foreach (char c in paragraphs[p])
            {
                if (column == n)
                {
                    result.Append(LineBreak);
                    column = 0;
                }
                result.Append(c);
                column++;
            }
        }
        return result.ToString();
    }

    // The keyboard's text cut to the box: at most lines rows of at most charactersPerLine characters.
    public static string LimitToBox(string value, int charactersPerLine, int lines)
    {
        if (string.IsNullOrEmpty(value) || charactersPerLine * lines <= 0)
            return value;
        int limit = charactersPerLine * lines;
        if (value.Length > limit)
            value = value.Substring(0, limit);
        string[] paragraphs = value.Split('\n');
        var rows = new List<string>();
        for (int p = 0; p < paragraphs.Length; p++)
        {
            string paragraph = paragraphs[p];
            int start = rows.Count;
            for (int i = 0; i < paragraph.Length; i += charactersPerLine)
                rows.Add(paragraph.Substring(i, System.Math.Min(charactersPerLine, paragraph.Length - i)));
            if (rows.Count == start)
                rows.Add("");
            if (p < paragraphs.Length - 1)
                rows[rows.Count - 1] += LineBreak;
        }
        if (rows.Count < lines)
            return value;
        var limited = new StringBuilder();
        for (int i = 0; i < lines; i++)
            limited.Append(rows[i]);
        return limited.ToString();
    }

    void Layout()
    {
        if (charactersPerLine <= 0 || layoutGroup == null || textMesh == null)
            return;
        int n = (textMesh.text ?? "").Split('\n').Length;
        if (n == shownLineCount)
            return;
        float h = n * textMesh.lineSpacing * 24f;
        layoutGroup.ClearItems();
        Transform parent = textMesh.transform.parent;
        layoutGroup.AddItem(new LayoutItem { gameObject = parent != null ? parent.gameObject : textMesh.gameObject,
                                             width = 0f, height = h });
        shownLineCount = n;
        Vector3 p = textMesh.transform.localPosition;
        textMesh.transform.localPosition = new Vector3(p.x, h / 2f, p.z);
    }

    public override void OnRegistered()
    {
        if (initialized)
            return;
        SetText(textMesh != null ? textMesh.text : "");
        initialized = true;
    }

    public override void OnTouchEnded(bool hit)
    {
        base.OnTouchEnded(hit);
        if (!hit && !string.IsNullOrEmpty(text) && !string.IsNullOrEmpty(filledCell) && sprite != null)
            sprite.SetCellName(filledCell);
    }

    public override void OnClick()
    {
        keyboard = TouchScreenKeyboard.Open(text, (TouchScreenKeyboardType)keyboardType, autocorrection, multiLine,
                                            secret, alertStyle, placeholder);
    }

    protected void Update()
    {
        if (keyboard == null || !keyboard.done)
            return;
        string entered = keyboard.text ?? "";
        if (layoutGroup == null)
            entered = LimitToBox(entered, charactersPerLine, lines);
        text = entered;
        RenderText(textMesh, text, secret, charactersPerLine);
        Layout();
        keyboard = null;
        Scene.PostEvent(gameObject.name, text, false);
    }
}
