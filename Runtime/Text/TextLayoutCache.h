#pragma once

// The cache of generated text layouts.
// Destroys the layouts not asked for during more than 5 rendered frames.
void PurgeTextLayouts();
// Destroys every cached layout.
void ClearTextLayouts();
