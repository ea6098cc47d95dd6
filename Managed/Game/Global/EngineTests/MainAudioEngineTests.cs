using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilExportTests;

namespace GameEngineTests
{
    // The sound facade's track slots and the cache handles it owns.
    [TestFixture]
    public class MainAudioEngineTests
    {
        readonly List<GameObject> objects = new List<GameObject>();
        MainAudio audio;
        ResourceDownloader cache;

        GameObject Make(string name)
        {
            var go = new GameObject(name);
            objects.Add(go);
            return go;
        }

        static AudioClip Clip(string name)
        {
            var clip = AudioClip.Create(name, 4410, 1, 44100, false, false, data => { });
            clip.name = name;
            return clip;
        }

        [SetUp]
        public void SetUp()
        {
            AudioNative.StartAudio();
            Make("Listener").AddComponent<AudioListener>();
            cache = Make("Cache").AddComponent<ResourceDownloader>();
            GameRoot.Cache = cache;
            GameRoot.BundleLoader = null;
            audio = Make("Audio").AddComponent<MainAudio>();
            var clips = Make("Clips");
            clips.AddComponent<AudioClipSet>().clips = new[] { Clip("music") };
            clips.AddComponent<AudioClipSet>().clips = new[] { Clip("se0"), Clip("se1") };
            var channels = new GameObject[5];
            for (int i = 0; i < channels.Length; ++i)
            {
                channels[i] = Make("Channel" + i);
                channels[i].AddComponent<AudioSource>();
                channels[i].AddComponent<AudioChannel>();
            }
            audio.channelObjects = channels;
            audio.clipRoot = clips;
            Native.RunFrame(0.02f);
        }

        [TearDown]
        public void TearDown()
        {
            foreach (GameObject go in objects)
                if (go != null)
                    Object.DestroyImmediate(go);
            objects.Clear();
            GameRoot.Cache = null;
        }

        // A handle on an entry in the given state holding a clip.
        AssetHandle Track(int key, AssetLoadState state, string name)
        {
            var info = new AssetLoadInfo();
            info.Set((int)AssetSource.Resources, "music/", "t" + key, 3, key, 1);
            AssetHandle handle = cache.Load(info);
            AssetLoader loader = cache.GetEntry(handle.index).loader;
            loader.SetState(state);
            loader.SetAsset(state == AssetLoadState.Loaded ? Clip(name) : null);
            return handle;
        }

        AudioSource Source(int c) { return audio.channels[c].GetComponent<AudioSource>(); }

        [Test]
        public void TracksAreRefusedHeldAndReleased()
        {
            AssetHandle loading = Track(1, AssetLoadState.Loading, null);
            Assert.IsFalse(audio.PlayTrack2(loading), "a loading handle has no clip yet");
            Assert.IsNull(audio.trackSlots[2]);
            Assert.IsFalse(audio.PlayTrack2(new AssetHandle()));
            Assert.IsFalse(audio.PlayTrack2(null));

            AssetHandle first = Track(2, AssetLoadState.Loaded, "first");
            AssetHandle second = Track(3, AssetLoadState.Loaded, "second");
            Assert.IsTrue(audio.PlayTrack2(first));
            Assert.IsTrue(first.GetTaken());
            Assert.IsFalse(audio.PlayTrack2(second), "a held slot refuses");
            Assert.AreSame(first, audio.trackSlots[2]);
            Assert.IsTrue(audio.IsTrack2Playing());
            Assert.AreEqual("first", Source(2).clip.name, "the first track plays on");
            Assert.IsTrue(Source(2).loop);

            int entries = cache.EntryCount;
            audio.StopMusic();
            Assert.AreEqual(entries, cache.EntryCount, "stopping the music releases no handle");
            Assert.AreEqual(1, cache.GetEntry(first.index).count);

            int firstIndex = first.index;
            audio.StopTrack2();
            Assert.IsNull(audio.trackSlots[2]);
            Assert.IsNull(Source(2).clip);
            Assert.IsNull(cache.GetEntry(firstIndex), "the facade released its handle");
            Assert.IsFalse(audio.RestartTrack2(), "a free channel does not restart");
            audio.StopTrack3();
            Assert.IsTrue(audio.PlayTrack2(second), "a stopped channel takes a new track");
            audio.HaltTrack2();
            Assert.IsFalse(audio.IsTrack2Playing());
            Assert.IsTrue(audio.RestartTrack2());
            Assert.IsTrue(audio.IsTrack2Playing());
            audio.StopTrack2();
        }

        [Test]
        public void VolumeGroupsAreApart()
        {
            audio.SetSeVolume(0.25f);
            audio.SetMusicVolume(0.5f);
            for (int c = 0; c < 4; ++c)
                Assert.AreEqual(0.5f, audio.channels[c].volume, "channel " + c);
            Assert.AreEqual(0.25f, audio.channels[4].volume);
            audio.PlaySeCue1();
            Assert.AreEqual("se1", AudioChannel.LastOneShotName);
        }
    }
}
