#include "Platform/Ads/Ads.h"

#include "Runtime/Utilities/LogAssert.h"

namespace
{
int s_NextSerial = 1;
}

ADInterstitialAd::ADInterstitialAd() : m_Serial(s_NextSerial++)
{
    LogPrintf("Ads: interstitial %d created\n", m_Serial);
}

void ADInterstitialAd::PresentFromViewController(const void*)
{
    ++m_Presented;
    LogPrintf("Ads: interstitial %d presented\n", m_Serial);
}
