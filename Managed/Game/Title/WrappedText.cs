using System.IO;
using System.Text;

// Breaks a long text into lines of at most a fixed number of characters for the menus' scrolling text pages. Every
// output line ends with a line break; a source line of the full length or longer is cut into whole pieces and a
// shorter remainder.
public static class WrappedText
{
    public const float LineHeight = 24f;

    public static string Wrap(string source, int lineLength, out int lineCount)
    {
        var result = new StringBuilder();
        lineCount = 0;
        if (string.IsNullOrEmpty(source) || lineLength <= 0)
            return "";
        using (var reader = new StringReader(source))
        {
            string line;
            while ((line = reader.ReadLine()) != null)
            {
                if (line.Length < lineLength)
                {
                    result.Append(line).Append('\n');
                    lineCount++;
                    continue;
                }
                int cut = 0;
                for (int i = 0; i < line.Length; i++)
                {
                    if (i % lineLength == lineLength - 1)
                    {
                        result.Append(line, cut, lineLength).Append('\n');
                        cut += lineLength;
                        lineCount++;
                    }
                }
                if (cut < line.Length)
                {
                    result.Append(line, cut, line.Length - cut).Append('\n');
                    lineCount++;
                }
            }
        }
        return result.ToString();
    }
}
