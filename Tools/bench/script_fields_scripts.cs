using System;
using System.Collections.Generic;
using VexilEngine;

namespace VexilBench
{
    [Serializable]
    public class Entry
    {
        public int id;
        public float weight;
        public string name;
    }

    // A typical game script: a handful of scalars and vectors, a text, a few arrays and a list of records.
    public class Typical : MonoBehaviour
    {
        public int count;
        public float speed;
        public bool enabledFlag;
        public string title;
        public Vector3 offset;
        public Quaternion rotation;
        public Color tint;
        public Rect area;
        public int[] ids;
        public float[] curve;
        public string[] names;
        public Vector3[] path;
        public List<Entry> entries;

        public void Fill()
        {
            count = 12;
            speed = 3.5f;
            enabledFlag = true;
            title = "typical behaviour";
            offset = new Vector3(1f, 2f, 3f);
            rotation = new Quaternion(0f, 0f, 0f, 1f);
            tint = new Color(1f, 0.5f, 0.25f, 1f);
            area = new Rect(0f, 0f, 100f, 50f);
            ids = new int[64];
            curve = new float[64];
            names = new[] { "alpha", "beta", "gamma", "delta" };
            path = new Vector3[32];
            entries = new List<Entry>();
            for (int i = 0; i < 8; i++)
                entries.Add(new Entry { id = i, weight = i * 0.5f, name = "entry" + i });
        }
    }
}
