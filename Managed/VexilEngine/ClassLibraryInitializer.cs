namespace VexilEngine
{
    // Routes the class library's console output to the engine log.
    internal class ClassLibraryInitializer
    {
        static void Init()
        {
            VexilLogWriter.Init();
        }
    }
}
