using System;
using System.Runtime.CompilerServices;
using NUnit.Framework;
using VexilEngine;

namespace VexilExportTests
{
    public class HalvingFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 0.5f;
        }
    }

    public class ThrowingFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] = 9.0f;
            throw new InvalidOperationException("filter failed");
        }
    }

    // A filter that makes a constant tone of 0.3 on every channel.
    public class ToneFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.3f;
        }
    }

    public class AudioEngineTests
    {
        GameObject listener;
        GameObject sourceObject;

        static AudioClip ConstantClip(float value, int frames, int channels)
        {
            return AudioClip.Create("constant", frames, channels, 44100, false, false,
                                    data => { for (int i = 0; i < data.Length; ++i) data[i] = value; });
        }

        [SetUp]
        public void SetUp()
        {
            AudioNative.StartAudio();
            listener = new GameObject("Listener");
            listener.AddComponent<AudioListener>();
            sourceObject = new GameObject("Source");
        }

        [TearDown]
        public void TearDown()
        {
            AudioNative.CaptureLog(false);
            DestroyIfAlive(listener);
            DestroyIfAlive(sourceObject);
        }

        static void DestroyIfAlive(GameObject go)
        {
            if (go != null)
                VexilEngine.Object.DestroyImmediate(go);
        }

        float PlayAndMix(AudioSource source)
        {
            source.Play();
            AudioNative.UpdateAudio();
            AudioNative.MixBlocks(2);
            return AudioNative.MixedSample(100, 0);
        }

        [Test]
        public void ListenerScriptFilterHalvesTheSound()
        {
            var source = sourceObject.AddComponent<AudioSource>();
            source.clip = ConstantClip(0.5f, 44100, 1);
            Assert.AreEqual(0.5f, PlayAndMix(source), 1e-6);
            source.Stop();
            var filter = listener.AddComponent<HalvingFilter>();
            Assert.AreEqual(0.25f, PlayAndMix(source), 1e-6);
            source.Stop();
            filter.enabled = false;
            Assert.AreEqual(0.5f, PlayAndMix(source), 1e-6);
            VexilEngine.Object.DestroyImmediate(filter);
        }

        [Test]
        public void ThrowingFilterLeavesTheBlockAndIsLogged()
        {
            var source = sourceObject.AddComponent<AudioSource>();
            source.clip = ConstantClip(0.5f, 44100, 1);
            var filter = listener.AddComponent<ThrowingFilter>();
            AudioNative.CaptureLog(true);
            Assert.AreEqual(0.5f, PlayAndMix(source), 1e-6);
            Assert.Greater(AudioNative.LoggedCount("filter failed"), 0);
            VexilEngine.Object.DestroyImmediate(filter);
        }

        [Test]
        public void FilterAlonePlaysAsTheSoundAndStopsWithItsBehaviour()
        {
            var source = sourceObject.AddComponent<AudioSource>();
            var tone = sourceObject.AddComponent<ToneFilter>();
            Assert.AreEqual(0.3f, PlayAndMix(source), 1e-6);
            Assert.IsTrue(source.isPlaying);
            VexilEngine.Object.DestroyImmediate(tone);
            Assert.IsFalse(source.isPlaying);
        }

        [Test]
        public void CreatedClipPlaysWhatItsReaderGives()
        {
            int next = 0;
            AudioClip clip = AudioClip.Create("ramp", 8192, 1, 44100, false, false, data => {
                for (int i = 0; i < data.Length; ++i)
                    data[i] = (next++) / 8192.0f;
            });
            Assert.AreEqual(8192, clip.samples);
            Assert.AreEqual(1, clip.channels);
            Assert.AreEqual(44100, clip.frequency);
            var source = sourceObject.AddComponent<AudioSource>();
            source.clip = clip;
            source.Play();
            AudioNative.UpdateAudio();
            AudioNative.MixBlocks(2);
            foreach (int frame in new[] { 0, 1, 777, 2000 })
                Assert.AreEqual(frame / 8192.0f, AudioNative.MixedSample(frame, 0), 1e-6);
        }

        [Test]
        public void ThrowingReaderIsLoggedAndCopiesNothing()
        {
            AudioNative.CaptureLog(true);
            AudioClip clip = AudioClip.Create("bad", 100, 1, 44100, false, false,
                                              data => { data[0] = 1; throw new InvalidOperationException("no samples"); });
            Assert.Greater(AudioNative.LoggedCount("no samples"), 0);
            var samples = new float[100];
            clip.GetData(samples, 0);
            Assert.AreEqual(0.0f, samples[0]);
        }

        [Test]
        public void SampleAccessCountsFramesAndChecksItsArray()
        {
            AudioClip clip = ConstantClip(0.25f, 300, 2);
            AudioNative.CaptureLog(true);
            var data = new float[1000];
            clip.GetData(data, 0);
            Assert.AreEqual(0.25f, data[599]);
            Assert.AreEqual(0.0f, data[600]);
            Assert.AreEqual(1, AudioNative.LoggedCount("Data longer than the AudioClip: constant. 300 sample(s) copied"));
            Assert.Throws<NullReferenceException>(() => clip.GetData(null, 0));
            Assert.Throws<NullReferenceException>(() => clip.SetData(null, 0));
            clip.SetData(new float[] { 0.5f, -0.5f }, 10);
            clip.GetData(data, 0);
            Assert.AreEqual(0.5f, data[20]);
            Assert.AreEqual(-0.5f, data[21]);
        }

        [Test]
        public void CreateWithoutANameFailsFirst()
        {
            Assert.Throws<NullReferenceException>(() => AudioClip.Create(null, 10, 1, 44100, false, false));
        }

        [Test]
        public void DeprecatedDelayedPlayWarnsAndWaits()
        {
            var source = sourceObject.AddComponent<AudioSource>();
            source.clip = ConstantClip(0.5f, 88200, 1);
            AudioNative.CaptureLog(true);
            source.Play(44100);
            AudioNative.UpdateAudio();
            Assert.AreEqual(1, AudioNative.LoggedCount("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"));
            AudioNative.MixBlocks(44);
            Assert.AreEqual(0.0f, AudioNative.MixedSample(44099, 0));
            Assert.AreEqual(0.5f, AudioNative.MixedSample(44100, 0), 1e-6);
            source.Stop();
            source.Play();
            Assert.AreEqual(1, AudioNative.LoggedCount("Delayed playback"));
        }

        [Test]
        public void OneShotsAndClipReferences()
        {
            var source = sourceObject.AddComponent<AudioSource>();
            AudioClip clip = ConstantClip(0.5f, 44100, 1);
            source.clip = clip;
            Assert.AreSame(clip, source.clip);
            source.PlayOneShot(clip);
            AudioNative.UpdateAudio();
            AudioNative.MixBlocks(1);
            Assert.AreEqual(0.5f, AudioNative.MixedSample(10, 0), 1e-6);
            source.Play();
            Assert.IsTrue(source.isPlaying);
            source.clip = null;
            Assert.IsNull(source.clip);
            Assert.IsFalse(source.isPlaying);
            source.loop = true;
            Assert.IsTrue(source.loop);
            source.mute = true;
            Assert.IsTrue(source.mute);
            VexilEngine.Object.DestroyImmediate(source);
            source.PlayOneShot(null);
            Assert.Throws<NullReferenceException>(() => source.PlayOneShot(clip));
        }
    }
}
