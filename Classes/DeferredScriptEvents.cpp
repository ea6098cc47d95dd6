#include "Classes/DeferredScriptEvents.h"

#include <cstdlib>
#include <openssl/evp.h>

namespace
{
struct EventBinding
{
    const char* className;
    const char* methodName;
};

const EventBinding kBindings[kDeferredScriptEventCount] = {
    {"VexilEngine.Display", "FireDisplaysUpdated"},
    {"VexilEngine.ADBannerView", "FireBannerWasClicked"},
    {"VexilEngine.ADBannerView", "FireBannerWasLoaded"},
    {"VexilEngine.ADInterstitialAd", "FireInterstitialWasLoaded"},
};

uint8_t s_Flags[kDeferredScriptEventCount] = {0, 0, 0, 0};
DeferredScriptEventInvoker s_Invoker = nullptr;
std::string s_CopyBuffer;

bool IsValidEvent(DeferredScriptEvent event)
{
    return event >= 1 && event <= kDeferredScriptEventCount;
}
} // namespace

void RaiseDisplaysUpdated()
{
    s_Flags[kDeferredDisplaysUpdated - 1] = 1;
}

void RaiseBannerClicked()
{
    s_Flags[kDeferredBannerClicked - 1] = 1;
}

void RaiseBannerLoaded()
{
    s_Flags[kDeferredBannerLoaded - 1] = 1;
}

void RaiseInterstitialLoaded()
{
    s_Flags[kDeferredInterstitialLoaded - 1] = 1;
}

bool IsDeferredScriptEventRaised(DeferredScriptEvent event)
{
    return IsValidEvent(event) && s_Flags[event - 1] != 0;
}

const char* DeferredScriptEventClass(DeferredScriptEvent event)
{
    return IsValidEvent(event) ? kBindings[event - 1].className : "";
}

const char* DeferredScriptEventMethod(DeferredScriptEvent event)
{
    return IsValidEvent(event) ? kBindings[event - 1].methodName : "";
}

void SetDeferredScriptEventInvoker(DeferredScriptEventInvoker invoker)
{
    s_Invoker = invoker;
}

void DispatchDeferredScriptEvents()
{
    for (int i = 0; i < kDeferredScriptEventCount; ++i)
    {
        if (!s_Flags[i])
            continue;
        if (s_Invoker)
            s_Invoker(kBindings[i].className, kBindings[i].methodName);
        s_Flags[i] = 0;
    }
}

std::string GetSystemCopyBuffer()
{
    return s_CopyBuffer;
}

void SetSystemCopyBuffer(const std::string& text)
{
    s_CopyBuffer = text;
}

bool ComputeMD5(const void* data, size_t length, uint8_t output[kMD5DigestLength])
{
    unsigned int size = 0;
    if (EVP_Digest(data, length, output, &size, EVP_md5(), nullptr) != 1 || size != kMD5DigestLength)
        return false;
    return true;
}

std::string BytesToHexLower(const uint8_t* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i)
    {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

void StopOnUnhandledException()
{
    abort();
}
