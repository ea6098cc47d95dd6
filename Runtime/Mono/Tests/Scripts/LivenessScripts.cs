using System.Reflection;

namespace VexilMonoTests
{
    // An engine object stand-in with a chosen instance ID and references to follow.
    public class LivenessAsset : VexilEngine.Object
    {
        public object next;
        public object[] more;
        public LivenessPair pair;

        public static LivenessAsset Make(int instanceID)
        {
            var asset = new LivenessAsset();
            typeof(VexilEngine.Object).GetField("instanceID", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(asset, instanceID);
            return asset;
        }
    }

    public struct LivenessPair
    {
        public int number;
        public VexilEngine.Object item;
    }

    public class LivenessHolder
    {
        public object first;
        public object second;
    }

    public static class LivenessStatics
    {
        public const string Constant = "not a reference field";
        public static VexilEngine.Object held;
        public static LivenessPair pair;
        public static object[] array;
        static LivenessAsset unreferencedAfterReset;

        public static void Fill(int baseID)
        {
            held = LivenessAsset.Make(baseID + 1);
            pair = new LivenessPair { number = 3, item = LivenessAsset.Make(baseID + 2) };
            var inner = LivenessAsset.Make(baseID + 3);
            inner.pair.item = LivenessAsset.Make(baseID + 4);
            array = new object[] { "text", inner, null };
            unreferencedAfterReset = LivenessAsset.Make(baseID + 5);
            unreferencedAfterReset = null;
        }

        public static void Clear()
        {
            held = null;
            pair = new LivenessPair();
            array = null;
        }

        // A holder whose two assets refer to each other, and to the holder's first asset twice.
        public static LivenessHolder Cycle(int baseID)
        {
            var a = LivenessAsset.Make(baseID + 1);
            var b = LivenessAsset.Make(baseID + 2);
            a.next = b;
            b.next = a;
            b.more = new object[] { a, a, b };
            return new LivenessHolder { first = a, second = b };
        }

        // An asset root that refers only to others; the second root refers back to itself through a holder.
        public static LivenessAsset RootAsset(int baseID, bool referBack)
        {
            var root = LivenessAsset.Make(baseID);
            var child = LivenessAsset.Make(baseID + 1);
            root.next = child;
            if (referBack)
                child.next = new LivenessHolder { first = root };
            return root;
        }

        public static LivenessHolder Many(int baseID, int count)
        {
            var items = new object[count];
            for (int i = 0; i < count; ++i)
                items[i] = LivenessAsset.Make(baseID + i);
            return new LivenessHolder { first = items };
        }
    }
}
