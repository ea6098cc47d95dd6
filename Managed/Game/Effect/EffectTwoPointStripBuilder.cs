using System.Collections.Generic;

// The strip's build into the shared effect batches.
public partial class EffectTwoPointStripBuilder
{
    public EffectMeshBatch batch;
    public int firstVertex;

    // Allocates the strip's grid (GetGridCountFor(n) vertices, six indices per cell) in the first batch and marks
    // both the count and the colours changed. An empty list builds nothing.
    public bool Build(List<EffectMeshBatch> batches, int n)
    {
        if (batches == null || batches.Count == 0 || batches[0] == null)
            return false;
        batch = batches[0];
        int cells = n > 1 ? (n - 1) * System.Math.Max(rows, 1) : 0;
        firstVertex = batch.Allocate(GetGridCountFor(n), cells * 6);
        countChanged = true;
        colorChanged = true;
        active = true;
        return true;
    }
}
