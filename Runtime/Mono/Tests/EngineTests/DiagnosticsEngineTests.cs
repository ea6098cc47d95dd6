using System;
using NUnit.Framework;
using VexilEngine;

namespace VexilMonoEngineTests
{
    // Stack traces inside the engine's runtime, where the assemblies' symbols are loaded with them.
    [TestFixture]
    public class StackTraceEngineTests
    {
        [Test]
        public void FormattedTraceNamesTheCallerWithFileAndLine()
        {
            string first = StackTraceUtility.ExtractStackTrace().Split('\n')[0];
            StringAssert.StartsWith("VexilMonoEngineTests.StackTraceEngineTests:FormattedTraceNamesTheCallerWithFileAndLine() (at ", first);
            StringAssert.EndsWith("Tests/EngineTests/DiagnosticsEngineTests.cs:14)", first);
        }

        static void Fail()
        {
            throw new InvalidOperationException("from the engine tests");
        }

        [Test]
        public void ExceptionTraceIsPostprocessedWithTheLocation()
        {
            try
            {
                Fail();
            }
            catch (Exception e)
            {
                string message, trace;
                StackTraceUtility.ExtractStringFromExceptionInternal(e, out message, out trace);
                string processed = StackTraceUtility.PostprocessStacktrace(trace, true);
                Assert.AreEqual("InvalidOperationException: from the engine tests", message);
                StringAssert.StartsWith("VexilMonoEngineTests.StackTraceEngineTests.Fail () (at ", processed);
                StringAssert.Contains("DiagnosticsEngineTests.cs:21)\n", processed);
            }
        }
    }
}
