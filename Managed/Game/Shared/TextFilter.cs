using System.Collections.Generic;

// Finds the words of the master data's word lists in player text and masks them. The text is composed (a kana
// followed by a half-width sound mark becomes one character), mapped onto full-width forms, folded and
// lower-cased before matching; matches are mapped back onto the given text. Lower-casing and searching do not
// depend on the device's culture, so a match covers exactly the word's length.
public static class TextFilter
{
    internal const string WordCharacters =
        "abcdefghijklmnopqrstuvwxyz0123456789アイウエオカキクケコサシスセソタチツテトナニヌネノハ";
    internal const string FoldSourceCharacters =
        "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ０１２３４５６７８９あいうえおかきくけこさしすせそたちつてとなにぬねのは";
    internal const string ExtraCharacters = "ヒフヘホマミムメモヤユヨラリルレロワヲンャュョッァィ";
    internal const string MaskCharacters = "*#@";
    internal const string VoicedBaseCharacters = "ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ";
    internal const string VoicedCharacters = "ガギグゲゴザジズゼゾダヂヅデドバビブベボ";
    internal const string SemiVoicedBaseCharacters = "ﾊﾋﾌﾍﾎ";
    internal const string SemiVoicedCharacters = "パピプペポ";
    internal const string PlainSourceCharactersA =
        "ｦｧｨｩｪｫｬｭｮｯｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ";
    internal const string PlainSourceCharactersB =
        "をぁぃぅぇぉゃゅょっあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん";
    internal const string PlainTargetCharacters =
        "ヲァィゥェォャュョッアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
    internal const string VoicedSourceCharacters = "がぎぐげござじずぜぞだぢづでどばびぶべぼ";
    internal const string SemiVoicedSourceCharacters = "ぱぴぷぺぽ";

    const char kVoicedMark = '\uFF9E';
    const char kSemiVoicedMark = '\uFF9F';

    const int kSubstringListA = 4001;
    const int kSubstringListB = 4003;
    const int kWholeListA = 4000;
    const int kWholeListB = 4002;

    static List<string> s_SubstringWords;
    static List<string> s_WholeWords;

    public struct Match
    {
        public int Start;
        public int Length;

        public Match(int start, int length)
        {
            Start = start;
            Length = length;
        }
    }

    // Drops the word lists so that the next call reads them again (tests load different master data).
    internal static void ResetWordLists()
    {
        s_SubstringWords = null;
        s_WholeWords = null;
    }

    public static string MaskMatches(string text)
    {
        List<int> removed;
        string composed = Compose(text, out removed);
        string folded = FoldCharacters(composed);
        List<Match> matches = FindSubstringMatches(folded, GetSubstringWords());
        matches.AddRange(FindWholeWordMatches(folded, GetWholeWords()));
        List<Match> mapped = MapToSource(matches, removed);
        char[] chars = text.ToCharArray();
        foreach (Match match in mapped)
        {
            for (int i = 0; i < match.Length && match.Start + i < chars.Length; i++)
            {
                if (match.Start + i >= 0)
                    chars[match.Start + i] = MaskCharacters[i % MaskCharacters.Length];
            }
        }
        return new string(chars);
    }

    public static bool ContainsMatch(string text)
    {
        return MaskMatches(text) != text;
    }

    public static bool HasOnlyWordCharacters(string text)
    {
        return HasOnly(text, false);
    }

    // A player-entered text is allowed when, trimmed, it holds word characters only.
    public static bool IsAllowedText(string text)
    {
        return HasOnlyWordCharacters(text != null ? text.Trim() : null);
    }

    // The wider check of pass phrases and passes: trimmed, word or extra characters only.
    public static bool IsAllowedTextExtended(string text)
    {
        return HasOnlyWordOrExtraCharacters(text != null ? text.Trim() : null);
    }

    public static bool HasOnlyWordOrExtraCharacters(string text)
    {
        return HasOnly(text, true);
    }

    static bool HasOnly(string text, bool extra)
    {
        if (string.IsNullOrEmpty(text))
            return false;
        foreach (char c in text.ToLowerInvariant())
        {
            if (WordCharacters.IndexOf(c) < 0 && (!extra || ExtraCharacters.IndexOf(c) < 0))
                return false;
        }
        return true;
    }

    internal static List<string> GetSubstringWords()
    {
        if (s_SubstringWords == null)
        {
            var words = new List<string>();
            foreach (int list in new[] { kSubstringListA, kSubstringListB })
            {
                foreach (string word in ContentsDatabase.CollectNames((ContentsDatabase.Category)list))
                {
                    if (!string.IsNullOrEmpty(word))
                        words.Add(Normalize(word.ToLowerInvariant()));
                }
            }
            s_SubstringWords = words;
        }
        return s_SubstringWords;
    }

    internal static List<string> GetWholeWords()
    {
        if (s_WholeWords == null)
        {
            var words = new List<string>();
            foreach (int list in new[] { kWholeListA, kWholeListB })
            {
                foreach (string word in ContentsDatabase.CollectNames((ContentsDatabase.Category)list))
                {
                    if (!string.IsNullOrEmpty(word))
                        words.Add(word.ToLowerInvariant());
                }
            }
            s_WholeWords = words;
        }
        return s_WholeWords;
    }

    internal static string Compose(string text, out List<int> removed)
    {
        var output = new char[text.Length];
        int count = 0;
        removed = new List<int>();
        for (int i = 0; i < text.Length; i++)
        {
            char next = i + 1 < text.Length ? text[i + 1] : '0';
            bool consumed;
            char result = ComposeCharacter(text[i], next, out consumed);
            if (consumed)
            {
                i++;
                removed.Add(i);
            }
            output[count++] = result;
        }
        return new string(output, 0, count);
    }

    internal static char ComposeCharacter(char c, char next, out bool consumed)
    {
        consumed = false;
        int k;
        if (next == kVoicedMark)
        {
            k = VoicedBaseCharacters.IndexOf(c);
            consumed = k >= 0;
            return consumed ? VoicedCharacters[k] : c;
        }
        if (next == kSemiVoicedMark)
        {
            k = SemiVoicedBaseCharacters.IndexOf(c);
            consumed = k >= 0;
            return consumed ? SemiVoicedCharacters[k] : c;
        }
        k = PlainSourceCharactersA.IndexOf(c);
        if (k < 0)
            k = PlainSourceCharactersB.IndexOf(c);
        if (k >= 0)
            return PlainTargetCharacters[k];
        k = VoicedSourceCharacters.IndexOf(c);
        if (k >= 0)
            return VoicedCharacters[k];
        k = SemiVoicedSourceCharacters.IndexOf(c);
        return k >= 0 ? SemiVoicedCharacters[k] : c;
    }

    internal static string Normalize(string text)
    {
        List<int> removed;
        return Compose(text, out removed);
    }

    internal static string FoldCharacters(string text)
    {
        char[] chars = text.ToCharArray();
        for (int i = 0; i < chars.Length; i++)
        {
            int k = FoldSourceCharacters.IndexOf(chars[i]);
            if (k >= 0)
                chars[i] = WordCharacters[k];
        }
        return new string(chars).ToLowerInvariant();
    }

    internal static List<Match> FindSubstringMatches(string text, List<string> words)
    {
        var matches = new List<Match>();
        foreach (string entry in words)
        {
            string word = entry.ToLowerInvariant();
            if (word.Length == 0)
                continue;
            foreach (int position in FindAll(text, word))
                matches.Add(new Match(position, word.Length));
        }
        return matches;
    }

    // Start positions of the non-overlapping occurrences of a word; an empty word has none.
    internal static List<int> FindAll(string text, string word)
    {
        var positions = new List<int>();
        if (string.IsNullOrEmpty(word))
            return positions;
        int position = 0;
        while (position < text.Length)
        {
            int p = text.IndexOf(word, position, System.StringComparison.Ordinal);
            if (p < 0)
                break;
            positions.Add(p);
            position = p + word.Length;
        }
        return positions;
    }

    internal static List<Match> FindWholeWordMatches(string text, List<string> words)
    {
        var matches = new List<Match>();
        int start = 0;
        for (int i = 0; i <= text.Length; i++)
        {
            if (i < text.Length && WordCharacters.IndexOf(text[i]) >= 0)
                continue;
            if (start < i)
            {
                string token = text.Substring(start, i - start);
                foreach (string word in words)
                {
                    if (string.CompareOrdinal(token, word) == 0)
                    {
                        matches.Add(new Match(start, word.Length));
                        break;
                    }
                }
            }
            start = i + 1;
        }
        return matches;
    }

    internal static List<Match> MapToSource(List<Match> matches, List<int> removed)
    {
        var mapped = new List<Match>(matches.Count);
        foreach (Match match in matches)
        {
            int shift = 0;
            foreach (int p in removed)
            {
                if (p < match.Start + shift + 1)
                    shift++;
            }
            int extra = 0;
            foreach (int p in removed)
            {
                if (p < match.Start + match.Length + extra + 1)
                    extra++;
            }
            mapped.Add(new Match(match.Start + shift, match.Length + extra - shift));
        }
        return mapped;
    }
}
