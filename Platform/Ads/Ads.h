#pragma once

// Banner and interstitial advertisements on Linux: recorders. A banner view keeps its geometry and visibility; an
// interstitial records that it was presented. Neither fetches anything: tests play the advertising service's part
// by calling the delegates (loaded, failed, action finished).

#include <string>

struct AdPoint
{
    float x = 0, y = 0;
};

struct AdSize
{
    float width = 0, height = 0;
};

class ADBannerView
{
public:
    // adType 0 standard banner (320 x 50), 1 medium rectangle (300 x 250).
    explicit ADBannerView(int adType) : m_AdType(adType) {}
    int GetAdType() const { return m_AdType; }
    AdSize SizeThatFits(const AdSize&) const
    {
        return m_AdType == 1 ? AdSize{300, 250} : AdSize{320, 50};
    }
    void SetBoundsSize(const AdSize& size) { m_Size = size; }
    const AdSize& GetBoundsSize() const { return m_Size; }
    void SetCenter(const AdPoint& center) { m_Center = center; }
    const AdPoint& GetCenter() const { return m_Center; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool IsHidden() const { return m_Hidden; }

private:
    int m_AdType;
    AdSize m_Size;
    AdPoint m_Center;
    bool m_Hidden = false;
};

class ADInterstitialAd
{
public:
    ADInterstitialAd();
    void PresentFromViewController(const void* controller);
    int GetPresentCount() const { return m_Presented; }
    // Serial number of this advertisement (a reload makes a new one).
    int GetSerial() const { return m_Serial; }

private:
    int m_Presented = 0;
    int m_Serial;
};
