#include "Runtime/Utilities/FrameRate.h"

int ClampTargetFrameRate(int rate)
{
    if (rate <= 0)
        return 30;
    return rate > 60 ? 60 : rate;
}

int FrameIntervalForFrameRate(int rate)
{
    if (rate < 1)
        return 1;
    int interval = 60 / rate;
    return interval < 1 ? 1 : interval;
}
