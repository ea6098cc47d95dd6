using System;

namespace VexilEngine
{
    // A floating-point RGBA colour. Crosses into native code as four floats in field order.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential)]
    public struct Color
    {
        public float r;
        public float g;
        public float b;
        public float a;

        public Color(float r, float g, float b, float a)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = a;
        }

        public Color(float r, float g, float b)
        {
            this.r = r;
            this.g = g;
            this.b = b;
            this.a = 1.0f;
        }

        public override string ToString()
        {
            return VexilString.Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
        }

        public override int GetHashCode()
        {
            return ((Vector4)this).GetHashCode();
        }

        public override bool Equals(object other)
        {
            if (!(other is Color))
                return false;
            Color c = (Color)other;
            return r.Equals(c.r) && g.Equals(c.g) && b.Equals(c.b) && a.Equals(c.a);
        }

        public static Color Lerp(Color a, Color b, float t)
        {
            double k = Mathf.Clamp01(t);
            return new Color((float)(a.r + ((double)b.r - a.r) * k), (float)(a.g + ((double)b.g - a.g) * k),
                             (float)(a.b + ((double)b.b - a.b) * k), (float)(a.a + ((double)b.a - a.a) * k));
        }

        public static Color red { get { return new Color(1f, 0f, 0f, 1f); } }
        public static Color green { get { return new Color(0f, 1f, 0f, 1f); } }
        public static Color blue { get { return new Color(0f, 0f, 1f, 1f); } }
        public static Color white { get { return new Color(1f, 1f, 1f, 1f); } }
        public static Color black { get { return new Color(0f, 0f, 0f, 1f); } }
        public static Color yellow { get { return new Color(1f, 0.92156863f, 0.015686275f, 1f); } }
        public static Color gray { get { return new Color(0.5f, 0.5f, 0.5f, 1f); } }
        public static Color clear { get { return new Color(0f, 0f, 0f, 0f); } }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return r;
                    case 1: return g;
                    case 2: return b;
                    case 3: return a;
                    default: throw new IndexOutOfRangeException("Invalid Color index!");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: r = value; break;
                    case 1: g = value; break;
                    case 2: b = value; break;
                    case 3: a = value; break;
                    default: throw new IndexOutOfRangeException("Invalid Color index!");
                }
            }
        }

        public static Color operator +(Color a, Color b)
        {
            return new Color((float)((double)a.r + b.r), (float)((double)a.g + b.g), (float)((double)a.b + b.b),
                             (float)((double)a.a + b.a));
        }

        public static Color operator *(Color a, Color b)
        {
            return new Color((float)((double)a.r * b.r), (float)((double)a.g * b.g), (float)((double)a.b * b.b),
                             (float)((double)a.a * b.a));
        }

        public static Color operator *(Color a, float b)
        {
            return new Color((float)((double)a.r * b), (float)((double)a.g * b), (float)((double)a.b * b),
                             (float)((double)a.a * b));
        }

        public static Color operator /(Color a, float b)
        {
            return new Color((float)((double)a.r / b), (float)((double)a.g / b), (float)((double)a.b / b),
                             (float)((double)a.a / b));
        }

        // Approximate comparison through the vector form: colours closer than the vector tolerance are equal.
        public static bool operator !=(Color lhs, Color rhs)
        {
            return (Vector4)lhs != (Vector4)rhs;
        }

        public static bool operator ==(Color lhs, Color rhs)
        {
            return (Vector4)lhs == (Vector4)rhs;
        }

        public static implicit operator Vector4(Color c)
        {
            return new Vector4(c.r, c.g, c.b, c.a);
        }
    }
}
