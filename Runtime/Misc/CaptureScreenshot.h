#pragma once

#include <string>

// Remembers a screenshot request: the file goes into the Documents folder; super size is clamped to 0..16. A new
// request replaces a pending one. A name that would leave the Documents folder is refused.
bool RequestScreenshot(const std::string& fileName, int superSize);
bool IsScreenshotPending();
const std::string& GetPendingScreenshotPath();
int GetPendingScreenshotSuperSize();
// Captures the pending request (after the frame was rendered) and hands the image to the writer thread.
void CaptureScreenshotNow();
// Joins the writer thread.
void WaitForScreenshotWriter();
