using VexilEngine;

namespace BuilderTests
{
    // A curve field: its keys live in the native record behind the managed object.
    public class CurveHolder : MonoBehaviour
    {
        public AnimationCurve curve;
    }
}
