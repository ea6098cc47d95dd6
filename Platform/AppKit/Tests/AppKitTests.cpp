#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DeviceProfile.h"
#include "Platform/AppKit/DisplayLink.h"
#include "Platform/AppKit/InfoPlist.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/AppKit/SystemURL.h"
#include "Platform/Foundation/Foundation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
std::string MakeTempFolder()
{
    char pattern[] = "/tmp/vexil-appkit-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

void WriteFile(const std::string& path, const std::string& contents)
{
    std::ofstream file(path, std::ios::binary);
    file << contents;
}
} // namespace

TEST(RunLoop, WorkQueuedDuringATurnRunsInTheNextTurn)
{
    RunLoop loop;
    std::vector<std::string> order;
    loop.Perform([&] {
        order.push_back("a");
        loop.Perform([&] { order.push_back("c"); });
    });
    loop.Perform([&] { order.push_back("b"); });
    EXPECT_TRUE(loop.RunOnce(false));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(loop.RunOnce(false));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(loop.RunOnce(false));
}

TEST(RunLoop, StopInsideWorkKeepsTheRestForLater)
{
    RunLoop loop;
    int ran = 0;
    loop.Perform([&] { ++ran; loop.Stop(); });
    loop.Perform([&] { ++ran; });
    loop.Run();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(loop.IsStopRequested());
}

TEST(DisplayLink, VirtualClockAdvancesByExactlyOneFrameIntervalPerTick)
{
    RunLoop loop;
    std::vector<double> stamps;
    DisplayLink* link = nullptr;
    DisplayLink displayLink([&] {
        stamps.push_back(link->GetTimestamp());
        if (stamps.size() == 4)
            loop.Stop();
    });
    link = &displayLink;
    displayLink.SetClockMode(kDisplayLinkVirtualTime);
    displayLink.SetFrameInterval(2);
    displayLink.AddToRunLoop(loop);
    loop.Run();
    ASSERT_EQ(stamps.size(), 4u);
    for (size_t i = 0; i < stamps.size(); ++i)
        EXPECT_DOUBLE_EQ(stamps[i], double(i + 1) * 2.0 / 60.0);
    EXPECT_EQ(displayLink.GetTickCount(), 4u);
}

TEST(DisplayLink, FrameIntervalBelowOneIsOne)
{
    DisplayLink link(nullptr);
    link.SetFrameInterval(0);
    EXPECT_EQ(link.GetFrameInterval(), 1);
    link.SetFrameInterval(-5);
    EXPECT_EQ(link.GetFrameInterval(), 1);
}

TEST(DisplayLink, RealTimeTicksFollowTheMonotonicClockAndInvalidateStopsThem)
{
    RunLoop loop;
    std::vector<double> stamps;
    DisplayLink* link = nullptr;
    double started = DisplayLinkMonotonicSeconds();
    DisplayLink displayLink([&] {
        stamps.push_back(link->GetTimestamp());
        if (stamps.size() == 3)
            link->Invalidate();
    });
    link = &displayLink;
    displayLink.AddToRunLoop(loop);
    loop.Run(); // returns once the only link is gone and no work is left
    double elapsed = DisplayLinkMonotonicSeconds() - started;
    ASSERT_EQ(stamps.size(), 3u);
    EXPECT_FALSE(displayLink.IsValid());
    for (size_t i = 1; i < stamps.size(); ++i)
        EXPECT_GT(stamps[i], stamps[i - 1]);
    // Three ticks cannot come before three refreshes have passed.
    EXPECT_GE(elapsed, 3.0 / 60.0 - 0.002);
}

TEST(NotificationCenter, ObserversGetPostsInOrderFilteredByNameAndObject)
{
    NotificationCenter center;
    int sender = 0, other = 0;
    std::vector<std::string> calls;
    center.AddObserver(&calls, "ping", nullptr, [&](const Notification& n) { calls.push_back("any:" + n.name); });
    center.AddObserver(&sender, "ping", &sender, [&](const Notification&) { calls.push_back("sender"); });
    center.AddObserver(&other, "pong", nullptr, [&](const Notification&) { calls.push_back("pong"); });
    center.Post("ping", &other);
    center.Post("ping", &sender);
    EXPECT_EQ(calls, (std::vector<std::string>{"any:ping", "any:ping", "sender"}));
    EXPECT_EQ(center.GetObserverCount("ping"), 2u);
}

TEST(NotificationCenter, AnObserverRemovedDuringAPostIsNotCalled)
{
    NotificationCenter center;
    int first = 0, second = 0;
    int secondCalls = 0;
    center.AddObserver(&first, "n", nullptr, [&](const Notification&) { center.RemoveObserver(&second); });
    center.AddObserver(&second, "n", nullptr, [&](const Notification&) { ++secondCalls; });
    center.Post("n");
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(center.GetObserverCount("n"), 1u);
}

TEST(InfoPlist, ReadsXmlAndBinaryPropertyLists)
{
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict>"
        "<key>Vexil_LoadingActivityIndicatorStyle</key><integer>2</integer>"
        "<key>UIStatusBarHidden</key><true/>"
        "<key>CFBundleIdentifier</key><string>com.example.vexil</string>"
        "<key>UISupportedInterfaceOrientations</key><array><string>UIInterfaceOrientationPortrait</string>"
        "<integer>3</integer><string>UIInterfaceOrientationLandscapeLeft</string></array>"
        "</dict></plist>\n";
    InfoPlist info;
    ASSERT_EQ(info.LoadFromMemory(xml.data(), xml.size()), InfoPlist::kLoaded);
    EXPECT_EQ(info.GetInteger("Vexil_LoadingActivityIndicatorStyle", -1), 2);
    EXPECT_EQ(info.GetInteger("Missing", -1), -1);
    EXPECT_TRUE(info.GetBool("UIStatusBarHidden", false));
    EXPECT_EQ(info.GetString("CFBundleIdentifier"), "com.example.vexil");
    EXPECT_EQ(info.GetStringArray("UISupportedInterfaceOrientations"),
              (std::vector<std::string>{"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft"}));

    char* binary = nullptr;
    uint32_t length = 0;
    plist_to_bin(info.GetRoot(), &binary, &length);
    ASSERT_NE(binary, nullptr);
    InfoPlist fromBinary;
    EXPECT_EQ(fromBinary.LoadFromMemory(binary, length), InfoPlist::kLoaded);
    free(binary);
    EXPECT_EQ(fromBinary.GetInteger("Vexil_LoadingActivityIndicatorStyle", -1), 2);
}

TEST(InfoPlist, BadFilesLeaveDefaultsAndSayWhy)
{
    std::string folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    struct Case
    {
        const char* name;
        std::string contents;
        InfoPlist::LoadResult expected;
    } cases[] = {
        {"garbage", "\x01\x02 not a plist at all", InfoPlist::kCorrupt},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integ", InfoPlist::kCorrupt},
        {"array-root", "<plist version=\"1.0\"><array><string>x</string></array></plist>", InfoPlist::kCorrupt},
        {"bad-binary", std::string("bplist00\xff\xff\xff\xff", 12), InfoPlist::kCorrupt},
        {"empty", "", InfoPlist::kCorrupt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = folder + "/" + c.name + ".plist";
        WriteFile(path, c.contents);
        InfoPlist info;
        std::string error;
        EXPECT_EQ(info.Load(path, &error), c.expected);
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(info.IsEmpty());
        EXPECT_EQ(info.GetInteger("Vexil_LoadingActivityIndicatorStyle", -1), -1);
        unlink(path.c_str());
    }
    InfoPlist missing;
    EXPECT_EQ(missing.Load(folder + "/none.plist"), InfoPlist::kMissing);
    rmdir(folder.c_str());
}

TEST(DeviceProfile, NumericVersionComparison)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"4.10", "4.2", 1}, {"7.0.4", "7.0", 1}, {"6.1.3", "7.0", -1}, {"4.2", "4.2", 0},
        {"4.2", "4.2.0", 0}, {"10.0", "9.3", 1}, {"5", "5.0", 0},      {"", "4.2", -1},
        {"6.1.0-18-amd64", "6.1", 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CompareVersionNumeric(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareVersionNumeric(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(DeviceProfile, LanguagesFromTheLocaleEnvironment)
{
    EXPECT_EQ(LanguagesFromLocale(nullptr, nullptr, nullptr, "pt_PT.UTF-8"), (std::vector<std::string>{"pt-PT"}));
    EXPECT_EQ(LanguagesFromLocale("zh_CN:en", nullptr, nullptr, "de_DE.UTF-8"),
              (std::vector<std::string>{"zh-CN", "en", "de-DE"}));
    EXPECT_EQ(LanguagesFromLocale(nullptr, "fr_FR@euro", "it_IT", "de_DE"), (std::vector<std::string>{"fr-FR"}));
    EXPECT_EQ(LanguagesFromLocale(nullptr, nullptr, "C.UTF-8", nullptr), std::vector<std::string>{});
    EXPECT_EQ(LanguagesFromLocale("", "", "", "POSIX"), std::vector<std::string>{});
}

TEST(DeviceProfile, MachineProfileHasSystemModelAndMemory)
{
    DeviceProfile profile = ReadMachineDeviceProfile();
    EXPECT_EQ(profile.systemName, "Linux");
    EXPECT_FALSE(profile.systemVersion.empty());
    EXPECT_FALSE(profile.machineModel.empty());
    EXPECT_GT(GetMachinePhysicalMemoryBytes(), 0u);
}

TEST(DeviceProfile, VendorIdentifierIsKeptAcrossRunsAndACorruptFileIsReplaced)
{
    std::string home = MakeTempFolder();
    ASSERT_FALSE(home.empty());
    SetHomeFolder(home);
    ResetIdentifierForVendorCache();
    std::string first = GetIdentifierForVendor();
    EXPECT_TRUE(IsValidUUIDText(first)) << first;
    ResetIdentifierForVendorCache(); // a new run
    EXPECT_EQ(GetIdentifierForVendor(), first);

    WriteFile(GetLibraryFolder() + "/VendorIdentifier", "not-a-uuid");
    ResetIdentifierForVendorCache();
    std::string replaced = GetIdentifierForVendor();
    EXPECT_TRUE(IsValidUUIDText(replaced));
    EXPECT_NE(replaced, first);
    ResetIdentifierForVendorCache();
    EXPECT_EQ(GetIdentifierForVendor(), replaced);
    ResetIdentifierForVendorCache();
    std::string cmd = "rm -rf '" + home + "'";
    EXPECT_EQ(system(cmd.c_str()), 0);
}

// Only web addresses reach the system's handler, whatever the caller allows: no option, file or other scheme.
TEST(SystemURL, AnythingButAWebAddressIsRefusedBeforeAProcessStarts)
{
    for (const char* url : {"", "-h", "--help https://example.com", "file:///etc/passwd", "javascript:alert(1)",
                            "mailto:a@example.com", "httpx://example.com", "ftp://example.com"})
        EXPECT_FALSE(PlatformOpenURL(url)) << url;
}

namespace
{
// Suspends and continues itself before the run loop's first turn, then quits once it is active again.
class SuspendedAndContinuedAtOnce : public ApplicationDelegate
{
public:
    bool DidFinishLaunching(plist_t) override
    {
        raise(SIGTSTP);
        raise(SIGCONT);
        return true;
    }
    void DidEnterBackground() override { m_EnteredBackground = true; }
    void DidBecomeActive() override
    {
        if (m_EnteredBackground)
            Application::Shared().Terminate();
    }

private:
    bool m_EnteredBackground = false;
};
} // namespace

TEST(Application, AContinueThatCameBeforeTheSuspendWasHandledDoesNotStopTheProcess)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        SuspendedAndContinuedAtOnce delegate;
        Application::Shared().Main(&delegate);
        _exit(0);
    }
    int status = 0;
    pid_t waited = 0;
    for (int i = 0; i < 500 && waited == 0; ++i)
    {
        waited = waitpid(child, &status, WNOHANG | WUNTRACED);
        if (waited == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (waited == 0 || WIFSTOPPED(status))
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the application stopped (or hung) after a continue it had already received";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

namespace
{
// Suspends, continues and warns itself before the run loop's first turn, recording the order the delegate hears.
class SuspendContinueAndWarning : public ApplicationDelegate
{
public:
    std::string calls;
    bool DidFinishLaunching(plist_t) override
    {
        raise(SIGTSTP);
        raise(SIGCONT);
        raise(SIGUSR1);
        return true;
    }
    void WillResignActive() override { calls += "resign "; }
    void DidEnterBackground() override { calls += "background "; }
    void WillEnterForeground() override { calls += "foreground "; }
    void DidBecomeActive() override { calls += "active "; }
    void DidReceiveMemoryWarning() override
    {
        calls += "warning";
        Application::Shared().Terminate();
    }
};
} // namespace

TEST(Application, SignalsThatArriveTogetherAreHandledInTheirOrder)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        SuspendContinueAndWarning delegate;
        Application::Shared().Main(&delegate);
        _exit(delegate.calls == "active resign background foreground active warning" ? 0 : 3);
    }
    int status = 0;
    pid_t waited = 0;
    for (int i = 0; i < 500 && waited == 0; ++i)
    {
        waited = waitpid(child, &status, WNOHANG | WUNTRACED);
        if (waited == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (waited == 0 || WIFSTOPPED(status))
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the application stopped (or hung)";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "3: the delegate heard the signals out of order";
}
