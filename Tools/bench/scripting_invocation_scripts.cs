namespace VexilBench
{
    public class Target
    {
        public void Empty()
        {
        }
    }
}
