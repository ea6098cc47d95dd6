namespace VexilEngine
{
    public sealed class RenderTexture : Texture
    {
    }
}
