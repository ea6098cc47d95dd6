using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    [TestFixture]
    public class AudioTableEngineTests
    {
        readonly List<GameObject> objects = new List<GameObject>();
        GameObject listener;

        static AudioClip Constant(string name, float value)
        {
            var clip = AudioClip.Create(name, 44100, 1, 44100, false, false,
                                        data => { for (int i = 0; i < data.Length; ++i) data[i] = value; });
            clip.name = name;
            return clip;
        }

        GameObject Make(string name)
        {
            var go = new GameObject(name);
            objects.Add(go);
            return go;
        }

        AudioChannel MakeChannel(string name)
        {
            var go = Make(name);
            go.AddComponent<AudioSource>();
            return go.AddComponent<AudioChannel>();
        }

        [SetUp]
        public void SetUp()
        {
            AudioNative.StartAudio();
            listener = Make("Listener");
            listener.AddComponent<AudioListener>();
        }

        [TearDown]
        public void TearDown()
        {
            foreach (GameObject go in objects)
                if (go != null)
                    VexilEngine.Object.DestroyImmediate(go);
            objects.Clear();
        }

        float Mixed()
        {
            AudioNative.UpdateAudio();
            AudioNative.MixBlocks(2);
            return AudioNative.MixedSample(100, 0);
        }

        [Test]
        public void TheSourcePlaysAtTheProductOfBothVolumes()
        {
            AudioChannel channel = MakeChannel("Channel");
            channel.SetMasterVolume(0.5f);
            channel.SetVolume(0.5f);
            channel.Play(Constant("dc", 0.5f), 0);
            Assert.AreEqual(0.125f, Mixed(), 1e-5);
            Assert.AreEqual("dc", AudioChannel.LastPlayedName);
            channel.masterVolume = 1.0f;
            channel.ApplyVolume();
            Assert.AreEqual(0.25f, Mixed(), 1e-5);
            channel.SetMute(true);
            Assert.IsTrue(channel.GetMute());
            Assert.AreEqual(0f, Mixed(), 1e-6);
            channel.SetMute(false);
            channel.SetLoop(true);
            Assert.IsTrue(channel.GetLoop());
            Assert.IsTrue(channel.IsPlaying());
            channel.Stop();
            Assert.IsFalse(channel.IsPlaying());
        }

        [Test]
        public void ReplayNeedsAPlayOnSomeChannelFirst()
        {
            AudioChannel channel = MakeChannel("Channel");
            channel.GetComponent<AudioSource>().clip = Constant("level", 0.5f);
            AudioChannel.LastPlayedName = "";
            channel.Replay();
            Assert.IsFalse(channel.IsPlaying());
            MakeChannel("Other").Play(Constant("other", 0.1f), 0);
            channel.Replay();
            Assert.IsTrue(channel.IsPlaying());
        }

        [Test]
        public void TheTablePlayerChecksEveryIndexBeforePlaying()
        {
            var player = Make("Player").AddComponent<AudioTablePlayer>();
            var root = Make("Clips");
            var music = root.AddComponent<AudioClipSet>();
            music.setName = "music";
            music.clips = new[] { Constant("m0", 0.5f), Constant("m1", 0.25f) };
            var effects = root.AddComponent<AudioClipSet>();
            effects.clips = new[] { Constant("e0", 0.1f) };
            player.channelObjects = new[] { MakeChannel("A").gameObject, MakeChannel("B").gameObject, Make("C") };
            player.clipRoot = root;
            Native.RunFrame(0.02f);

            Assert.AreEqual(3, player.channels.Length);
            Assert.IsNull(player.channels[2], "an object without a channel leaves its slot empty");
            Assert.AreEqual(2, player.clipSets.Length);
            Assert.AreEqual(player.transform, root.transform.parent);

            player.Play(0, 0, 1);
            Assert.AreEqual("m1", AudioChannel.LastPlayedName);
            Assert.IsTrue(player.IsPlaying(0));
            var bad = new Action[] {
                () => player.Play(0, 0, 2), () => player.Play(0, 2, 0), () => player.Play(3, 0, 0),
                () => player.Play(-1, 0, 0), () => player.PlayOneShot(0, 1, 1), () => player.PlayDelayed(0, -1, 0, 0),
                () => player.GetClipLength(1, 1), () => player.IsSetReady(2),
            };
            foreach (Action call in bad)
                Assert.Throws<IndexOutOfRangeException>(() => call());
            Assert.AreEqual("m1", player.channels[0].GetComponent<AudioSource>().clip.name, "nothing changed");
            Assert.AreEqual("m1", AudioChannel.LastPlayedName);
            Assert.Throws<NullReferenceException>(() => player.Play(2, 0, 0));

            player.PlayOneShot(1, 1, 0);
            Assert.AreEqual("e0", AudioChannel.LastOneShotName);
            player.PlayLooped(1, 0, 0, true, 0);
            Assert.IsTrue(player.GetLoop(1));
            Assert.IsTrue(player.IsSetReady(0));
            Assert.AreEqual(44100, player.GetClipSamples(0, 1));
            Assert.AreEqual(1f, player.GetClipLength(0, 0), 1e-6);
            player.SetChannelMasterVolume(0, 0.5f);
            player.SetChannelVolume(0, 0.5f);
            Assert.AreEqual(0.25f, player.channels[0].volume * player.channels[0].masterVolume, 1e-6);
        }

        [Test]
        public void TheTablePlayerRunsItsSchedule()
        {
            var player = Make("Player").AddComponent<AudioTablePlayer>();
            player.channelObjects = new[] { MakeChannel("A").gameObject };
            player.clipRoot = Make("Clips");
            Native.RunFrame(0.02f);
            var fired = new List<int>();
            Action<int, int, int> record = (a, b, c) => fired.Add(a);
            player.Schedule("k", new[] { new AudioScheduleStep(record, 9, 0, 0, 0f) });
            player.Schedule("k", new[] { new AudioScheduleStep(record, 1, 0, 0, 0f), new AudioScheduleStep(record, 2, 0, 0, 0f) });
            Native.RunFrame(0.01f);
            CollectionAssert.AreEqual(new[] { 1 }, fired, "one step per tick; the second schedule replaced the first");
            Native.RunFrame(0.01f);
            CollectionAssert.AreEqual(new[] { 1, 2 }, fired);
            player.Schedule("x", new[] { new AudioScheduleStep(record, 5, 0, 0, 0f) });
            player.Unschedule("x");
            Native.RunFrame(0.01f);
            Assert.AreEqual(2, fired.Count);
        }

        [Test]
        public void TheSoundFacadePlaysEffectsOfSetOneOnChannelFour()
        {
            var audio = Make("Audio").AddComponent<MainAudio>();
            var root = Make("Clips");
            root.AddComponent<AudioClipSet>().clips = new[] { Constant("music", 0.2f) };
            var effects = new AudioClip[6];
            for (int i = 0; i < effects.Length; ++i)
                effects[i] = Constant("se" + i, 0.1f);
            root.AddComponent<AudioClipSet>().clips = effects;
            var channelObjects = new GameObject[5];
            for (int i = 0; i < 5; ++i)
                channelObjects[i] = MakeChannel("Channel" + i).gameObject;
            audio.channelObjects = channelObjects;
            audio.clipRoot = root;
            Native.RunFrame(0.02f);
            audio.PlaySeCue3();
            Assert.AreEqual("se3", AudioChannel.LastOneShotName);
            audio.PlaySeCue5();
            Assert.AreEqual("se5", AudioChannel.LastOneShotName);
            audio.Play(0, 0, 0);
            Assert.IsTrue(audio.IsPlaying(0));
            audio.StopMusic();
            Assert.IsFalse(audio.IsPlaying(0));
            Assert.IsTrue(channelObjects[0].GetComponent<AudioSource>().clip == null);
        }

        [Test]
        public void AStartWithoutTablesDoesNothing()
        {
            var player = Make("Player").AddComponent<AudioTablePlayer>();
            Native.RunFrame(0.02f);
            Assert.IsNull(player.scheduler);
            player = Make("Player2").AddComponent<AudioTablePlayer>();
            player.channelObjects = new GameObject[0];
            Native.RunFrame(0.02f);
            Assert.IsNull(player.scheduler, "no clip root");
        }
    }
}
