using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

// A small reader of JSON text into generic values: objects become hash tables, arrays lists, strings strings,
// numbers doubles, true and false booleans. Null stands both for JSON null and for text that cannot be read; a value
// that fails inside an array or object is stored as null and reading goes on. Only the first value of the text is
// read. Stateless: each call works on its own data.
public static class JsonText
{
    // Deeper nesting than this gives null instead of exhausting the stack.
    public const int MaxDepth = 64;

    public static object Deserialize(string text)
    {
        if (text == null)
            return null;
        char[] units = text.ToCharArray();
        int index = 0;
        return ParseValue(units, ref index, units.Length);
    }

    // Space, tab, line feed, form feed, carriage return and backspace; a vertical tab is not white space.
    public static bool IsWhitespace(char unit)
    {
        return unit == 9 || unit == 10 || unit == 12 || unit == 13 || unit == 32 || unit == 8;
    }

    // Adds a hex digit's value shifted left by the shift; false for a unit that is not a hex digit.
    public static bool AddHexDigit(char unit, ref int accumulator, int shift)
    {
        int digit;
        if (unit >= '0' && unit <= '9') digit = unit - '0';
        else if (unit >= 'A' && unit <= 'F') digit = unit - 'A' + 10;
        else if (unit >= 'a' && unit <= 'f') digit = unit - 'a' + 10;
        else return false;
        accumulator += digit << shift;
        return true;
    }

    // Thrown inside the reader when the nesting limit is passed; the public entry points turn it into null.
    sealed class TooDeepException : System.Exception { }

    public static object ParseValue(char[] units, ref int index, int end)
    {
        try
        {
            return ParseValue(units, ref index, end, 0);
        }
        catch (TooDeepException)
        {
            return null;
        }
    }

    static object ParseValue(char[] units, ref int index, int end, int depth)
    {
        while (index < end)
        {
            char c = units[index++];
            if (IsWhitespace(c))
                continue;
            switch (c)
            {
                case '"':
                    return ParseString(units, ref index, end);
                case '{':
                    if (depth >= MaxDepth)
                        throw new TooDeepException();
                    return ParseObject(units, ref index, end, depth + 1);
                case '[':
                    if (depth >= MaxDepth)
                        throw new TooDeepException();
                    return ParseArray(units, ref index, end, depth + 1);
                case 't':
                    return Keyword(units, ref index, end, "rue") ? (object)true : null;
                case 'f':
                    return Keyword(units, ref index, end, "alse") ? (object)false : null;
                case 'n':
                    Keyword(units, ref index, end, "ull");
                    return null;
                default:
                    if (c == '-' || (c >= '0' && c <= '9'))
                    {
                        index--;
                        return ParseNumber(units, ref index, end);
                    }
                    return null;
            }
        }
        return null;
    }

    static bool Keyword(char[] units, ref int index, int end, string rest)
    {
        foreach (char expected in rest)
        {
            if (index >= end || units[index] != expected)
                return false;
            index++;
        }
        return true;
    }

    enum StringState { Normal, Escape, Hex }

    // The string after its opening quote; null when the text ends first or a \u escape is malformed.
    public static string ParseString(char[] units, ref int index, int end)
    {
        var text = new StringBuilder();
        StringState state = StringState.Normal;
        int accumulator = 0;
        int hexDigit = 0;
        while (index < end)
        {
            char c = units[index++];
            switch (state)
            {
                case StringState.Normal:
                    if (c == '"')
                        return text.ToString();
                    if (c == '\\')
                        state = StringState.Escape;
                    else
                        text.Append(c);
                    break;
                case StringState.Escape:
                    switch (c)
                    {
                        case '"': case '\\': case '/': text.Append(c); state = StringState.Normal; break;
                        case 'b': text.Append('\b'); state = StringState.Normal; break;
                        case 'f': text.Append('\f'); state = StringState.Normal; break;
                        case 'n': text.Append('\n'); state = StringState.Normal; break;
                        case 'r': text.Append('\r'); state = StringState.Normal; break;
                        case 't': text.Append('\t'); state = StringState.Normal; break;
                        case 'u': accumulator = 0; hexDigit = 0; state = StringState.Hex; break;
                        default: break; // an unknown escape letter is dropped; the escape goes on
                    }
                    break;
                case StringState.Hex:
                    if (!AddHexDigit(c, ref accumulator, 12 - 4 * hexDigit))
                        return null;
                    if (++hexDigit == 4)
                    {
                        text.Append((char)accumulator);
                        state = StringState.Normal;
                    }
                    break;
            }
        }
        return null;
    }

    enum NumberState { Start, Minus, LeadingZero, Integer, Point, Fraction, Exponent, ExponentSign, ExponentDigits }

    // A number as a double, or null.
    public static object ParseNumber(char[] units, ref int index, int end)
    {
        int start = index;
        NumberState state = NumberState.Start;
        while (index < end)
        {
            char c = units[index++];
            bool digit = c >= '0' && c <= '9';
            NumberState next;
            switch (state)
            {
                case NumberState.Start:
                    if (c == '0') next = NumberState.LeadingZero;
                    else if (digit) next = NumberState.Integer;
                    else if (c == '-') next = NumberState.Minus;
                    else return null;
                    break;
                case NumberState.Minus:
                    if (c == '0') next = NumberState.LeadingZero;
                    else if (digit) next = NumberState.Integer;
                    else return null;
                    break;
                case NumberState.LeadingZero:
                    if (c == '.') next = NumberState.Point;
                    else return Convert(units, start, --index);
                    break;
                case NumberState.Integer:
                    if (digit) next = NumberState.Integer;
                    else if (c == '.') next = NumberState.Point;
                    else if (c == 'e' || c == 'E') next = NumberState.Exponent;
                    else return Convert(units, start, --index);
                    break;
                case NumberState.Point:
                    if (digit) next = NumberState.Fraction;
                    else return null;
                    break;
                case NumberState.Fraction:
                    if (digit) next = NumberState.Fraction;
                    else if (c == 'e' || c == 'E') next = NumberState.Exponent;
                    else return Convert(units, start, --index);
                    break;
                case NumberState.Exponent:
                    if (digit) next = NumberState.ExponentDigits;
                    else if (c == '+' || c == '-') next = NumberState.ExponentSign;
                    else return null;
                    break;
                case NumberState.ExponentSign:
                    if (digit) next = NumberState.ExponentDigits;
                    else return null;
                    break;
                default:
                    if (digit) next = NumberState.ExponentDigits;
                    else return Convert(units, start, --index);
                    break;
            }
            state = next;
        }
        // The text ended inside the number: what was collected is converted as it is.
        if (state == NumberState.Point && index - start > 1)
            return Convert(units, start, index - 1);
        return Convert(units, start, index);
    }

    static object Convert(char[] units, int start, int stop)
    {
        double value;
        if (double.TryParse(new string(units, start, stop - start), NumberStyles.Float, CultureInfo.InvariantCulture,
                            out value))
            return value;
        return null;
    }

    public static Hashtable ParseObject(char[] units, ref int index, int end)
    {
        try
        {
            return ParseObject(units, ref index, end, 1);
        }
        catch (TooDeepException)
        {
            return null;
        }
    }

    enum ObjectState { Key, Colon, Value, Comma }

    // The object after its opening brace; a key given twice keeps its later value.
    static Hashtable ParseObject(char[] units, ref int index, int end, int depth)
    {
        var table = new Hashtable();
        ObjectState state = ObjectState.Key;
        string key = null;
        bool afterComma = false;
        while (index < end)
        {
            char c = units[index++];
            if (state == ObjectState.Value)
            {
                index--;
                table[key] = ParseValue(units, ref index, end, depth);
                state = ObjectState.Comma;
                continue;
            }
            if (IsWhitespace(c))
                continue;
            switch (state)
            {
                case ObjectState.Key:
                    if (c == '}')
                        return afterComma ? null : table; // a comma before the closing brace fails the object
                    if (c != '"')
                        return null;
                    key = ParseString(units, ref index, end);
                    if (key == null)
                        return null;
                    state = ObjectState.Colon;
                    break;
                case ObjectState.Colon:
                    if (c != ':')
                        return null;
                    state = ObjectState.Value;
                    break;
                case ObjectState.Comma:
                    if (c == ',')
                    {
                        state = ObjectState.Key;
                        afterComma = true;
                    }
                    else if (c == '}')
                        return table;
                    else
                        return null;
                    break;
            }
        }
        return null;
    }

    public static ArrayList ParseArray(char[] units, ref int index, int end)
    {
        try
        {
            return ParseArray(units, ref index, end, 1);
        }
        catch (TooDeepException)
        {
            return null;
        }
    }

    static ArrayList ParseArray(char[] units, ref int index, int end, int depth)
    {
        var list = new ArrayList();
        bool expectValue = true;
        while (index < end)
        {
            char c = units[index++];
            if (IsWhitespace(c))
                continue;
            if (expectValue)
            {
                if (c == ']')
                    return list;
                index--;
                list.Add(ParseValue(units, ref index, end, depth));
                expectValue = false;
            }
            else if (c == ',')
                expectValue = true;
            else if (c == ']')
                return list;
            else
                return null;
        }
        return null;
    }
}
