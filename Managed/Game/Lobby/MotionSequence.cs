using VexilEngine;

// The motion list a character model plays in order.
public class MotionSequence : MonoBehaviour
{
    public int[] motions = new int[0];
    public int index;

    public void SetMotions(int[] list)
    {
        motions = list ?? new int[0];
        index = 0;
    }

    public int Current() { return index < motions.Length ? motions[index] : -1; }
}
