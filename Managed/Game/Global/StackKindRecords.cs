using System;

// The ten further kinds of stack item (key type 3) that the client declares but no builder creates. Each holds its
// static data (no fields), its dynamic state (laid out like a stack item's: a flag and a 16-bit count) and its
// numbers.
namespace Parameter.Item
{
    public class StackState
    {
        public bool Flag;
        public ushort Count = 1;
    }
}

namespace Parameter.Item.Recovery
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[5];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Boost
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[6];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Ticket
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[8];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Pass
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[10];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Stack2
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[12];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Stack3
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[14];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Stack4
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[16];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Stack5
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[18];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Stack6
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[20];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item.Stack7
{
    public class Static { }

    public class Dynamic : StackState { }

    public class Spec
    {
        public int[] Values = new int[24];
    }

    public class BaseData : CommonData
    {
        public Static StaticData;
        public Dynamic DynamicData;
        public Spec SpecData;
    }
}

namespace Parameter.Item
{
    // What consuming a stack item does: the item's exact class is compared with each of the eleven stack classes in
    // turn, and the count in the matching item's dynamic state is lowered by the amount used.
    public static class StackKinds
    {
        // False when the item is no stack item or has no dynamic state; the count never goes below 0.
        public static bool LowerCount(CommonData item, int amount)
        {
            if (item == null)
                return false;
            Type type = item.GetType();
            if (type == typeof(Stack.BaseData))
            {
                Stack.Dynamic state = ((Stack.BaseData)item).DynamicData;
                if (state == null)
                    return false;
                state.Count = (short)Math.Max(0, Math.Min(short.MaxValue, state.Count - (long)amount));
                return true;
            }
            if (type == typeof(Recovery.BaseData))
                return Lower(((Recovery.BaseData)item).DynamicData, amount);
            if (type == typeof(Boost.BaseData))
                return Lower(((Boost.BaseData)item).DynamicData, amount);
            if (type == typeof(Ticket.BaseData))
                return Lower(((Ticket.BaseData)item).DynamicData, amount);
            if (type == typeof(Pass.BaseData))
                return Lower(((Pass.BaseData)item).DynamicData, amount);
            if (type == typeof(Stack2.BaseData))
                return Lower(((Stack2.BaseData)item).DynamicData, amount);
            if (type == typeof(Stack3.BaseData))
                return Lower(((Stack3.BaseData)item).DynamicData, amount);
            if (type == typeof(Stack4.BaseData))
                return Lower(((Stack4.BaseData)item).DynamicData, amount);
            if (type == typeof(Stack5.BaseData))
                return Lower(((Stack5.BaseData)item).DynamicData, amount);
            if (type == typeof(Stack6.BaseData))
                return Lower(((Stack6.BaseData)item).DynamicData, amount);
            if (type == typeof(Stack7.BaseData))
                return Lower(((Stack7.BaseData)item).DynamicData, amount);
            return false;
        }

        static bool Lower(StackState state, int amount)
        {
            if (state == null)
                return false;
            state.Count = (ushort)Math.Max(0, Math.Min(ushort.MaxValue, state.Count - (long)amount));
            return true;
        }
    }
}
