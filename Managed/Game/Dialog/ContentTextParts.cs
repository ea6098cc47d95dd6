using VexilEngine;

// What the content text components share: texts and size factors applied part by part when their counts match.
public static class ContentTextParts
{
    public static void Apply(TextMesh[] parts, string[] texts, float[] scales)
    {
        if (texts != null && texts.Length == parts.Length)
            for (int i = 0; i < parts.Length; ++i)
                if (parts[i] != null)
                    parts[i].text = texts[i];
        if (scales != null && scales.Length == parts.Length)
            for (int i = 0; i < parts.Length; ++i)
                if (parts[i] != null)
                    parts[i].characterSize = parts[i].characterSize * scales[i];
    }
}
