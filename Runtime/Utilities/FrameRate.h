#pragma once

// Frame rates on a 60 Hz display.

// A target frame rate as the display runs it: 30 when none is set (0 or less), at most 60.
int ClampTargetFrameRate(int rate);
// The display's frame interval for a target frame rate: the integer part of 60 / rate, at least 1 (1 for a rate
// below 1).
int FrameIntervalForFrameRate(int rate);
