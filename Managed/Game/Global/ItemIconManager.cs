using VexilEngine;

// The item icon service on the UI root.
public class ItemIconManager : MonoBehaviour
{
}
