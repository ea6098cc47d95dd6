#pragma once

// The animation module's classes, in registration order: Animation, AnimationClip, Motion.
void RegisterAnimationClasses();
// Adds the module to the engine's runtime-module list.
void RegisterAnimationModule();
// The legacy module's start-up and clean-up: the clip-changed hook, the update lists and the network provider.
void InitializeLegacyAnimation();
void CleanupLegacyAnimation();
