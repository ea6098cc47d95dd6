using System.Runtime.CompilerServices;

namespace VexilEngine
{
    // Queries against the 2D physics world.
    public static class Physics2D
    {
        const int kDefaultRaycastLayers = -5;

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static int INTERNAL_CALL_GetRayIntersectionNonAlloc(ref Ray ray, RaycastHit2D[] results, float distance,
                                                                   int layerMask);

        // The 2D colliders the ray meets, each in the plane of its own depth, nearest plane first; at most
        // results.Length of them are written. Returns how many were written.
        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results, float distance, int layerMask)
        {
            return INTERNAL_CALL_GetRayIntersectionNonAlloc(ref ray, results, distance, layerMask);
        }

        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results, float distance)
        {
            return GetRayIntersectionNonAlloc(ray, results, distance, kDefaultRaycastLayers);
        }

        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results)
        {
            return GetRayIntersectionNonAlloc(ray, results, float.PositiveInfinity, kDefaultRaycastLayers);
        }
    }
}
