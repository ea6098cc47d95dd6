using System;
using System.Collections.Generic;
using System.Reflection;
using VexilEngine;

namespace VexilFuzz
{
    public enum Small : byte { A, B }
    public enum Wide : long { X }

    [Serializable]
    public class Item
    {
        public int id;
        public string name;
        public Vector3 position;
        public Item[] children;
        public List<string> tags;
    }

    // One field of every kind the script field transfer knows.
    public class Fuzzed : MonoBehaviour
    {
        public bool flag;
        public byte small;
        public int number;
        public float single;
        public double precise;
        public string text;
        public Small smallEnum;
        public Wide wideEnum;
        public Vector2 v2;
        public Vector3 v3;
        public Vector4 v4;
        public Quaternion rotation;
        public Rect rect;
        public Matrix4x4 matrix;
        public Bounds bounds;
        public Color color;
        public Color32 color32;
        public LayerMask mask;
        public Transform target;
        public Item item;
        public int[] ints;
        public List<float> floats;
        public bool[] flags;
        public byte[] bytes;
        public string[] strings;
        public List<string> stringList;
        public Vector3[] points;
        public Matrix4x4[] matrices;
        public Color32[] colors;
        public Rect[] rects;
        public LayerMask[] masks;
        public Small[] smallEnums;
        public Item[] items;
        public List<Item> itemList;
        public Transform[] targets;
        public GUIStyle style;
        public RectOffset offset;
        public GUIStyle[] styles;
        public RectOffset[] offsets;
        public AnimationCurve curve;
        public Gradient gradient;

        public void Fill()
        {
            flag = true;
            number = 7;
            text = "seed";
            item = new Item { id = 1, name = "first", children = new[] { new Item { id = 2 } }, tags = new List<string> { "t" } };
            ints = new[] { 1, 2, 3 };
            floats = new List<float> { 0.5f };
            strings = new[] { "a", "bc" };
            points = new[] { new Vector3(1f, 2f, 3f) };
            items = new[] { new Item { id = 3, name = "x" } };
            itemList = new List<Item> { new Item { id = 4 } };
            // Elements without a native record stand for default styles and offsets in the stream.
            styles = new GUIStyle[2];
            offsets = new RectOffset[3];
        }

        // A skin made without its constructor: two custom styles and settings other than the defaults (set from here,
        // as the skin's setters rebuild its style map, which needs the GUI's native side).
        public static void FillSkin(GUISkin skin)
        {
            const BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Instance;
            typeof(GUISkin).GetField("m_CustomStyles", flags).SetValue(skin, new GUIStyle[2]);
            var settings = new GUISettings();
            typeof(GUISettings).GetField("m_CursorFlashSpeed", flags).SetValue(settings, 0.5f);
            typeof(GUISettings).GetField("m_SelectionColor", flags).SetValue(settings, new Color(1f, 0f, 0.5f, 1f));
            typeof(GUISkin).GetField("m_Settings", flags).SetValue(skin, settings);
        }
    }
}
