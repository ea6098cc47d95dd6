#pragma once

class JobScheduler;

// Starts the shader-description language at graphics start-up.
void InitializeShaderLanguage(JobScheduler* scheduler);
// Creates the default error shader on first use.
void CreateDefaultShader();
// Releases the shader system at shutdown: the installed module shutdown when the shader asset is in use (it
// releases the shader objects' hold on the default runtime shader first), else the language alone.
void CleanupShaders();
// Installed by the shader asset when its classes are registered; null removes it.
void SetShaderModuleShutdownHook(void (*shutdown)());
// Destroys the default runtime shader and stops the shader language.
void StopShaderLanguage();
// Empties the shader language's pass cache.
void ClearPassCache();
bool IsShaderLanguageInitialized();
