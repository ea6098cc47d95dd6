using VexilEngine;

// A dialog that points at a target or position on the screen.
public class PointerDialogParam : DialogParam
{
    public string[] texts;
    public GameObject[] targets;
    public Vector3[] positions;
    public int valueA;
    public int valueB;
    public int valueC;
    public int valueD;
    // 1 when the pointed place lies low on the screen.
    public int low;
    public bool tapToClose;
    public int lastValue;
}
