#include "Platform/OfferWall/OfferWallSDK.h"

#include "Runtime/Utilities/LogAssert.h"

OfferWallSDK& OfferWallSDK::Shared()
{
    static OfferWallSDK* sdk = new OfferWallSDK();
    return *sdk;
}

void OfferWallSDK::SetDelegate(OfferWallManagerDelegate* delegate)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delegate = delegate;
}

OfferWallManagerDelegate* OfferWallSDK::GetDelegate()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Delegate;
}

void OfferWallSDK::Record(const std::string& call)
{
    // The log shows the call's name only: its arguments carry the user's identifier and action ids.
    LogPrintf("OfferWall SDK: %s\n", call.substr(0, call.find('(')).c_str());
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back(call);
}

std::vector<std::string> OfferWallSDK::GetCalls()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

void OfferWallSDK::PresentScreen(const OfferWallScreen& screen)
{
    LogPrintf("OfferWall SDK: present %s\n", screen.kind.c_str());
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Screens.push_back(screen);
}

std::vector<OfferWallScreen> OfferWallSDK::GetPresentedScreens()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Screens;
}

void OfferWallSDK::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Answers = Answers();
    m_Calls.clear();
    m_Screens.clear();
}

OfferWallHostState& GetOfferWallHostState()
{
    static OfferWallHostState state;
    return state;
}
