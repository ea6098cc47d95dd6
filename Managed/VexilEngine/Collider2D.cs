using System.Runtime.CompilerServices;

namespace VexilEngine
{
    public class Collider2D : Behaviour
    {
        // The rigid body whose body carries this collider's fixtures; null on the ground body.
        public extern Rigidbody2D attachedRigidbody { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
