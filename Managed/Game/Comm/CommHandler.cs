using VexilEngine;

// The server request handler.
public class CommHandler : MonoBehaviour
{
}
