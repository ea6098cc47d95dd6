#pragma once

struct DeviceSkinJobList;

// Frees the device's skin-job list (null is ignored) and clears the pointer; no job may be queued.
void DestroyDeviceSkinJobList(DeviceSkinJobList*& list);
