using System.Collections.Generic;
using VexilEngine;

// One combined dynamic mesh whose vertex, texture-coordinate, colour and index arrays the effect chunks share.
public class EffectMeshBatch
{
    public readonly List<Vector3> vertices = new List<Vector3>();
    public readonly List<Vector2> uv = new List<Vector2>();
    public readonly List<Color> colors = new List<Color>();
    public readonly List<int> indices = new List<int>();

    // Reserves a chunk of vertexCount vertices and indexCount indices; returns the chunk's first vertex.
    public int Allocate(int vertexCount, int indexCount)
    {
        int first = vertices.Count;
        for (int i = 0; i < vertexCount; i++)
        {
            vertices.Add(Vector3.zero);
            uv.Add(Vector2.zero);
            colors.Add(new Color(0f, 0f, 0f, 0f));
        }
        for (int i = 0; i < indexCount; i++)
            indices.Add(first);
        return first;
    }
}
