namespace VexilEngine
{
    public class Texture : Object
    {
    }
}
