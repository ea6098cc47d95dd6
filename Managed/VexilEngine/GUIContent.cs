namespace VexilEngine
{
    // What a control shows: text, image and tooltip; three shared temporaries for the string and texture overloads.
    public class GUIContent
    {
        string m_Text = "";
        Texture m_Image;
        string m_Tooltip = "";

        public static GUIContent none = new GUIContent("");
        static readonly GUIContent s_Text = new GUIContent();
        static readonly GUIContent s_Image = new GUIContent();
        static readonly GUIContent s_TextImage = new GUIContent();

        public GUIContent() { }
        public GUIContent(string text) { m_Text = text; }
        public GUIContent(Texture image) { m_Image = image; }
        public GUIContent(string text, string tooltip) { m_Text = text; m_Tooltip = tooltip; }

        public string text { get { return m_Text; } set { m_Text = value; } }
        public Texture image { get { return m_Image; } set { m_Image = value; } }
        public string tooltip { get { return m_Tooltip; } set { m_Tooltip = value; } }

        internal int hash
        {
            get { return string.IsNullOrEmpty(m_Text) ? 0 : unchecked(m_Text.GetHashCode() * 37); }
        }

        internal static GUIContent Temp(string t) { s_Text.m_Text = t; return s_Text; }
        internal static GUIContent Temp(Texture i) { s_Image.m_Image = i; return s_Image; }
        internal static GUIContent Temp(string t, Texture i)
        {
            s_TextImage.m_Text = t;
            s_TextImage.m_Image = i;
            return s_TextImage;
        }
        internal static GUIContent[] Temp(string[] texts)
        {
            var result = new GUIContent[texts.Length];
            for (int i = 0; i < texts.Length; ++i)
                result[i] = new GUIContent(texts[i]);
            return result;
        }
        internal static GUIContent[] Temp(Texture[] images)
        {
            var result = new GUIContent[images.Length];
            for (int i = 0; i < images.Length; ++i)
                result[i] = new GUIContent(images[i]);
            return result;
        }

        internal static void ClearStaticCache()
        {
            s_Text.m_Text = null;
            s_Image.m_Image = null;
            s_TextImage.m_Text = null;
            s_TextImage.m_Image = null;
        }
    }
}
