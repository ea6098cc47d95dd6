#pragma once

// The hardware statistics report: once per installation, when the player settings allow it and the process is
// interactive, a short description of the device is posted as a form body. It is sent only to an address given in
// the settings (the Info.plist key "Vexil_HardwareStatsURL", an http or https address); without one nothing is
// sent and the once-per-installation marker is left alone.

#include <cstdint>
#include <string>

class WWW;

// Everything the report says, gathered from the device, the graphics device and the settings.
struct HardwareStatsInputs
{
    std::string operatingSystem;
    std::string cpuName;
    std::string gfxRenderer;
    std::string gfxVendor;
    std::string gfxVersion; // as the driver reports it; the driver text is removed when building the report
    std::string gfxDriver;
    int cpuCount = 0;
    int ramMB = 0;
    float vramMB = 0.0f;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    uint32_t flags = 0;
    std::string appId;
    std::string deviceId;
    std::string model;
    const char* advertisingId = nullptr; // null: the "&adid=" field is left out
    bool advertisingTracking = false;
    std::string buildVersion; // "0.0.0" when there are no build settings
};

// The report's flag word: bits 6 and 7 with the build bits (low byte), bit 11, bit 24 for depth textures and bit 25
// for shadow comparison samplers.
uint32_t HardwareStatsFlags(uint8_t buildBits, bool depthTextures, bool shadowSamplers);
// The version text with the separator before the driver text and the driver text removed, when the driver text is
// found at position 2 or later; otherwise unchanged.
std::string CleanGfxVersionText(const std::string& version, const std::string& driver);
// 32 lower-case hex digits: MD5 of salt + device id + OS text + processor name + renderer + vendor + clean version.
std::string HardwareStatsHash(const HardwareStatsInputs& inputs);
// The form body, fields in the report's order.
std::string BuildHardwareStatsReport(const HardwareStatsInputs& inputs);
// Space to "+"; control bytes, bytes above 126 and @&;:<>=?"'/\!#%+ to "%" and two lower-case hex digits.
std::string UrlEscapeForStats(const std::string& text);

// The statistics address; empty (the default) sends nothing. Only http and https addresses are accepted; false for
// anything else (the address is then cleared).
bool SetHardwareStatsEndpoint(const std::string& url);
const std::string& GetHardwareStatsEndpoint();

// What ReportHardwareStats asks of the engine; the engine start installs the real answers.
struct HardwareStatsEnvironment
{
    bool (*isStatisticsEnabled)() = nullptr; // the player settings' "enableHWStatistics"
    void (*collect)(HardwareStatsInputs& inputs) = nullptr;
    WWW* (*post)(const std::string& url, const std::string& body) = nullptr;
};
void SetHardwareStatsEnvironment(const HardwareStatsEnvironment& environment);

// Called once during graphics initialisation. Sends nothing unless: the process is interactive (no "-batchmode" or
// "-automated"), statistics are enabled, "StatsDone" reads false, and an address is set. Writes "StatsDone" before
// sending; stores the download in the slot.
void ReportHardwareStats(WWW** slot);
// Releases the download and clears the slot; called when the player quits.
void ReleaseHardwareStatsRequest(WWW** slot);

// Fills the inputs that the device and settings know (operating system, processor, memory, identifiers, model,
// build, application id, screen size).
void CollectDeviceHardwareStats(HardwareStatsInputs& inputs);
