// The outcome of one server exchange as every callback receives it.
public class CommResult
{
    // The answer's session value; empty in results made locally.
    public string SessionValue;
    // The answer's message, or the text of a local failure; empty in a local success.
    public string Message;
    // The answer's status code, or a local one: 0 success, 3000 local failure, 3002 no connection.
    public int StatusCode;
    // The answer header's first flag byte is set.
    public bool HeaderFlag;
}
