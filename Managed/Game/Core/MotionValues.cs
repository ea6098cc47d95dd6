using System;

namespace CMotion
{
    // Three floats: a position offset, Euler angles in degrees or scale factors.
    public class Vector
    {
        public float x;
        public float y;
        public float z;

        public Vector() {}

        public Vector(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }

        public Vector Set(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
            return this;
        }

        public Vector SetZero() { return Set(0f, 0f, 0f); }
        public Vector SetOne() { return Set(1f, 1f, 1f); }

        // No clamping of t: values past 1 extrapolate.
        public void Lerp(Vector a, Vector b, float t)
        {
            x = MotionState.Lerp(a.x, b.x, t);
            y = MotionState.Lerp(a.y, b.y, t);
            z = MotionState.Lerp(a.z, b.z, t);
        }

        public static Vector Add(Vector a, Vector b)
        {
            return new Vector(a.x + b.x, a.y + b.y, a.z + b.z);
        }

        public static Vector Multiply(Vector a, Vector b)
        {
            return new Vector(a.x * b.x, a.y * b.y, a.z * b.z);
        }

        public override string ToString() { return "(" + x + ", " + y + ", " + z + ")"; }
    }

    // Colour factors; the presets are shared and never changed (copy from them).
    public class Color
    {
        public float r;
        public float g;
        public float b;
        public float a;

        public static readonly Color Zero;
        public static readonly Color White;
        public static readonly Color Black;
        public static readonly Color Gray;
        public static readonly Color Red;
        public static readonly Color Green;
        public static readonly Color Blue;
        public static readonly Color Yellow;
        public static readonly Color Cyan;
        public static readonly Color Magenta;
        public static readonly Color WhiteClear;
        public static readonly Color BlackClear;
        public static readonly Color GrayClear;
        public static readonly Color RedClear;
        public static readonly Color GreenClear;
        public static readonly Color BlueClear;
        public static readonly Color YellowClear;
        public static readonly Color CyanClear;
        public static readonly Color MagentaClear;

        static Color()
        {
            Zero = new Color(0f, 0f, 0f, 0f);
            White = new Color(1f, 1f, 1f, 1f);
            Black = new Color(0f, 0f, 0f, 1f);
            Gray = new Color(0.5f, 0.5f, 0.5f, 1f);
            Red = new Color(1f, 0f, 0f, 1f);
            Green = new Color(0f, 1f, 0f, 1f);
            Blue = new Color(0f, 0f, 1f, 1f);
            Yellow = new Color(1f, 1f, 0f, 1f);
            Cyan = new Color(0f, 1f, 1f, 1f);
            Magenta = new Color(1f, 0f, 1f, 1f);
            WhiteClear = new Color(1f, 1f, 1f, 0f);
            BlackClear = new Color(0f, 0f, 0f, 0f);
            GrayClear = new Color(0.5f, 0.5f, 0.5f, 0f);
            RedClear = new Color(1f, 0f, 0f, 0f);
            GreenClear = new Color(0f, 1f, 0f, 0f);
            BlueClear = new Color(0f, 0f, 1f, 0f);
            YellowClear = new Color(1f, 1f, 0f, 0f);
            CyanClear = new Color(0f, 1f, 1f, 0f);
            MagentaClear = new Color(1f, 0f, 1f, 0f);
        }

        public Color() {}

        public Color(float r, float g, float b, float a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        public void CopyFrom(Color source)
        {
            r = source.r;
            g = source.g;
            b = source.b;
            a = source.a;
        }

        public void Lerp(Color from, Color to, float t)
        {
            r = MotionState.Lerp(from.r, to.r, t);
            g = MotionState.Lerp(from.g, to.g, t);
            b = MotionState.Lerp(from.b, to.b, t);
            a = MotionState.Lerp(from.a, to.a, t);
        }

        public static Color Multiply(Color x, Color y)
        {
            return new Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
        }

        public override string ToString() { return "(" + r + ", " + g + ", " + b + ", " + a + ")"; }
    }

    // One value per animated channel, a flag per channel telling whether it was set, and how states combine:
    // offsets and Euler angles add, scales and colours multiply, hidden wins over shown, shown over "leave as is".
    public class MotionState
    {
        public const int VisibilityLeave = 0;
        public const int VisibilityHidden = 1;
        public const int VisibilityShown = 2;

        public Vector position = new Vector();
        public Vector rotation = new Vector();
        public Vector scale = new Vector(1f, 1f, 1f);
        public Color color = new Color(1f, 1f, 1f, 1f);
        public int visibility;
        public bool positionSet;
        public bool rotationSet;
        public bool scaleSet;
        public bool colorSet;

        public static float Lerp(float a, float b, float t)
        {
            return (float)((double)t * b + (1.0 - t) * a);
        }

        public void Reset()
        {
            visibility = VisibilityLeave;
            position.SetZero();
            rotation.SetZero();
            scale.SetOne();
            color.CopyFrom(Color.White);
            positionSet = false;
            rotationSet = false;
            scaleSet = false;
            colorSet = false;
        }

        public void MergeVisibility(int v)
        {
            if (v == VisibilityLeave)
                return;
            if (visibility == VisibilityLeave || visibility == VisibilityShown)
                visibility = v == VisibilityHidden ? VisibilityHidden : (v == VisibilityShown ? VisibilityShown : visibility);
        }

        public void CombineAll(MotionState other)
        {
            MergeVisibility(other.visibility);
            position = Vector.Add(position, other.position);
            rotation = Vector.Add(rotation, other.rotation);
            scale = Vector.Multiply(scale, other.scale);
            color = Color.Multiply(color, other.color);
        }

        public void CombineMasked(MotionState other)
        {
            MergeVisibility(other.visibility);
            if (other.positionSet)
            {
                position = Vector.Add(position, other.position);
                positionSet = true;
            }
            if (other.rotationSet)
            {
                rotation = Vector.Add(rotation, other.rotation);
                rotationSet = true;
            }
            if (other.scaleSet)
            {
                scale = Vector.Multiply(scale, other.scale);
                scaleSet = true;
            }
            if (other.colorSet)
            {
                color = Color.Multiply(color, other.color);
                colorSet = true;
            }
        }

        public void CombineWithBase(MotionState baseState)
        {
            MergeVisibility(baseState.visibility);
            if (positionSet)
                position = Vector.Add(position, baseState.position);
            else
                position.Set(baseState.position.x, baseState.position.y, baseState.position.z);
            if (rotationSet)
                rotation = Vector.Add(rotation, baseState.rotation);
            else
                rotation.Set(baseState.rotation.x, baseState.rotation.y, baseState.rotation.z);
            if (scaleSet)
                scale = Vector.Multiply(scale, baseState.scale);
            else
                scale.Set(baseState.scale.x, baseState.scale.y, baseState.scale.z);
            if (colorSet)
                color = Color.Multiply(color, baseState.color);
            else
                color.CopyFrom(baseState.color);
        }
    }
}
