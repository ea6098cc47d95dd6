using System;
using System.Collections.Generic;
using System.Text;
using VexilEngine;

namespace VexilBehaviourTests
{
    public enum SmallEnum : byte { A = 1, B = 200 }
    public enum IntEnum { X = -5, Y = 100000 }
    
    [Serializable]
    public class Inner
    {
        public int a;
        public string s;
        public Vector3 v;
        public override string ToString() { return "Inner(" + a + "," + s + "," + FieldScriptText.V(v) + ")"; }
    }

    [Serializable]
    public class SelfNested
    {
        public int value;
        public SelfNested self;
    }

    public class EveryKind : MonoBehaviour
    {
        public bool flag;
        public byte small;
        public int number;
        public float single;
        public double precise;
        public string text;
        public SmallEnum smallEnum;
        public IntEnum intEnum;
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
        public Inner inner;
        public SelfNested selfNested;
        public int[] ints;
        public List<float> floats;
        public bool[] flags;
        public byte[] bytes;
        public string[] strings;
        public List<string> stringList;
        public Vector3[] points;
        public Vector2[] uvs;
        public Vector4[] tangents;
        public Quaternion[] rotations;
        public Matrix4x4[] matrices;
        public Color[] colors;
        public Color32[] colors32;
        public Rect[] rects;
        public LayerMask[] masks;
        public SmallEnum[] smallEnums;
        public IntEnum[] intEnums;
        public Inner[] inners;
        public List<Inner> innerList;
        public Transform[] targets;
        public List<Transform> targetList;

        public void Fill()
        {
            flag = true;
            small = 200;
            number = -123456;
            single = 1.5f;
            precise = Math.PI;
            text = "h\u00e9llo";
            smallEnum = SmallEnum.B;
            intEnum = IntEnum.X;
            v2 = new Vector2(1f, 2f);
            v3 = new Vector3(3f, 4f, 5f);
            v4 = new Vector4(6f, 7f, 8f, 9f);
            rotation = new Quaternion(0.1f, 0.2f, 0.3f, 0.9f);
            rect = new Rect(1f, 2f, 30f, 40f);
            for (int i = 0; i < 16; i++)
                matrix[i] = i * 1.25f;
            bounds = new Bounds(new Vector3(1f, 1f, 1f), new Vector3(2f, 4f, 6f));
            color = new Color(0.25f, 0.5f, 0.75f, 1f);
            color32 = new Color32(1, 2, 3, 4);
            mask = -2;
            inner = new Inner { a = 42, s = "inside", v = new Vector3(1f, 0f, -1f) };
            selfNested = new SelfNested { value = 9 };
            ints = new[] { 1, -2, 3 };
            floats = new List<float> { 0.5f, -0.25f };
            flags = new[] { true, false, true };
            bytes = new byte[] { 0, 255, 7 };
            strings = new[] { "abc", "", "de" };
            stringList = new List<string> { "x", null };
            points = new[] { new Vector3(1f, 2f, 3f), new Vector3(-1f, -2f, -3f) };
            uvs = new[] { new Vector2(0.5f, 0.25f) };
            tangents = new[] { new Vector4(1f, 0f, 0f, -1f) };
            rotations = new[] { new Quaternion(0f, 0f, 0f, 1f) };
            Matrix4x4 m = Matrix4x4.identity;
            m[0, 3] = 5f;
            matrices = new[] { m };
            colors = new[] { new Color(1f, 0f, 0f, 0.5f) };
            colors32 = new[] { new Color32(9, 8, 7, 6) };
            rects = new[] { new Rect(0f, 0f, 1f, 1f), new Rect(-1f, -2f, 3f, 4f) };
            masks = new LayerMask[] { 5, -1 };
            smallEnums = new[] { SmallEnum.A, SmallEnum.B };
            intEnums = new[] { IntEnum.Y };
            inners = new[] { new Inner { a = 1, s = "one" }, null, new Inner { a = 3 } };
            innerList = new List<Inner> { new Inner { a = 7, s = "seven" } };
        }

        public string Describe()
        {
            StringBuilder b = new StringBuilder();
            b.Append(flag).Append('|').Append(small).Append('|').Append(number).Append('|').Append(single.ToString("R"))
             .Append('|').Append(precise.ToString("R")).Append('|').Append(text).Append('|').Append(smallEnum)
             .Append('|').Append(intEnum).Append('|').Append(FieldScriptText.V(v2.x, v2.y)).Append('|')
             .Append(FieldScriptText.V(v3)).Append('|').Append(FieldScriptText.V(v4.x, v4.y, v4.z, v4.w)).Append('|')
             .Append(FieldScriptText.V(rotation.x, rotation.y, rotation.z, rotation.w)).Append('|')
             .Append(FieldScriptText.V(rect.x, rect.y, rect.width, rect.height)).Append('|');
            for (int i = 0; i < 16; i++)
                b.Append(matrix[i].ToString("R")).Append(',');
            b.Append('|').Append(FieldScriptText.V(bounds.center)).Append(FieldScriptText.V(bounds.extents)).Append('|')
             .Append(FieldScriptText.V(color.r, color.g, color.b, color.a)).Append('|')
             .Append(color32.r).Append(',').Append(color32.g).Append(',').Append(color32.b).Append(',').Append(color32.a)
             .Append('|').Append(mask.value).Append('|').Append((object)target == null ? "null" : target.GetInstanceID().ToString())
             .Append('|').Append(inner).Append('|').Append(selfNested == null ? "null" : selfNested.value.ToString())
             .Append('|').Append(FieldScriptText.List(ints)).Append('|').Append(FieldScriptText.List(floats))
             .Append('|').Append(FieldScriptText.List(flags)).Append('|').Append(FieldScriptText.List(bytes))
             .Append('|').Append(FieldScriptText.List(strings)).Append('|').Append(FieldScriptText.List(stringList))
             .Append('|').Append(FieldScriptText.List(points)).Append('|').Append(FieldScriptText.List(uvs))
             .Append('|').Append(FieldScriptText.List(tangents)).Append('|').Append(FieldScriptText.List(rotations))
             .Append('|').Append(FieldScriptText.List(matrices)).Append('|').Append(FieldScriptText.List(colors))
             .Append('|').Append(FieldScriptText.List(colors32)).Append('|').Append(FieldScriptText.List(rects))
             .Append('|').Append(FieldScriptText.List(masks)).Append('|').Append(FieldScriptText.List(smallEnums))
             .Append('|').Append(FieldScriptText.List(intEnums)).Append('|').Append(FieldScriptText.List(inners))
             .Append('|').Append(FieldScriptText.List(innerList)).Append('|').Append(FieldScriptText.List(targets))
             .Append('|').Append(FieldScriptText.List(targetList));
            return b.ToString();
        }
    }

    public static class FieldScriptText
    {
        public static string V(params float[] values)
        {
            StringBuilder b = new StringBuilder("(");
            foreach (float f in values)
                b.Append(f.ToString("R")).Append(' ');
            return b.Append(')').ToString();
        }

        public static string V(Vector3 v) { return V(v.x, v.y, v.z); }

        public static string List<T>(IEnumerable<T> items)
        {
            if (items == null)
                return "null";
            StringBuilder b = new StringBuilder("[");
            foreach (T item in items)
            {
                object o = item;
                if (o == null)
                    b.Append("null");
                else if (o is Vector3)
                    b.Append(V((Vector3)o));
                else if (o is Vector2)
                    b.Append(V(((Vector2)o).x, ((Vector2)o).y));
                else if (o is Vector4)
                    b.Append(((Vector4)o).ToString());
                else if (o is Color32)
                    b.Append(((Color32)o).ToString());
                else if (o is LayerMask)
                    b.Append(((LayerMask)o).value);
                else if (o is Transform)
                    b.Append(((Transform)o).GetInstanceID());
                else
                    b.Append(o);
                b.Append(';');
            }
            return b.Append(']').ToString();
        }
    }

}
