using System.Collections.Generic;
using VexilEngine;

// A strip between two points, coloured from a start to an end colour: its settings and their set-up. A battle
// component copies its settings in every frame (value, colours, count, then the positions) and asks for an update.
public partial class EffectTwoPointStripBuilder : EffectBuilderBase
{
    public EffectTwoPointStripSettings settings;
    public int segments;
    public int rows;
    public bool countChanged;
    public bool colorChanged;
    public Vector3 startPosition;
    public Vector3 endPosition;

    public EffectTwoPointStripBuilder()
    {
        settings = new EffectTwoPointStripSettings();
        holdCount = 0;
    }

    public int GetGridCount() { return segments * (rows + 1); }
    public int GetGridCountFor(int n) { return n * (rows + 1); }

    public void SetPositions(float sx, float sy, float sz, float ex, float ey, float ez)
    {
        startPosition = new Vector3(sx, sy, sz);
        endPosition = new Vector3(ex, ey, ez);
    }

    public void SetValue(int v) { settings.value = v; }

    public bool SetStartColor(Color color)
    {
        if (!(color != settings.startColor))
            return false;
        settings.startColor = color;
        colorChanged = true;
        return true;
    }

    public bool SetEndColor(Color color)
    {
        if (!(color != settings.endColor))
            return false;
        settings.endColor = color;
        colorChanged = true;
        return true;
    }

    // The stored count when it is unchanged, else 1 after storing the new one.
    public int SetCount(int n)
    {
        if (n == settings.count)
            return settings.count;
        settings.count = n;
        countChanged = true;
        return 1;
    }

    public bool BuildInto(EffectMeshBatch target, int n)
    {
        if (target == null)
            return false;
        return Build(new List<EffectMeshBatch> { target }, n);
    }
}
