#pragma once
// The script side of legacy animation: event records freed by the main thread, and the binding of curves to the
// fields of script behaviours.

// Event records whose managed owners were finalized off the main thread are freed here (on the main thread only).
void DrainAnimationEventReleaseQueue();

// Lets curves of clips address float and bool fields of script behaviours (class 114).
void InstallAnimationScriptFieldBinding();
