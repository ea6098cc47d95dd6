// Native bodies of VexilEngine.WWW, VexilEngine.Caching, VexilEngine.VexilLogWriter and VexilEngine.AsyncOperation.

#include "Runtime/Download/DownloadCache.h"
#include "Runtime/Download/WWW.h"
#include "Runtime/Misc/WWWCached.h"
#include "Runtime/Export/ExportUtility.h"
#include "Runtime/Export/WWWHeaders.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreation.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* kDisposedMessage = "WWW class has already been disposed.";
const char* kCachedDataMessage = "WWWCached data can only be accessed using the assetBundle property!";

WWW* GetWWW(ScriptingObjectPtr self)
{
    return self ? static_cast<WWW*>(GetScriptingHandleWrapperPtr(self)) : nullptr;
}

WWW* GetWWWOrRaise(ScriptingObjectPtr self)
{
    WWW* www = GetWWW(self);
    if (www == nullptr)
        RaiseNullReferenceException("%s", kDisposedMessage);
    return www;
}
} // namespace

WWWHeaders HeadersFromPairs(const std::vector<std::string>& pairs)
{
    WWWHeaders headers;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        headers[pairs[i]] = pairs[i + 1];
    return headers;
}

static void WWW_CUSTOM_InitWWW(ScriptingObjectPtr self, ScriptingStringPtr url, ScriptingArrayPtr postData,
                               ScriptingArrayPtr headerPairs)
{
    std::vector<std::string> pairs;
    if (headerPairs != nullptr)
    {
        const size_t count = GetScriptingArrayLength(headerPairs);
        pairs.reserve(count);
        for (size_t i = 0; i < count; ++i)
            pairs.push_back(ScriptingArgumentToUtf8(GetScriptingArrayElement<ScriptingStringPtr>(headerPairs, i)));
    }
    const WWWHeaders headers = HeadersFromPairs(pairs);
    const uint8_t* bytes = nullptr;
    int length = -1;
    if (postData != nullptr)
    {
        bytes = static_cast<const uint8_t*>(GetScriptingArrayElementAddress(postData, 0, 1));
        length = (int)GetScriptingArrayLength(postData);
    }
    WWW* www = CreateWWW(ScriptingArgumentToUtf8(url).c_str(), bytes, length, headers, false, 0, 0);
    SetScriptingHandleWrapperPtr(self, www);
}

static void WWW_CUSTOM__ctor(ScriptingObjectPtr self, ScriptingStringPtr url, int version, uint32_t crc)
{
    WWW* www = VEXIL_NEW(WWWCached, WWW::kMemoryLabel)(ScriptingArgumentToUtf8(url).c_str(), version, crc);
    SetScriptingHandleWrapperPtr(self, www);
}

static void WWW_CUSTOM_DestroyWWW(ScriptingObjectPtr self, ScriptingBool cancel)
{
    WWW* www = GetWWW(self);
    if (www == nullptr)
        return;
    SetScriptingHandleWrapperPtr(self, nullptr);
    if (cancel)
        www->Cancel();
    www->Release();
}

static ScriptingBool WWW_Get_Custom_PropIsDone(ScriptingObjectPtr self)
{
    WWW* www = GetWWWOrRaise(self);
    return www != nullptr && www->IsDone();
}

static float WWW_Get_Custom_PropProgress(ScriptingObjectPtr self)
{
    WWW* www = GetWWWOrRaise(self);
    return www ? www->GetProgress() : 0.0f;
}

static float WWW_Get_Custom_PropUploadProgress(ScriptingObjectPtr self)
{
    WWW* www = GetWWWOrRaise(self);
    return www ? www->GetUploadProgress() : 0.0f;
}

static ScriptingStringPtr WWW_Get_Custom_PropError(ScriptingObjectPtr self)
{
    WWW* www = GetWWWOrRaise(self);
    if (www == nullptr)
        return nullptr;
    const char* error = www->GetError();
    return error ? ScriptingStringFromCString(error) : nullptr;
}

static ScriptingStringPtr WWW_Get_Custom_PropResponseHeadersString(ScriptingObjectPtr self)
{
    WWW* www = GetWWWOrRaise(self);
    return www ? ScriptingStringFromString(www->GetResponseHeaders()) : nullptr;
}

static ScriptingArrayPtr WWW_Get_Custom_PropBytes(ScriptingObjectPtr self)
{
    WWW* www = GetWWWOrRaise(self);
    if (www == nullptr)
        return nullptr;
    if (www->GetType() == kWWWTypeCached)
    {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    if (!www->HasValidCrossDomainPolicy())
    {
        RaiseSecurityException("No valid crossdomain policy available to allow access");
        return nullptr;
    }
    if (!www->IsDone())
        return CreateScriptingByteArray(nullptr, 0);
    const uint8_t* data = www->GetData();
    return CreateScriptingByteArray(data, data ? www->GetSize() : 0);
}

static ScriptingObjectPtr WWW_Get_Custom_PropAssetBundle(ScriptingObjectPtr self)
{
    WWW* www = GetWWWOrRaise(self);
    if (www == nullptr || !www->IsDone())
        return nullptr;
    AssetBundle* bundle = GetAssetBundleFromWWW(*www);
    return bundle ? GetScriptingWrapper(bundle) : nullptr;
}

static ScriptingBool Caching_CUSTOM_CleanCache()
{
    return CleanCache();
}

static ScriptingBool Caching_CUSTOM_IsVersionCached(ScriptingStringPtr url, int version)
{
    return IsVersionCached(ScriptingArgumentToUtf8(url), version);
}

static void VexilLogWriter_CUSTOM_WriteStringToVexilLog(ScriptingStringPtr text)
{
    if (text == nullptr)
        return;
    LogPrintf("%s", ScriptingStringToString(text).c_str());
}

static void AsyncOperation_CUSTOM_InternalDestroy(ScriptingObjectPtr self)
{
    AsyncOperation* operation = self ? static_cast<AsyncOperation*>(GetScriptingHandleWrapperPtr(self)) : nullptr;
    if (operation == nullptr)
        return;
    SetScriptingHandleWrapperPtr(self, nullptr);
    operation->Release();
}

static ScriptingBool AsyncOperation_Get_Custom_PropIsDone(ScriptingObjectPtr self)
{
    AsyncOperation* operation = AsyncOperationOrRaise(self);
    return operation != nullptr && operation->IsDone();
}

static float AsyncOperation_Get_Custom_PropProgress(ScriptingObjectPtr self)
{
    AsyncOperation* operation = AsyncOperationOrRaise(self);
    return operation ? operation->GetProgress() : 0.0f;
}

static int AsyncOperation_Get_Custom_PropPriority(ScriptingObjectPtr self)
{
    AsyncOperation* operation = AsyncOperationOrRaise(self);
    return operation ? operation->GetPriority() : 0;
}

static void AsyncOperation_Set_Custom_PropPriority(ScriptingObjectPtr self, int priority)
{
    if (AsyncOperation* operation = AsyncOperationOrRaise(self))
        operation->SetPriority(priority < 0 ? 0 : priority);
}

static ScriptingBool AsyncOperation_Get_Custom_PropAllowSceneActivation(ScriptingObjectPtr self)
{
    AsyncOperation* operation = AsyncOperationOrRaise(self);
    return operation != nullptr && operation->GetAllowSceneActivation();
}

static void AsyncOperation_Set_Custom_PropAllowSceneActivation(ScriptingObjectPtr self, ScriptingBool allow)
{
    if (AsyncOperation* operation = AsyncOperationOrRaise(self))
        operation->SetAllowSceneActivation(allow != 0);
}

// ---- registration ----
void Register_VexilEngine_WWW_InitWWW()
{
    ScriptingAddInternalCall("VexilEngine.WWW::InitWWW", (const void*)&WWW_CUSTOM_InitWWW);
}

void Register_VexilEngine_WWW_ctor()
{
    ScriptingAddInternalCall("VexilEngine.WWW::.ctor", (const void*)&WWW_CUSTOM__ctor);
}

void Register_VexilEngine_WWW_DestroyWWW()
{
    ScriptingAddInternalCall("VexilEngine.WWW::DestroyWWW", (const void*)&WWW_CUSTOM_DestroyWWW);
}

void Register_VexilEngine_WWW_get_isDone()
{
    ScriptingAddInternalCall("VexilEngine.WWW::get_isDone", (const void*)&WWW_Get_Custom_PropIsDone);
}

void Register_VexilEngine_WWW_get_progress()
{
    ScriptingAddInternalCall("VexilEngine.WWW::get_progress", (const void*)&WWW_Get_Custom_PropProgress);
}

void Register_VexilEngine_WWW_get_uploadProgress()
{
    ScriptingAddInternalCall("VexilEngine.WWW::get_uploadProgress", (const void*)&WWW_Get_Custom_PropUploadProgress);
}

void Register_VexilEngine_WWW_get_error()
{
    ScriptingAddInternalCall("VexilEngine.WWW::get_error", (const void*)&WWW_Get_Custom_PropError);
}

void Register_VexilEngine_WWW_get_responseHeadersString()
{
    ScriptingAddInternalCall("VexilEngine.WWW::get_responseHeadersString", (const void*)&WWW_Get_Custom_PropResponseHeadersString);
}

void Register_VexilEngine_WWW_get_bytes()
{
    ScriptingAddInternalCall("VexilEngine.WWW::get_bytes", (const void*)&WWW_Get_Custom_PropBytes);
}

void Register_VexilEngine_WWW_get_assetBundle()
{
    ScriptingAddInternalCall("VexilEngine.WWW::get_assetBundle", (const void*)&WWW_Get_Custom_PropAssetBundle);
}

void Register_VexilEngine_Caching_CleanCache()
{
    ScriptingAddInternalCall("VexilEngine.Caching::CleanCache", (const void*)&Caching_CUSTOM_CleanCache);
}

void Register_VexilEngine_Caching_IsVersionCached()
{
    ScriptingAddInternalCall("VexilEngine.Caching::IsVersionCached", (const void*)&Caching_CUSTOM_IsVersionCached);
}

void Register_VexilEngine_VexilLogWriter_WriteStringToVexilLog()
{
    ScriptingAddInternalCall("VexilEngine.VexilLogWriter::WriteStringToVexilLog", (const void*)&VexilLogWriter_CUSTOM_WriteStringToVexilLog);
}

void Register_VexilEngine_AsyncOperation_InternalDestroy()
{
    ScriptingAddInternalCall("VexilEngine.AsyncOperation::InternalDestroy", (const void*)&AsyncOperation_CUSTOM_InternalDestroy);
}

void Register_VexilEngine_AsyncOperation_get_isDone()
{
    ScriptingAddInternalCall("VexilEngine.AsyncOperation::get_isDone", (const void*)&AsyncOperation_Get_Custom_PropIsDone);
}

void Register_VexilEngine_AsyncOperation_get_progress()
{
    ScriptingAddInternalCall("VexilEngine.AsyncOperation::get_progress", (const void*)&AsyncOperation_Get_Custom_PropProgress);
}

void Register_VexilEngine_AsyncOperation_get_priority()
{
    ScriptingAddInternalCall("VexilEngine.AsyncOperation::get_priority", (const void*)&AsyncOperation_Get_Custom_PropPriority);
}

void Register_VexilEngine_AsyncOperation_set_priority()
{
    ScriptingAddInternalCall("VexilEngine.AsyncOperation::set_priority", (const void*)&AsyncOperation_Set_Custom_PropPriority);
}

void Register_VexilEngine_AsyncOperation_get_allowSceneActivation()
{
    ScriptingAddInternalCall("VexilEngine.AsyncOperation::get_allowSceneActivation", (const void*)&AsyncOperation_Get_Custom_PropAllowSceneActivation);
}

void Register_VexilEngine_AsyncOperation_set_allowSceneActivation()
{
    ScriptingAddInternalCall("VexilEngine.AsyncOperation::set_allowSceneActivation", (const void*)&AsyncOperation_Set_Custom_PropAllowSceneActivation);
}
