namespace VexilMonoTests
{
    // Script components: their instances are made without running a constructor.
    public class PlayerScript : VexilEngine.MonoBehaviour
    {
        public static int fooCalls;

        void Foo()
        {
            fooCalls++;
        }
    }

    public class FastPlayerScript : PlayerScript
    {
    }

    public class EnemyScript : VexilEngine.MonoBehaviour
    {
    }
}
