using VexilEngine;

// A component without behaviour (a marker that scenes place).
public class EmptyComponent : MonoBehaviour
{
    public EmptyComponent() { }
}
