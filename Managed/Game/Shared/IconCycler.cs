using System.Collections.Generic;
using VexilEngine;

// Shows one of its child icons at a time and moves to the next every Interval seconds of battle time.
public class IconCycler : MonoBehaviour
{
    public static readonly string[] ChildNames = { "IconA", "IconB", "IconC" };

    public List<GameObject> Icons = new List<GameObject>();
    public float Interval = 3.0f;
    public int Index;
    public float Elapsed;

    // Kinds 1 and 2 show child A, 3 child B, 4 child C; other kinds add nothing. A child may be listed twice.
    public void Setup(int[] kinds, float x, float y, float z)
    {
        if (kinds == null || kinds.Length == 0)
            return;
        Index = 0;
        Elapsed = 0f;
        foreach (int kind in kinds)
        {
            int child = kind == 1 || kind == 2 ? 0 : kind == 3 ? 1 : kind == 4 ? 2 : -1;
            if (child < 0)
                continue;
            Transform t = transform.Find(ChildNames[child]);
            if (t == null)
                continue;
            Icons.Add(t.gameObject);
            t.localPosition = new Vector3(x, y, z);
        }
        if (Icons.Count > 0)
            Icons[Index].SetActive(true);
    }

    protected void Update()
    {
        if (Icons.Count < 2)
            return;
        Elapsed += GameSystem.GetDeltaTime();
        if (Elapsed < Interval)
            return;
        Index++;
        if (Index >= Icons.Count)
            Index = 0;
        Elapsed = 0f;
        for (int i = 0; i < Icons.Count; i++)
            Icons[i].SetActive(i == Index);
    }

    public void Clear()
    {
        Index = 0;
        Elapsed = 0f;
        foreach (GameObject icon in Icons)
            if (icon != null)
                icon.SetActive(false);
        Icons.Clear();
    }
}
