using System;
using System.Runtime.InteropServices;
using NUnit.Framework;
using VexilEngine;

namespace GameEngineTests
{
    // What reaches the measurement SDK's native entry points (the player reports the device's platform).
    [TestFixture]
    public class GlobalAdMeasureEngineTests
    {
        [DllImport("__Internal")]
        static extern string VexilMeasurementTakeLog();

        static string[] Calls()
        {
            return VexilMeasurementTakeLog().Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries);
        }

        [SetUp]
        public void SetUp() { Calls(); }

        [Test]
        public void InitConfiguresThenTracksWithTheIosIdentifier()
        {
            Assert.AreEqual(RuntimePlatform.IPhonePlayer, Application.platform);
            new GlobalAdMeasure().Init();
            Assert.AreEqual(new[] { "_setConfig(live|1)", "_track(" + GlobalAdMeasure.IosId + "|vexil://measurement)" },
                            Calls());
        }

        [Test]
        public void ReportsSendTheActionsEvent()
        {
            var measure = new GlobalAdMeasure();
            measure.Report(GlobalAdMeasure.Action.TutorialDone, "");
            measure.Report(GlobalAdMeasure.Action.TutorialDone, "1234");
            measure.Report(GlobalAdMeasure.Action.FirstDevice);
            measure.Report((GlobalAdMeasure.Action)7);
            string id = GlobalAdMeasure.IosId;
            Assert.AreEqual(new[]
            {
                "_eventWithMemberId(" + id + "|tutorial_cleared|)",
                "_eventWithMemberId(" + id + "|tutorial_cleared|1234)",
                "_event(" + id + "|first_start)",
            }, Calls(), "an empty member still sends the member form; an unknown action sends nothing");
            measure.ReportFirstLaunch();
            Assert.AreEqual(1, measure.FirstLaunchReports);
            Assert.AreEqual(1, Calls().Length);
        }
    }
}
