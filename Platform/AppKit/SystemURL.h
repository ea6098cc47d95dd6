#pragma once

// Opening a URL with the system's handler.

#include <string>

// Hands the URL to the system's handler program ("xdg-open"), started directly with the URL as its one argument: no
// shell reads it. The handler is reaped off the calling thread. Callers decide which URLs may leave the process
// (the engine opens only http and https; anything else is refused here too); false when the URL is refused or the
// handler cannot be started.
bool PlatformOpenURL(const std::string& url);
