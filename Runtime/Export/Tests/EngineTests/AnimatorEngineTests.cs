using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    // Takes the animator's root motion over: puts its object at (2, 0, calls) on every call.
    public class RootMotionTaker : MonoBehaviour
    {
        public int moves;

        void OnAnimatorMove()
        {
            ++moves;
            transform.position = new Vector3(2, 0, moves);
        }
    }

    [TestFixture]
    public class AnimatorEngineTests
    {
        const float kFrame = 1.0f / 30.0f;
        List<string> errors = new List<string>();
        GameObject bar;

        [SetUp]
        public void LoadAnimatorBar()
        {
            errors.Clear();
            Application.RegisterLogCallback((condition, stackTrace, type) => {
                if (type == LogType.Error || type == LogType.Exception)
                    errors.Add(condition);
            });
            Native.UseTestLevels();
            Application.LoadLevelAdditive("AnimatorBar");
            for (int i = 0; i < 50 && GameObject.Find("Bar") == null; ++i)
            {
                System.Threading.Thread.Sleep(2);
                Native.RunFrame(kFrame);
            }
            bar = GameObject.Find("Bar");
            Assert.IsNotNull(bar, "the level was loaded");
        }

        [TearDown]
        public void CleanUp()
        {
            Application.RegisterLogCallback(null);
            if (bar != null)
                VexilEngine.Object.DestroyImmediate(bar);
        }

        [Test]
        public void StringToHashIsTheCrcOfTheName()
        {
            Assert.AreEqual(891568578, Animator.StringToHash("abc"));
            Assert.AreEqual(0, Animator.StringToHash(""));
            Assert.AreEqual(0, Animator.StringToHash(null));
        }

        [Test]
        public void ScriptsFollowAndJumpTheStates()
        {
            Animator animator = bar.GetComponent<Animator>();
            Assert.IsNotNull(animator);
            Transform bone = bar.transform.Find("Bone0");
            // Idle advances a frame per update until the transition to Walk (fired at exit time 0.95, 0.2 long)
            // completes; its bone follows the clip.
            AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
            Assert.IsTrue(info.IsName("Idle"));
            int k = (int)Math.Round(info.normalizedTime * 30.0f);
            for (; k < 34; )
            {
                Native.RunFrame(kFrame);
                ++k;
                info = animator.GetCurrentAnimatorStateInfo(0);
                Assert.IsTrue(info.IsName("Idle"), "update " + k);
                Assert.AreEqual(k / 30.0f, info.normalizedTime, 1e-5f, "update " + k);
                if (k < 29)
                    Assert.AreEqual(k / 30.0f, bone.localPosition.y, 1e-4f, "bone at update " + k);
            }
            Native.RunFrame(kFrame);
            info = animator.GetCurrentAnimatorStateInfo(0);
            Assert.IsTrue(info.IsName("Walk"), "update 35");
            Assert.IsTrue(info.IsName("Base Layer.Walk"));
            Assert.AreEqual(Animator.StringToHash("Base Layer.Walk"), info.nameHash);
            Assert.IsTrue(info.loop);

            // Play with negative infinity on the current state changes nothing; Play jumps back to Idle from 0.
            float before = info.normalizedTime;
            animator.Play("Walk");
            Native.RunFrame(kFrame);
            info = animator.GetCurrentAnimatorStateInfo(0);
            Assert.IsTrue(info.IsName("Walk"));
            Assert.AreEqual(before + 1.0f / 30.0f, info.normalizedTime, 1e-5f);
            animator.Play("Idle", 0, 0.0f);
            Native.RunFrame(kFrame);
            Native.RunFrame(kFrame);
            info = animator.GetCurrentAnimatorStateInfo(0);
            Assert.IsTrue(info.IsName("Idle"));
            Assert.Less(info.normalizedTime, 2.5f / 30.0f);
            Assert.AreEqual(0, errors.Count);

            // Unknown states and layers report and give an empty record.
            animator.Play("Nowhere");
            Assert.AreEqual(2, errors.Count);
            StringAssert.Contains("Animator.GotoState: State could not be found", errors[0]);
            StringAssert.Contains("Invalid Layer Index", errors[1]);
            info = animator.GetCurrentAnimatorStateInfo(1);
            Assert.AreEqual(3, errors.Count);
            StringAssert.Contains("Invalid Layer Index", errors[2]);
            Assert.AreEqual(0, info.nameHash);
            Assert.AreEqual(0.0f, info.length);
        }

        [Test]
        public void RootMotionMovesTheObjectUnlessAScriptOrABodyTakesIt()
        {
            Application.LoadLevelAdditive("AnimatorMover");
            GameObject mover = null;
            for (int i = 0; i < 50 && mover == null; ++i)
            {
                System.Threading.Thread.Sleep(2);
                Native.RunFrame(kFrame);
                mover = GameObject.Find("Mover");
            }
            Assert.IsNotNull(mover, "the level was loaded");
            try
            {
                // Applied root motion: 1/30 along z per update.
                Native.RunFrame(kFrame);
                Vector3 before = mover.transform.position;
                for (int update = 1; update <= 5; ++update)
                {
                    Native.RunFrame(kFrame);
                    Vector3 now = mover.transform.position;
                    Assert.AreEqual(kFrame, now.z - before.z, 1e-5f, "update " + update);
                    Assert.AreEqual(0.0f, now.x, 1e-6f);
                    before = now;
                }

                // A script receiving OnAnimatorMove takes over: the object stays where it puts it.
                RootMotionTaker taker = mover.AddComponent<RootMotionTaker>();
                for (int update = 1; update <= 3; ++update)
                {
                    Native.RunFrame(kFrame);
                    Assert.AreEqual(update, taker.moves);
                    Vector3 placed = mover.transform.position;
                    Assert.AreEqual(2.0f, placed.x, 1e-6f);
                    Assert.AreEqual((float)update, placed.z, 1e-6f, "update " + update);
                }
                // Without it the animator moves on from where the script left the object.
                VexilEngine.Object.DestroyImmediate(taker);
                Native.RunFrame(kFrame);
                Assert.AreEqual(2.0f, mover.transform.position.x, 1e-5f);
                Assert.AreEqual(3.0f + kFrame, mover.transform.position.z, 1e-5f);

                // A body answering OnAnimatorMoveBuiltin moves itself: the animator leaves the transform alone.
                Assert.IsNotNull(mover.AddComponent("Rigidbody2D"));
                before = mover.transform.position;
                for (int update = 1; update <= 3; ++update)
                {
                    Native.RunFrame(kFrame);
                    Assert.AreEqual(before.z, mover.transform.position.z, 1e-6f, "update " + update);
                }
                Assert.AreEqual(0, errors.Count, errors.Count > 0 ? errors[0] : "");
            }
            finally
            {
                VexilEngine.Object.DestroyImmediate(mover);
            }
        }
    }
}
