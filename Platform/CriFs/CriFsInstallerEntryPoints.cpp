// The installer's entry points for managed code ([DllImport("__Internal")]): a handle per copy, released by Destroy.

#include "Platform/CriFs/CriFsInstaller.h"

#include <algorithm>
#include <cstring>
#include <string>

extern "C" {

void* CriFsInstaller_Start(const char* url, const char* localPath, const char* temporaryCacheFolder)
{
    if (url == nullptr || localPath == nullptr)
        return nullptr;
    return new CriFsInstaller(url, localPath, temporaryCacheFolder != nullptr ? temporaryCacheFolder : "");
}

float CriFsInstaller_GetProgress(void* installer)
{
    return installer != nullptr ? static_cast<CriFsInstaller*>(installer)->GetProgress() : -1.0f;
}

int CriFsInstaller_IsDone(void* installer)
{
    return installer == nullptr || static_cast<CriFsInstaller*>(installer)->IsDone() ? 1 : 0;
}

// Copies the error text (empty when none) into the buffer, cut to fit; returns its full length.
int CriFsInstaller_GetError(void* installer, char* buffer, int size)
{
    std::string error = installer != nullptr ? static_cast<CriFsInstaller*>(installer)->GetError() : "no installer";
    if (buffer != nullptr && size > 0)
    {
        size_t n = std::min(error.size(), size_t(size - 1));
        memcpy(buffer, error.data(), n);
        buffer[n] = '\0';
    }
    return int(error.size());
}

void CriFsInstaller_Stop(void* installer)
{
    if (installer != nullptr)
        static_cast<CriFsInstaller*>(installer)->Stop();
}

void CriFsInstaller_Destroy(void* installer)
{
    delete static_cast<CriFsInstaller*>(installer);
}
}
