using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // The showcase animators on a character with real legacy clips whose times the tests set: the weapon's anchors,
    // the pooled effects at their clip times, the chained clips and the idle clip.
    [TestFixture]
    public class ShowcaseEngineTests
    {
        const float kFrame = 0.02f;
        readonly List<GameObject> made = new List<GameObject>();
        Animation anim;

        [SetUp]
        public void SetUp()
        {
            EffectInstance.ResetInstance();
        }

        [TearDown]
        public void TearDown()
        {
            foreach (GameObject go in made)
                if (go != null)
                    VexilEngine.Object.DestroyImmediate(go);
            made.Clear();
        }

        GameObject Make(string name)
        {
            var go = new GameObject(name);
            made.Add(go);
            return go;
        }

        // The character with its legacy animation and three-second clips of the given names.
        void Character(string name, params string[] clips)
        {
            GameObject character = Make(name);
            anim = character.AddComponent<Animation>();
            foreach (string clip in new List<string>(clips) { ShowcaseAnimator.IdleClip })
            {
                var c = new AnimationClip();
                c.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 3, 0));
                anim.AddClip(c, clip);
            }
        }

        // Plays a clip from a given time and runs one frame.
        void At(string clip, float time)
        {
            if (!anim.IsPlaying(clip))
                anim.Play(clip);
            anim[clip].time = time;
            Native.RunFrame(kFrame);
        }

        static EffectInstance Effects { get { return EffectInstance.GetInstance(); } }

        [Test]
        public void TheWeaponGoesToTheHandAfterTheDrawTimeAndTheIdleClipReturns()
        {
            Character(WeaponShowcase.CharacterName, WeaponShowcase.DrawA, WeaponShowcase.DrawB, WeaponShowcase.DrawEnd,
                      WeaponShowcase.SkillA, WeaponShowcase.SkillB, WeaponShowcase.SkillEnd);
            GameObject holder = Make(ShowcaseAnimator.PlayerHolderName);
            GameObject showcaseObject = Make("showcase");
            showcaseObject.SetActive(false);
            var showcase = showcaseObject.AddComponent<WeaponShowcase>();
            showcase.weapon = Make("weapon");
            showcase.backAnchor = Make("back");
            showcase.handAnchor = Make("hand");
            showcase.objectB = Make("b");
            showcase.anchorG = Make("g");
            showcase.objectC = Make("c");
            showcase.anchorE = Make("e");
            showcase.effectTarget = Make("target");
            showcase.weapon.transform.parent = showcase.backAnchor.transform;
            showcase.weapon.transform.localPosition = new Vector3(1f, 2f, 3f);
            showcaseObject.SetActive(true);
            Native.RunFrame(kFrame);
            Assert.AreSame(holder, showcase.holder);
            Assert.IsTrue(anim.IsPlaying(ShowcaseAnimator.IdleClip), "set-up plays the idle clip");
            Assert.IsFalse(showcase.objectB.activeSelf, "B is hidden");
            Assert.AreSame(showcase.anchorE.transform, showcase.objectC.transform.parent);
            Assert.AreEqual(-0.14f, showcase.objectC.transform.localPosition.y, 1e-5f);

            At(WeaponShowcase.DrawA, 0.1f);
            Assert.AreSame(showcase.backAnchor.transform, showcase.weapon.transform.parent, "not yet at 0.1 s");
            At(WeaponShowcase.DrawA, 0.17f);
            Assert.AreSame(showcase.handAnchor.transform, showcase.weapon.transform.parent, "in the hand after 0.16 s");

            // The second draw clip chains into its ending after 0.6 s of its own timer, back with the saved pose.
            anim.Stop();
            int frames = 0;
            anim.Play(WeaponShowcase.DrawB);
            while (!anim.IsPlaying(WeaponShowcase.DrawEnd) && frames < 100)
            {
                anim[WeaponShowcase.DrawB].time = 0.2f;
                Native.RunFrame(kFrame);
                ++frames;
            }
            Assert.AreEqual(31, frames, 1, "0.6 s of 0.02 s frames");
            Assert.AreSame(showcase.backAnchor.transform, showcase.weapon.transform.parent);
            Assert.AreEqual(2f, showcase.weapon.transform.localPosition.y, 1e-5f, "the saved position");

            // The aura of the skill row: the shared timer is past 0.6, so it fires on the first frame.
            At(WeaponShowcase.SkillB, 0.2f);
            Assert.AreEqual(1, Effects.Aura.GetSlot(0).Plays);
            Assert.AreSame(showcase.effectTarget.transform, Effects.Aura.GetSlot(0).Target);

            anim.Stop();
            Native.RunFrame(kFrame);
            Assert.IsTrue(anim.IsPlaying(ShowcaseAnimator.IdleClip), "idle again when none of its clips plays");
        }

        [Test]
        public void SparksStartAtTheirClipTimesAndStopLater()
        {
            Character(SkillShowcase.CharacterName, SkillShowcase.SkillK, SkillShowcase.SkillL);
            GameObject holder = Make(ShowcaseAnimator.ShowcaseHolderName);
            var showcase = Make("showcase").AddComponent<SkillShowcase>();
            showcase.target1 = Make("t1");
            showcase.target2 = Make("t2");
            Native.RunFrame(kFrame);
            EffectPool spark = Effects.Spark;

            At(SkillShowcase.SkillK, 0.4f);
            Assert.AreEqual(-1, showcase.slotA, "no spark before 0.54 s");
            At(SkillShowcase.SkillK, 0.6f);
            Assert.AreEqual(0, showcase.slotA);
            Assert.IsTrue(spark.GetSlot(0).Running);
            Assert.AreSame(showcase.target2.transform, spark.GetSlot(0).Target);
            Assert.AreEqual(1, Effects.Trail.GetSlot(0).Plays, "the first trail with it");
            Assert.IsFalse(Effects.Trail.GetSlot(0).Flag);
            At(SkillShowcase.SkillK, 0.8f);
            Assert.AreEqual(1, spark.GetSlot(0).Plays, "once per set-up");
            At(SkillShowcase.SkillK, 1.1f);
            Assert.AreEqual(-1, showcase.slotA, "stopped after 1.04 s");
            Assert.IsFalse(spark.GetSlot(0).Running);

            At(SkillShowcase.SkillK, 1.6f);
            Assert.AreEqual(1, showcase.slotB, "the second spark at 1.58 s, in the next slot");
            Assert.AreSame(showcase.target1.transform, spark.GetSlot(1).Target);
            Assert.IsTrue(Effects.Trail.GetSlot(1).Flag, "the second trail");
            Assert.AreSame(holder.transform, Effects.Trail.GetSlot(1).Target);
            At(SkillShowcase.SkillK, 1.75f);
            Assert.AreEqual(-1, showcase.slotB);

            // The ground effect needs its pending flag.
            At(SkillShowcase.SkillL, 1.3f);
            Assert.AreEqual(0, Effects.Ground.GetSlot(0).Plays);
            showcase.groundPending = 1;
            At(SkillShowcase.SkillL, 1.3f);
            Assert.AreEqual(1, Effects.Ground.GetSlot(0).Plays);
            Assert.AreEqual(-3f, Effects.Ground.GetSlot(0).Position.z);
            Assert.AreEqual(0, showcase.groundPending);
        }

        [Test]
        public void TheComboSweepWrapsAndTheSwapFlashesOncePerPlay()
        {
            Character(ComboShowcase.CharacterName, ComboShowcase.ClipP, ComboShowcase.ClipQ, ComboShowcase.ClipR,
                      ComboShowcase.ClipS);
            var combo = Make("combo").AddComponent<ComboShowcase>();
            combo.target = Make("target");
            Native.RunFrame(kFrame);
            Assert.AreEqual(-5f, combo.sweepPosition);
            combo.sweepSlot = Effects.Sweep.Play(Vector3.zero);
            combo.sweepPosition = 4.95f;
            Native.RunFrame(kFrame);
            Assert.AreEqual(4.95f, Effects.Sweep.GetSlot(combo.sweepSlot).Position.x, 1e-6f);
            Assert.AreEqual(-2f, Effects.Sweep.GetSlot(combo.sweepSlot).Position.z);
            Assert.AreEqual(-5f, combo.sweepPosition, "5.0 or more wraps to -5.0");
            Native.RunFrame(kFrame);
            Assert.AreEqual(-4.9f, combo.sweepPosition, 1e-5f);

            // The charge leads into the opener with the finishing effect after 5 s.
            combo.chargePending = 1;
            combo.timer = 4.99f;
            At(ComboShowcase.ClipR, 0.5f);
            Assert.IsTrue(anim.IsPlaying(ComboShowcase.ClipP));
            Assert.AreEqual(0f, combo.timer);
            Assert.AreEqual(1, Effects.Finish.GetSlot(0).Plays, "the finish in the same frame");
            Assert.AreEqual(0, combo.finishPending);
            Assert.IsFalse(Effects.Charge.GetSlot(0).Running, "the charge stopped for the finish");
            VexilEngine.Object.DestroyImmediate(combo);

            Character(SwapShowcase.CharacterName, SwapShowcase.ClipA, SwapShowcase.ClipB, SwapShowcase.ClipC,
                      SwapShowcase.ClipD, SwapShowcase.ClipE);
            var trail = anim.gameObject.AddComponent<WeaponTrail>();
            var swap = Make("swap").AddComponent<SwapShowcase>();
            swap.weapon = Make("weapon");
            swap.handAnchor = Make("hand");
            swap.backAnchor = Make("back");
            swap.effectTarget = Make("flashTarget");
            Native.RunFrame(kFrame);
            At(SwapShowcase.ClipC, 0.2f);
            Assert.AreSame(swap.handAnchor.transform, swap.weapon.transform.parent);
            Assert.IsTrue(trail.isOn);
            At(SwapShowcase.ClipC, 0.4f);
            At(SwapShowcase.ClipC, 0.5f);
            Assert.AreSame(swap.backAnchor.transform, swap.weapon.transform.parent);
            Assert.IsFalse(trail.isOn);
            Assert.AreEqual(1, Effects.Flash.GetSlot(0).Plays, "one flash per play");
            Assert.AreEqual(0.7f, Effects.Flash.GetSlot(0).Color.r, 1e-6f);
            Assert.IsNull(Effects.Flash.GetSlot(1).Target);
            anim.Stop();
            Native.RunFrame(kFrame);
            At(SwapShowcase.ClipC, 0.5f);
            Assert.AreEqual(1, Effects.Flash.GetSlot(1).Plays, "a new play flashes again");
        }
    }
}
