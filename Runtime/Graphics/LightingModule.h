#pragma once

// Installs what the render settings need of lights and textures: the light manager's life, the built-in textures,
// the global light textures, the colour space and the refresh of every light. The built-in "Soft.psd" lookup comes
// from the program (null: none).
void InstallLightingHooks(int (*builtinSpotCookie)());
// Sets "_LightTextureB0" to the built-in attenuation texture and "_HaloFalloff" to the halo texture (instance ID),
// or the built-in halo falloff when it is 0.
void ApplyGlobalLightTextures(int haloTextureID);
