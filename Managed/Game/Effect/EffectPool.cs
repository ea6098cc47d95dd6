using VexilEngine;

// A fixed ring of effect slots of one kind. Playing takes the next slot in turn (stopping what still runs there),
// gives it its target and starts it; stopping ends a running slot.
public class EffectPool
{
    // One effect of the pool: what it follows or where it stands, and whether it runs.
    public class Slot
    {
        public bool Running;
        public Transform Target;
        public Vector3 Position;
        public bool Flag;
        public Color Color;
        public int Plays;
    }

    public const int DefaultSize = 4;

    readonly Slot[] slots;
    int next;

    public string Name { get; private set; }

    public EffectPool(string name, int size = DefaultSize)
    {
        Name = name;
        slots = new Slot[size > 0 ? size : 1];
        for (int i = 0; i < slots.Length; ++i)
            slots[i] = new Slot();
    }

    public int Count { get { return slots.Length; } }

    // The slot at an index, or null outside the pool.
    public Slot GetSlot(int index) { return index >= 0 && index < slots.Length ? slots[index] : null; }

    public int Play(Transform target, bool flag = false)
    {
        Slot slot;
        int index = Take(out slot);
        slot.Target = target;
        slot.Position = target != null ? target.position : Vector3.zero;
        slot.Flag = flag;
        return index;
    }

    public int Play(GameObject target, bool flag = false) { return Play(target != null ? target.transform : null, flag); }

    public int Play(Vector3 position)
    {
        Slot slot;
        int index = Take(out slot);
        slot.Target = null;
        slot.Position = position;
        return index;
    }

    // A flash on a transform in a colour.
    public int PlayFlash(Transform target, Color color)
    {
        int index = Play(target);
        slots[index].Color = color;
        return index;
    }

    int Take(out Slot slot)
    {
        int index = next;
        next = (next + 1) % slots.Length;
        // What still runs in the slot stops: the slot starts over with its new target.
        slot = slots[index];
        slot.Flag = false;
        slot.Color = Color.white;
        slot.Running = true;
        slot.Plays += 1;
        return index;
    }

    // Stops a running slot: -1 (no slot) when it ran, so a caller keeping the answer forgets the slot; 0 when nothing
    // ran there.
    public int Stop(int index)
    {
        Slot slot = GetSlot(index);
        if (slot == null || !slot.Running)
            return 0;
        slot.Running = false;
        return -1;
    }

    public void Move(int index, Vector3 position)
    {
        Slot slot = GetSlot(index);
        if (slot != null)
            slot.Position = position;
    }
}
