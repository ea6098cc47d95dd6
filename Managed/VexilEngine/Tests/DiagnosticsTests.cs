using System;
using System.Collections.Generic;
using NUnit.Framework;
using VexilEngine;
using VexilEngine.Internal;

namespace VexilEngineTests
{
    [TestFixture]
    public class StackTraceUtilityTests
    {
        [TearDown]
        public void ClearProjectFolder()
        {
            StackTraceUtility.SetProjectFolder("");
        }

        static string Postprocess(string trace, bool strip = true)
        {
            return StackTraceUtility.PostprocessStacktrace(trace, strip);
        }

        [Test]
        public void RuntimeFramesBecomeEngineFrames()
        {
            var cases = new Dictionary<string, string>
            {
                { "  at Game.Player.Update () [0x00012] in /src/Game/Player.cs:42 ",
                  "Game.Player.Update () (at /src/Game/Player.cs:42)\n" },
                { "  at Game.Player.Hit (int) [0x00000] in <7b3a9e0f21f94a4d9f5a3e1c2b4d6e8f>:0 ",
                  "Game.Player.Hit (int)\n" },
                { "  at (wrapper runtime-invoke) object.runtime_invoke_void (object,intptr,intptr,intptr)", "" },
                { "Game.Player:Update() (at Game/Player.cs:12)", "Game.Player:Update() (at Game/Player.cs:12)\n" },
                { "\n\n", "" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.Value, Postprocess(c.Key), c.Key);
            Assert.AreEqual("", StackTraceUtility.PostprocessStacktrace(null, true));
        }

        [Test]
        public void ProjectFolderAndBackslashesAreRewritten()
        {
            StackTraceUtility.SetProjectFolder("/data/project/");
            Assert.AreEqual("Game.A.B () (at Assets/Scripts/A.cs:3)\n",
                            Postprocess("  at Game.A.B () [0x00001] in /data/project/Assets\\Scripts\\A.cs:3 "));
        }

        [Test]
        public void RunsOfSystemFramesKeepTheirLastFrameWithoutLocation()
        {
            string trace = "  at System.Collections.Generic.List`1[T].get_Item (int) [0x00009] in <abc>:0 \n" +
                           "  at VexilEngine.Component.Helper () [0x00002] in /engine/Component.cs:5 \n" +
                           "  at Game.Enemy.Think () [0x00003] in /src/Enemy.cs:7 \n";
            Assert.AreEqual("VexilEngine.Component.Helper ()\nGame.Enemy.Think () (at /src/Enemy.cs:7)\n",
                            Postprocess(trace));
            // Without stripping, every frame is kept.
            StringAssert.StartsWith("System.Collections.Generic.List`1[T].get_Item (int)\n", Postprocess(trace, false));
        }

        [Test]
        public void ExceptionChainGivesTheInnermostMessageAndRethrowLines()
        {
            Exception caught = null;
            try
            {
                try
                {
                    throw new InvalidOperationException("inner problem");
                }
                catch (Exception e)
                {
                    throw new ArgumentException("outer problem", e);
                }
            }
            catch (Exception e)
            {
                caught = e;
            }
            string message, trace;
            StackTraceUtility.ExtractStringFromExceptionInternal(caught, out message, out trace);
            Assert.AreEqual("InvalidOperationException: inner problem", message);
            StringAssert.Contains("Rethrow as ArgumentException: outer problem", trace);
            StringAssert.StartsWith(message + "\n", StackTraceUtility.ExtractStringFromException(caught));
        }

        [Test]
        public void BlankMessageLeavesTheTypeName()
        {
            string message, trace;
            StackTraceUtility.ExtractStringFromExceptionInternal(new VexilException("   "), out message, out trace);
            Assert.AreEqual("VexilException", message);
        }

        [Test]
        public void NullOrNonExceptionIsRejected()
        {
            string message, trace;
            Assert.Throws<ArgumentException>(() => StackTraceUtility.ExtractStringFromExceptionInternal(null, out message, out trace));
            Assert.Throws<ArgumentException>(() => StackTraceUtility.ExtractStringFromExceptionInternal("text", out message, out trace));
        }
    }

    [TestFixture]
    public class EngineTypesTests
    {
        [Test]
        public void VexilExceptionCarriesItsErrorCode()
        {
            Assert.AreEqual(unchecked((int)0x80004003), new VexilException().HResult);
            Assert.AreEqual(unchecked((int)0x80004003), new VexilException("m", new Exception()).HResult);
            Assert.IsNotEmpty(new VexilException().Message);
        }

        [Test]
        public void DefaultValueAttributeEquality()
        {
            Assert.IsTrue(new DefaultValueAttribute(null).Equals(new DefaultValueAttribute(null)));
            Assert.IsTrue(new DefaultValueAttribute("3").Equals(new DefaultValueAttribute("3")));
            Assert.IsFalse(new DefaultValueAttribute("3").Equals(new DefaultValueAttribute(null)));
            Assert.IsFalse(new DefaultValueAttribute(null).Equals(new DefaultValueAttribute("3")));
            Assert.IsFalse(new DefaultValueAttribute("3").Equals("3"));
            Assert.AreEqual("3".GetHashCode(), new DefaultValueAttribute("3").GetHashCode());
            Assert.AreEqual("3", new DefaultValueAttribute("3").Value);
        }

        class Target
        {
            public string last;

            void NoArguments()
            {
                last = "none";
            }

            void OneArgument(int value)
            {
                last = "one:" + value;
            }

            static string Shout(string text)
            {
                return text.ToUpperInvariant();
            }
        }

        [Test]
        public void SetupCoroutineInvokesByNameWithOrWithoutTheArgument()
        {
            var target = new Target();
            SetupCoroutine.InvokeMember(target, "NoArguments", null);
            Assert.AreEqual("none", target.last);
            SetupCoroutine.InvokeMember(target, "OneArgument", 5);
            Assert.AreEqual("one:5", target.last);
            // No argument array at all: a method with a parameter does not match.
            Assert.Throws<MissingMethodException>(() => SetupCoroutine.InvokeMember(target, "OneArgument", null));
            Assert.AreEqual("HI", SetupCoroutine.InvokeStatic(typeof(Target), "Shout", "hi"));
        }

        [Test]
        public void VexilStringFormatsLikeTheClassLibrary()
        {
            Assert.AreEqual("a=1, b=x", VexilString.Format("a={0}, b={1}", 1, "x"));
        }
    }
}
