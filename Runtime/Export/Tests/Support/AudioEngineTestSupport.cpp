// Internal calls of the audio engine tests (namespace VexilExportTests, class AudioNative): a started audio manager
// on the silent output whose mixed blocks are kept, mixing on request, and a capture of logged messages.

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/ScriptingBinding.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::mutex s_Lock;
std::vector<float> s_Mixed;
int s_Channels = 2;
std::vector<std::string> s_Log;

void Tap(const float* frames, int count, int channels, void*)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Channels = channels;
    s_Mixed.insert(s_Mixed.end(), frames, frames + count * channels);
}

double NoClock()
{
    return 0;
}

void StartAudio()
{
    RegisterAudioModule();
    if (GetAudioManagerPtr() != nullptr)
        return;
    setenv("VEXIL_AUDIO_OUTPUT", "null", 1);
    AudioManager::SetClockSource(&NoClock);
    AudioManager* manager = CreateObjectFromCode<AudioManager>(kMemAudio);
    SetManagerSlot(kAudioManager, manager);
    manager->Awake(kDefaultAwakeFromLoad);
    if (manager->GetSystem() != nullptr)
        manager->GetSystem()->setOutputTap(&Tap, nullptr);
}

void UpdateAudio()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->Update();
}

void MixBlocks(int count)
{
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        s_Mixed.clear();
    }
    if (AudioManager* manager = GetAudioManagerPtr())
        if (manager->GetSystem() != nullptr)
            manager->GetSystem()->mixBlocks(count);
}

float MixedSample(int frame, int channel)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    const size_t index = (size_t)frame * (size_t)s_Channels + (size_t)channel;
    return index < s_Mixed.size() ? s_Mixed[index] : -100.0f;
}

void Capture(const std::string& message, const std::string&, LogType)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    s_Log.push_back(message);
}

void CaptureLog(ScriptingBool on)
{
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        s_Log.clear();
    }
    SetLogMessageHook(on ? &Capture : nullptr, true);
}

int LoggedCount(ScriptingStringPtr part)
{
    const std::string text = ScriptingStringToString(part);
    std::lock_guard<std::mutex> lock(s_Lock);
    int count = 0;
    for (const std::string& message : s_Log)
        if (message.find(text) != std::string::npos)
            ++count;
    return count;
}

} // namespace

void RegisterAudioEngineTestCalls()
{
    ScriptingAddInternalCall("VexilExportTests.AudioNative::StartAudio", (const void*)&StartAudio);
    ScriptingAddInternalCall("VexilExportTests.AudioNative::UpdateAudio", (const void*)&UpdateAudio);
    ScriptingAddInternalCall("VexilExportTests.AudioNative::MixBlocks", (const void*)&MixBlocks);
    ScriptingAddInternalCall("VexilExportTests.AudioNative::MixedSample", (const void*)&MixedSample);
    ScriptingAddInternalCall("VexilExportTests.AudioNative::CaptureLog", (const void*)&CaptureLog);
    ScriptingAddInternalCall("VexilExportTests.AudioNative::LoggedCount", (const void*)&LoggedCount);
}
