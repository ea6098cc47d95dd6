using System.IO;
using NUnit.Framework;
using VexilEngine;

namespace GameEngineTests
{
    // The system singleton inside the engine: the device keychain through the platform binding, and the record files
    // in the application's persistent folder.
    [TestFixture]
    public class GlobalSystemEngineTests
    {
        string saveFolder;

        [SetUp]
        public void SetUp()
        {
            saveFolder = Application.persistentDataPath + "/Save";
            if (Directory.Exists(saveFolder))
                Directory.Delete(saveFolder, true);
            PlatformBinding.Instance.SetKeyChain(GlobalSystem.InstallIdKey, "");
        }

        [TearDown]
        public void TearDown()
        {
            if (Directory.Exists(saveFolder))
                Directory.Delete(saveFolder, true);
        }

        static GlobalSystem Start()
        {
            var system = new GlobalSystem();
            GameRoot.System = system;
            system.Init();
            return system;
        }

        [Test]
        public void TheInstallIdIsKeptInTheDeviceKeychain()
        {
            string first = Start().InstallId;
            Assert.AreEqual(36, first.Length);
            Assert.AreEqual(first, PlatformBinding.Instance.GetKeyChain(GlobalSystem.InstallIdKey));
            Assert.AreEqual(first, Start().InstallId);
        }

        [Test]
        public void FirstStartWritesTheDefaultRecords()
        {
            GlobalSystem system = Start();
            system.UserStorage.SetUser(12, 12);
            system.LoadSystemStorage();
            system.LoadUserStorage();
            Assert.IsTrue(File.Exists(saveFolder + "/system.xml"));
            Assert.IsTrue(File.Exists(saveFolder + "/userdat_12.xml"));

            GlobalSystem next = Start();
            next.UserStorage.SetUser(12, 12);
            next.LoadSystemStorage();
            next.LoadUserStorage();
            Assert.AreEqual(0.5f, next.SystemStorage.Record.MusicVolume);
            Assert.AreEqual(2, next.SystemStorage.Record.PushBits);
            Assert.AreEqual(new[] { 0, 1, 2, 3, 4, 5 }, next.UserStorage.Record.HubList1);

            next.LoginUserId = 12;
            next.ApplyTutorialStorage();
            next.SetTutorialStage(3, true);
            GlobalSystem third = Start();
            third.UserStorage.SetUser(12, 12);
            third.LoginUserId = 12;
            third.LoadUserStorage();
            third.ApplyTutorialStorage();
            Assert.AreEqual(3, third.GetTutorialStage());
        }
    }
}
