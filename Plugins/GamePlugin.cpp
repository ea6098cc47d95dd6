#include "Plugins/GamePlugin.h"

#include "Classes/DeferredScriptEvents.h"
#include "Classes/PluginMessageQueue.h"
#include "Platform/AppKit/DeviceProfile.h"
#include "Platform/AppKit/InfoPlist.h"
#include "Platform/Foundation/Foundation.h"
#include "Plugins/BatteryNotify.h"
#include "Plugins/KeychainAccess.h"
#include "Runtime/Utilities/UTF8.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <string>

namespace
{
std::unique_ptr<BravixBatteryNotify> gBatteryNotifier;

// Bytes of the text in Shift JIS (the Windows code page, in which ASCII keeps its one-byte form), or 0 when the
// text is not valid UTF-8 or holds a character Shift JIS lacks.
int32_t ShiftJISByteCount(const char* text)
{
    size_t length = strlen(text);
    if (!IsValidUTF8(text, length))
        return 0;
    iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == (iconv_t)-1)
        return 0;
    int64_t total = 0;
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    char buffer[256];
    bool ok = true;
    while (inLeft > 0)
    {
        char* out = buffer;
        size_t outLeft = sizeof(buffer);
        size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        total += int64_t(sizeof(buffer) - outLeft);
        if (result == size_t(-1) && errno != E2BIG)
        {
            ok = false;
            break;
        }
        if (result != size_t(-1) && result > 0)
        {
            // Irreversible conversions (a character replaced by another) do not count as representable.
            ok = false;
            break;
        }
    }
    iconv_close(converter);
    if (!ok || total > INT32_MAX)
        return 0;
    return int32_t(total);
}
} // namespace

char* CopyNativeText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = strlen(text);
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy)
        memcpy(copy, text, length + 1);
    return copy;
}

BravixBatteryNotify* GetBatteryNotifier()
{
    return gBatteryNotifier.get();
}

extern "C" {

void KrelInitialize_()
{
    const InfoPlist& info = GetMainBundleInfo();
    PlatformSystemLog("Initialized version:%s build:%s", info.GetString("CFBundleShortVersionString").c_str(),
                      info.GetString("CFBundleVersion").c_str());
}

void StartTitle_()
{
    // The previous notifier is stopped before the new one starts: each battery change is reported once.
    gBatteryNotifier.reset();
    gBatteryNotifier.reset(new BravixBatteryNotify());
}

void NotifyToCAR_(const char*, const char*)
{
}

int32_t GetByteCount_(const char* text)
{
    return text ? ShiftJISByteCount(text) : 0;
}

void CopyClipboard_(const char* text)
{
    SetSystemCopyBuffer(text ? text : "");
}

void GetClipboard_()
{
    // An empty pasteboard holds no string: nothing is sent and the caller's callback stays pending.
    const std::string text = GetSystemCopyBuffer();
    if (text.empty())
        return;
    QueueScriptMessage("World2D", "GetClipboard", text.c_str());
}

char* GetDeviceID_()
{
    const std::string identifier = GetIdentifierForVendor();
    return identifier.empty() ? nullptr : CopyNativeText(identifier.c_str());
}

char* GetKeyChain_(const char* key)
{
    std::string text;
    if (key == nullptr || !BravixKeychainAccess::StandardKeychainAccess().StringForKey(key, &text))
        return nullptr;
    return CopyNativeText(text.c_str());
}

void SetKeyChain_(const char* key, const char* value)
{
    if (key == nullptr)
        return;
    BravixKeychainAccess::StandardKeychainAccess().SetString(value, key);
}

} // extern "C"
