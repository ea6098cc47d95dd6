#pragma once

class JobScheduler;

// Starts the shader-description language at graphics start-up.
void InitializeShaderLanguage(JobScheduler* scheduler);
// Creates the default error shader on first use.
void CreateDefaultShader();
// Releases the shader system at shutdown.
void CleanupShaders();
// Empties the shader language's pass cache.
void ClearPassCache();
bool IsShaderLanguageInitialized();
