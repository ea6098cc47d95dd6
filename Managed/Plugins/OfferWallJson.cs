using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

// The JSON reader and writer of the offer-wall messages: objects become string-keyed dictionaries, arrays lists,
// numbers doubles. A text that is not valid JSON reads as null.
public static class OfferWallJson
{
    public static object Deserialize(string json)
    {
        if (json == null)
            return null;
        Parser parser = new Parser(json);
        try
        {
            return parser.ParseValue();
        }
        catch (FormatException)
        {
            return null;
        }
    }

    public static string Serialize(object value)
    {
        StringBuilder builder = new StringBuilder();
        Write(builder, value);
        return builder.ToString();
    }

    sealed class Parser
    {
        readonly string m_Text;
        int m_Position;

        public Parser(string text) { m_Text = text; }

        static bool IsWhite(char c)
        {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\b' || c == '\f';
        }

        void SkipWhite()
        {
            while (m_Position < m_Text.Length && IsWhite(m_Text[m_Position]))
                ++m_Position;
        }

        char Next()
        {
            if (m_Position >= m_Text.Length)
                throw new FormatException("unexpected end");
            return m_Text[m_Position++];
        }

        public object ParseValue()
        {
            SkipWhite();
            if (m_Position >= m_Text.Length)
                throw new FormatException("no value");
            char c = m_Text[m_Position];
            switch (c)
            {
                case '{': return ParseObject();
                case '[': return ParseArray();
                case '"': return ParseString();
                case 't': Expect("true"); return true;
                case 'f': Expect("false"); return false;
                case 'n': Expect("null"); return null;
                default:
                    if (c == '-' || (c >= '0' && c <= '9'))
                        return ParseNumber();
                    throw new FormatException("unexpected character");
            }
        }

        void Expect(string word)
        {
            if (string.CompareOrdinal(m_Text, m_Position, word, 0, word.Length) != 0)
                throw new FormatException("unexpected word");
            m_Position += word.Length;
        }

        Dictionary<string, object> ParseObject()
        {
            Dictionary<string, object> result = new Dictionary<string, object>();
            ++m_Position;
            SkipWhite();
            if (m_Position < m_Text.Length && m_Text[m_Position] == '}')
            {
                ++m_Position;
                return result;
            }
            for (;;)
            {
                SkipWhite();
                if (m_Position >= m_Text.Length || m_Text[m_Position] != '"')
                    throw new FormatException("key expected");
                string key = ParseString();
                SkipWhite();
                if (Next() != ':')
                    throw new FormatException("colon expected");
                result[key] = ParseValue();
                SkipWhite();
                char c = Next();
                if (c == '}')
                    return result;
                if (c != ',')
                    throw new FormatException("comma expected");
            }
        }

        List<object> ParseArray()
        {
            List<object> result = new List<object>();
            ++m_Position;
            SkipWhite();
            if (m_Position < m_Text.Length && m_Text[m_Position] == ']')
            {
                ++m_Position;
                return result;
            }
            for (;;)
            {
                result.Add(ParseValue());
                SkipWhite();
                char c = Next();
                if (c == ']')
                    return result;
                if (c != ',')
                    throw new FormatException("comma expected");
            }
        }

        string ParseString()
        {
            StringBuilder builder = new StringBuilder();
            ++m_Position;
            for (;;)
            {
                char c = Next();
                if (c == '"')
                    return builder.ToString();
                if (c != '\\')
                {
                    builder.Append(c);
                    continue;
                }
                char e = Next();
                switch (e)
                {
                    case '"': case '\\': case '/': builder.Append(e); break;
                    case 'b': builder.Append('\b'); break;
                    case 'f': builder.Append('\f'); break;
                    case 'n': builder.Append('\n'); break;
                    case 'r': builder.Append('\r'); break;
                    case 't': builder.Append('\t'); break;
                    case 'u':
                        if (m_Position + 4 > m_Text.Length)
                            throw new FormatException("short escape");
                        int code;
                        if (!int.TryParse(m_Text.Substring(m_Position, 4), NumberStyles.AllowHexSpecifier,
                                          CultureInfo.InvariantCulture, out code))
                            throw new FormatException("bad escape");
                        builder.Append((char)code);
                        m_Position += 4;
                        break;
                    default: throw new FormatException("bad escape");
                }
            }
        }

        object ParseNumber()
        {
            int start = m_Position;
            while (m_Position < m_Text.Length && "+-0123456789.eE".IndexOf(m_Text[m_Position]) >= 0)
                ++m_Position;
            double value;
            if (!double.TryParse(m_Text.Substring(start, m_Position - start), NumberStyles.Float,
                                 CultureInfo.InvariantCulture, out value))
                throw new FormatException("bad number");
            return value;
        }
    }

    static void Write(StringBuilder builder, object value)
    {
        if (value == null)
        {
            builder.Append("null");
            return;
        }
        string text = value as string;
        if (text != null)
        {
            WriteString(builder, text);
            return;
        }
        if (value is bool)
        {
            builder.Append((bool)value ? "true" : "false");
            return;
        }
        IDictionary dictionary = value as IDictionary;
        if (dictionary != null)
        {
            builder.Append('{');
            bool first = true;
            foreach (DictionaryEntry entry in dictionary)
            {
                if (!first)
                    builder.Append(',');
                first = false;
                WriteString(builder, entry.Key.ToString());
                builder.Append(':');
                Write(builder, entry.Value);
            }
            builder.Append('}');
            return;
        }
        IList list = value as IList;
        if (list != null)
        {
            builder.Append('[');
            for (int i = 0; i < list.Count; ++i)
            {
                if (i > 0)
                    builder.Append(',');
                Write(builder, list[i]);
            }
            builder.Append(']');
            return;
        }
        if (value is char)
        {
            WriteString(builder, value.ToString());
            return;
        }
        IFormattable number = value as IFormattable;
        if (number != null && !(value is Enum))
        {
            builder.Append(number.ToString(value is float || value is double ? "R" : null, CultureInfo.InvariantCulture));
            return;
        }
        WriteString(builder, value.ToString());
    }

    static void WriteString(StringBuilder builder, string text)
    {
        builder.Append('"');
        foreach (char c in text)
        {
            switch (c)
            {
                case '"': builder.Append("\\\""); break;
                case '\\': builder.Append("\\\\"); break;
                case '/': builder.Append("\\/"); break;
                case '\b': builder.Append("\\b"); break;
                case '\f': builder.Append("\\f"); break;
                case '\n': builder.Append("\\n"); break;
                case '\r': builder.Append("\\r"); break;
                case '\t': builder.Append("\\t"); break;
                default:
                    if (c >= 128 || c < 0x20)
                        builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                    else
                        builder.Append(c);
                    break;
            }
        }
        builder.Append('"');
    }
}
