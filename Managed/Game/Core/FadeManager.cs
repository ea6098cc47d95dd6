using VexilEngine;

// Screen fades.
public class FadeManager : MonoBehaviour
{
}
