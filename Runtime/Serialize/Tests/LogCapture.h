#pragma once

#include "Runtime/Utilities/Tests/CapturedLog.h"

// The serialization tests' log capture: reports are collected and printed text is silenced while it lives.
struct LogCapture : CapturedLog
{
    LogCapture() : CapturedLog(kPrintedSilenced) {}
};
