// The server request handler.
public class CommHandler : CommManager
{
}
