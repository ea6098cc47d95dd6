using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    // Records what its 2D collision messages hand it.
    public class Collision2DRecorder : MonoBehaviour
    {
        public int enters;
        public Collider2D other;
        public Vector2 normal;
        public int contactCount;
        public Collider2D contactOther;

        void OnCollisionEnter2D(Collision2D collision)
        {
            ++enters;
            other = collision.collider;
            contactCount = collision.contacts.Length;
            if (contactCount > 0)
            {
                normal = collision.contacts[0].normal;
                contactOther = collision.contacts[0].collider;
            }
        }
    }

    [TestFixture]
    public class Physics2DEngineTests
    {
        [Test]
        public void ARayAlongDepthFindsTheBoxWithFractionAndCollider()
        {
            var go = new GameObject("Target2D");
            var box = (Collider2D)go.AddComponent("BoxCollider2D");
            try
            {
                var hits = new RaycastHit2D[4];
                int count = Physics2D.GetRayIntersectionNonAlloc(new Ray(new Vector3(0.2f, 0.1f, -10),
                                                                         new Vector3(0, 0, 1)), hits, 100, -1);
                Assert.AreEqual(1, count);
                Assert.AreEqual(0.1f, hits[0].fraction, 1e-5f);
                Assert.AreSame(box, hits[0].collider);
                Assert.AreEqual(0.2f, hits[0].point.x, 1e-5f);
                Assert.AreEqual(0f, hits[0].normal.x);
                Assert.AreEqual(0f, hits[0].normal.y);
                Assert.IsNull(hits[0].rigidbody, "a collider on the ground body has no rigid body");
                // Collected and compacted, the array still holds the collider.
                GC.Collect();
                Assert.AreSame(box, hits[0].collider);
                var none = new RaycastHit2D[0];
                Assert.AreEqual(0, Physics2D.GetRayIntersectionNonAlloc(new Ray(new Vector3(0, 0, -10),
                                                                                new Vector3(0, 0, 1)), none, 100, -1));
            }
            finally
            {
                VexilEngine.Object.DestroyImmediate(go);
            }
        }

        [Test]
        public void AttachedRigidbodyOfAChildColliderAndOfADestroyedOne()
        {
            var parent = new GameObject("Body2D");
            var body = parent.AddComponent("Rigidbody2D");
            var child = new GameObject("Part2D");
            child.transform.parent = parent.transform;
            var circle = (Collider2D)child.AddComponent("CircleCollider2D");
            Assert.AreSame(body, circle.attachedRigidbody);
            VexilEngine.Object.DestroyImmediate(child);
            Assert.Throws<NullReferenceException>(() => { var unused = circle.attachedRigidbody; });
            VexilEngine.Object.DestroyImmediate(parent);
        }

        [Test]
        public void CollisionMessageGivesEachSideItsOwnView()
        {
            var ground = new GameObject("Floor2D");
            var floor = (Collider2D)ground.AddComponent("BoxCollider2D");
            ground.transform.localScale = new Vector3(20, 1, 1);
            ground.transform.position = new Vector3(0, -0.5f, 0);
            var groundRecorder = ground.AddComponent<Collision2DRecorder>();
            var ball = new GameObject("Ball2D");
            ball.transform.position = new Vector3(0, 0.52f, 0);
            ball.AddComponent("Rigidbody2D");
            var circle = (Collider2D)ball.AddComponent("CircleCollider2D");
            var ballRecorder = ball.AddComponent<Collision2DRecorder>();
            try
            {
                Native.StepPhysics2D(10, 0.02f);
                Assert.AreEqual(1, ballRecorder.enters);
                Assert.AreEqual(1, groundRecorder.enters);
                Assert.AreSame(floor, ballRecorder.other);
                Assert.AreSame(circle, groundRecorder.other);
                Assert.AreSame(floor, ballRecorder.contactOther);
                Assert.Greater(ballRecorder.contactCount, 0);
                Assert.AreEqual(1f, ballRecorder.normal.y, 1e-4f);
                Assert.AreEqual(-1f, groundRecorder.normal.y, 1e-4f);
            }
            finally
            {
                VexilEngine.Object.DestroyImmediate(ball);
                VexilEngine.Object.DestroyImmediate(ground);
            }
        }
    }
}
