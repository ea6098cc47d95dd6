using VexilEngine;

// A component without fields or code: a mark that level data and code look for.
public class MarkerComponent : MonoBehaviour
{
}
