using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using VexilEngine;

// The cell table of one atlas texture, and its two imports: the frame description (JSON) and the inner rectangles
// (lines of "name,x1,y1,x2,y2").
public class Atlas : ScriptableObject
{
    public const string FramesKey = "frames";
    public const string FrameKey = "frame";

    public AtlasCell[] cells;
    public string[] cellNames;

    public AtlasCell FindCell(string name) { return FindCell(cells, name); }

    public static AtlasCell FindCell(AtlasCell[] table, string name)
    {
        if (table == null)
            return null;
        for (int i = 0; i < table.Length; i++)
            if (table[i] != null && string.Equals(table[i].name, name, StringComparison.Ordinal))
                return table[i];
        return null;
    }

    public List<string> GetCellNames()
    {
        return cellNames == null ? new List<string>() : new List<string>(cellNames);
    }

    public void ImportFrames(TextAsset asset)
    {
        AtlasCell[] read = ReadFrames(asset.text);
        var names = new string[read.Length];
        for (int i = 0; i < read.Length; i++)
            names[i] = read[i].name;
        cellNames = names;
        cells = read;
    }

    public void ImportInnerRects(TextAsset asset) { ApplyInnerRects(cells, asset.text); }

    // The cells of a frame description: {"frames": {name: {"frame": {"x", "y", "w", "h"}}, ...}}, in the map's order,
    // inner rectangles 0. A text of another shape is reported with a VexilException.
    public static AtlasCell[] ReadFrames(string text)
    {
        var root = JsonText.Deserialize(text) as Hashtable;
        if (root == null)
            throw new VexilException("Atlas frames: the text is not a JSON object");
        var frames = root[FramesKey] as Hashtable;
        if (frames == null)
            throw new VexilException("Atlas frames: no \"" + FramesKey + "\" object");
        var result = new List<AtlasCell>();
        foreach (DictionaryEntry entry in frames)
        {
            string name = (string)entry.Key;
            var item = entry.Value as Hashtable;
            var frame = item == null ? null : item[FrameKey] as Hashtable;
            if (frame == null)
                throw new VexilException("Atlas frames: cell \"" + name + "\" has no \"" + FrameKey + "\" object");
            result.Add(new AtlasCell {
                name = name, x = FrameValue(frame, "x", name), y = FrameValue(frame, "y", name),
                width = FrameValue(frame, "w", name), height = FrameValue(frame, "h", name) });
        }
        return result.ToArray();
    }

    static int FrameValue(Hashtable frame, string key, string name)
    {
        object value = frame[key];
        if (value is long || value is int || value is double)
        {
            double d = Convert.ToDouble(value, CultureInfo.InvariantCulture);
            if (d >= int.MinValue && d <= int.MaxValue && d == Math.Floor(d))
                return (int)d;
        }
        throw new VexilException("Atlas frames: cell \"" + name + "\" has no whole number \"" + key + "\"");
    }

    // Lines "name,x1,y1,x2,y2" give the named cells the inner rectangle (x1, y1, x2 − x1, y2 − y1). Lines with fewer
    // than five fields or an empty coordinate, and lines without a name, are skipped. A name given twice, a coordinate
    // that is not a whole number, or inner rectangles outside their cells raise a VexilException naming them; cells
    // matched before an invalid one keep what was written.
    public static void ApplyInnerRects(AtlasCell[] table, string text)
    {
        var rects = new Dictionary<string, int[]>(StringComparer.Ordinal);
        var duplicates = new List<string>();
        string[] lines = (text ?? "").Split('\n');
        for (int n = 0; n < lines.Length; n++)
        {
            string[] fields = lines[n].Split(',');
            if (fields.Length < 5 || fields[1].Length == 0 || fields[2].Length == 0 || fields[3].Length == 0 ||
                fields[4].Length == 0)
                continue;
            if (fields[0].Length == 0)
                continue;
            var values = new int[4];
            for (int k = 0; k < 4; k++)
                if (!int.TryParse(fields[k + 1].Trim(), NumberStyles.Integer, CultureInfo.InvariantCulture,
                                  out values[k]))
                    throw new VexilException("Atlas inner rectangles: line " + (n + 1) + " (\"" + fields[0] +
                                             "\") has a coordinate that is not a whole number");
            if (rects.ContainsKey(fields[0]))
            {
                if (!duplicates.Contains(fields[0]))
                    duplicates.Add(fields[0]);
                continue;
            }
            rects.Add(fields[0], new[] { values[0], values[1], (int)((long)values[2] - values[0]),
                                         (int)((long)values[3] - values[1]) });
        }
        if (duplicates.Count > 0)
            throw new VexilException("Atlas inner rectangles: names given twice: " + string.Join(", ",
                                                                                               duplicates.ToArray()));
        if (table == null)
            return;
        var invalid = new StringBuilder();
        foreach (AtlasCell cell in table)
        {
            int[] r;
            if (cell == null || cell.name == null || !rects.TryGetValue(cell.name, out r))
                continue;
            cell.innerX = r[0];
            cell.innerY = r[1];
            cell.innerWidth = r[2];
            cell.innerHeight = r[3];
            if (cell.innerX < 0 || cell.innerY < 0 || cell.innerWidth > cell.width || cell.innerHeight > cell.height)
                invalid.Append(invalid.Length == 0 ? "" : ", ").Append(cell.name);
        }
        if (invalid.Length > 0)
            throw new VexilException("Atlas inner rectangles: invalid cells: " + invalid);
    }
}
