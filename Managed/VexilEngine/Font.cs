namespace VexilEngine
{
    public sealed class Font : Object
    {
        public delegate void FontTextureRebuildCallback();

        public FontTextureRebuildCallback textureRebuildCallback;

        void InvokeFontTextureRebuildCallback_Internal()
        {
            if (textureRebuildCallback != null)
                textureRebuildCallback();
        }
    }
}
