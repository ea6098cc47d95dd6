using System;
using System.Runtime.CompilerServices;

namespace VexilMonoTests
{
    public class Calls
    {
        public int counter;

        public void Empty()
        {
        }

        public static void StaticEmpty()
        {
        }

        public void Count()
        {
            counter++;
        }

        public bool ReturnsTrue()
        {
            return true;
        }

        public bool StepThrows()
        {
            throw new InvalidOperationException("step failed");
        }

        public string Name()
        {
            return "calls";
        }

        public int Answer()
        {
            return 42;
        }

        public static int Add(int a, int b)
        {
            return a + b;
        }

        public static string Describe(bool flag, int number, float value, string text)
        {
            return flag + "|" + number + "|" + value.ToString(System.Globalization.CultureInfo.InvariantCulture) + "|" + text;
        }

        public static int TakesBase(Base value)
        {
            return value == null ? 0 : 1;
        }

        public void TakesOne(int a)
        {
        }

        // Double evaluation: (a + b) is not rounded before the subtraction.
        public static float FloatExpression(float a, float b)
        {
            return (a + b) - a;
        }

        // Rounded at the store into t.
        public static float FloatStored(float a, float b)
        {
            float t = a + b;
            return t - a;
        }

        // An exception that ends a worker thread; true when the calling thread goes on afterwards.
        public static bool ThrowOnWorker()
        {
            var worker = new System.Threading.Thread(() => { throw new InvalidOperationException("worker failed"); });
            worker.Start();
            worker.Join();
            return !worker.IsAlive;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RaiseFromNative(int which);

        public static string CatchFromNative(int which)
        {
            try
            {
                RaiseFromNative(which);
                return "no exception";
            }
            catch (Exception e)
            {
                return e.GetType().FullName + ":" + e.Message;
            }
        }
    }

    public class Base
    {
        public virtual void OnlyInBase()
        {
        }

        public void Overloaded(int value)
        {
        }

        public int Which()
        {
            return 1;
        }
    }

    public class Derived : Base
    {
        public override void OnlyInBase()
        {
        }

        public new int Which()
        {
            return 2;
        }
    }

    public class OnlyParameterConstructor
    {
        public int value;

        public OnlyParameterConstructor(int value)
        {
            this.value = value;
        }
    }

    public class DefaultConstructor
    {
        public int value;

        public DefaultConstructor()
        {
            value = 42;
        }
    }

    public class Steps : System.Collections.IEnumerator
    {
        int left = 2;

        public bool MoveNext()
        {
            return left-- > 0;
        }

        public object Current
        {
            get { return left; }
        }

        public void Reset()
        {
        }
    }
}
