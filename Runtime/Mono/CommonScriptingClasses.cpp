#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoHeaders.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRegistry.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>
#include <string>

namespace
{
    enum LookupForm
    {
        kRequiredEngineClass,
        kOptionalEngineClass,
        kCoreClass,
        kRequiredMethod,
        kOptionalMethod,
        kAttributeClass,
        kGameCenterClass,
        kRuntimeEnum,
        kRuntimeSingleArray,
    };

    struct ClassSlot
    {
        ScriptingClassPtr CommonScriptingClasses::*slot;
        LookupForm form;
        const char* ns;
        const char* name;
    };

    struct MethodSlot
    {
        ScriptingMethodPtr CommonScriptingClasses::*slot;
        LookupForm form;
        const char* ns;
        const char* className;
        const char* methodName;
    };

    const ClassSlot kClassSlots[] = {
        {&CommonScriptingClasses::monoBehaviour, kRequiredEngineClass, "VexilEngine", "MonoBehaviour"},
        {&CommonScriptingClasses::component, kRequiredEngineClass, "VexilEngine", "Component"},
        {&CommonScriptingClasses::scriptableObject, kRequiredEngineClass, "VexilEngine", "ScriptableObject"},
        {&CommonScriptingClasses::vector2, kRequiredEngineClass, "VexilEngine", "Vector2"},
        {&CommonScriptingClasses::vector3, kRequiredEngineClass, "VexilEngine", "Vector3"},
        {&CommonScriptingClasses::vector4, kRequiredEngineClass, "VexilEngine", "Vector4"},
        {&CommonScriptingClasses::rect, kRequiredEngineClass, "VexilEngine", "Rect"},
        {&CommonScriptingClasses::rectOffset, kRequiredEngineClass, "VexilEngine", "RectOffset"},
        {&CommonScriptingClasses::quaternion, kRequiredEngineClass, "VexilEngine", "Quaternion"},
        {&CommonScriptingClasses::matrix4x4, kRequiredEngineClass, "VexilEngine", "Matrix4x4"},
        {&CommonScriptingClasses::bounds, kRequiredEngineClass, "VexilEngine", "Bounds"},
        {&CommonScriptingClasses::resolution, kRequiredEngineClass, "VexilEngine", "Resolution"},
        {&CommonScriptingClasses::particle, kRequiredEngineClass, "VexilEngine", "Particle"},
        {&CommonScriptingClasses::color, kRequiredEngineClass, "VexilEngine", "Color"},
        {&CommonScriptingClasses::color32, kRequiredEngineClass, "VexilEngine", "Color32"},
        {&CommonScriptingClasses::raycastHit, kOptionalEngineClass, "VexilEngine", "RaycastHit"},
        {&CommonScriptingClasses::raycastHit2D, kOptionalEngineClass, "VexilEngine", "RaycastHit2D"},
        {&CommonScriptingClasses::animationState, kOptionalEngineClass, "VexilEngine", "AnimationState"},
        {&CommonScriptingClasses::collider, kOptionalEngineClass, "VexilEngine", "Collider"},
        {&CommonScriptingClasses::camera, kRequiredEngineClass, "VexilEngine", "Camera"},
        {&CommonScriptingClasses::renderTexture, kRequiredEngineClass, "VexilEngine", "RenderTexture"},
        {&CommonScriptingClasses::layerMask, kRequiredEngineClass, "VexilEngine", "LayerMask"},
        {&CommonScriptingClasses::serializeField, kRequiredEngineClass, "VexilEngine", "SerializeField"},
        {&CommonScriptingClasses::systemEnum, kRuntimeEnum, "", ""},
        {&CommonScriptingClasses::iEnumerator, kCoreClass, "System.Collections", "IEnumerator"},
        {&CommonScriptingClasses::systemObject, kCoreClass, "System", "Object"},
        {&CommonScriptingClasses::intPtr, kCoreClass, "System", "IntPtr"},
        {&CommonScriptingClasses::uInt16, kCoreClass, "System", "UInt16"},
        {&CommonScriptingClasses::uInt32, kCoreClass, "System", "UInt32"},
        {&CommonScriptingClasses::int16, kCoreClass, "System", "Int16"},
        {&CommonScriptingClasses::multicastDelegate, kCoreClass, "System", "MulticastDelegate"},
        {&CommonScriptingClasses::byteClass, kCoreClass, "System", "Byte"},
        {&CommonScriptingClasses::int32, kCoreClass, "System", "Int32"},
        {&CommonScriptingClasses::stringClass, kCoreClass, "System", "String"},
        {&CommonScriptingClasses::single, kCoreClass, "System", "Single"},
        {&CommonScriptingClasses::doubleClass, kCoreClass, "System", "Double"},
        {&CommonScriptingClasses::waitForSeconds, kRequiredEngineClass, "VexilEngine", "WaitForSeconds"},
        {&CommonScriptingClasses::waitForFixedUpdate, kRequiredEngineClass, "VexilEngine", "WaitForFixedUpdate"},
        {&CommonScriptingClasses::waitForEndOfFrame, kRequiredEngineClass, "VexilEngine", "WaitForEndOfFrame"},
        {&CommonScriptingClasses::characterInfo, kRequiredEngineClass, "VexilEngine", "CharacterInfo"},
        {&CommonScriptingClasses::assetBundleCreateRequest, kRequiredEngineClass, "VexilEngine", "AssetBundleCreateRequest"},
        {&CommonScriptingClasses::www, kOptionalEngineClass, "VexilEngine", "WWW"},
        {&CommonScriptingClasses::mesh, kOptionalEngineClass, "VexilEngine", "Mesh"},
        {&CommonScriptingClasses::coroutine, kRequiredEngineClass, "VexilEngine", "Coroutine"},
        {&CommonScriptingClasses::collision, kOptionalEngineClass, "VexilEngine", "Collision"},
        {&CommonScriptingClasses::contactPoint, kOptionalEngineClass, "VexilEngine", "ContactPoint"},
        {&CommonScriptingClasses::controllerColliderHit, kOptionalEngineClass, "VexilEngine", "ControllerColliderHit"},
        {&CommonScriptingClasses::collision2D, kOptionalEngineClass, "VexilEngine", "Collision2D"},
        {&CommonScriptingClasses::contactPoint2D, kOptionalEngineClass, "VexilEngine", "ContactPoint2D"},
        {&CommonScriptingClasses::event, kRequiredEngineClass, "VexilEngine", "Event"},
        {&CommonScriptingClasses::engineObject, kRequiredEngineClass, "VexilEngine", "Object"},
        {&CommonScriptingClasses::hideInInspector, kAttributeClass, "VexilEngine", "HideInInspector"},
        {&CommonScriptingClasses::serializePrivateVariables, kAttributeClass, "VexilEngine", "SerializePrivateVariables"},
        {&CommonScriptingClasses::rpc, kOptionalEngineClass, "VexilEngine", "RPC"},
        {&CommonScriptingClasses::hostData, kOptionalEngineClass, "VexilEngine", "HostData"},
        {&CommonScriptingClasses::bitStream, kOptionalEngineClass, "VexilEngine", "BitStream"},
        {&CommonScriptingClasses::networkPlayer, kOptionalEngineClass, "VexilEngine", "NetworkPlayer"},
        {&CommonScriptingClasses::networkViewID, kOptionalEngineClass, "VexilEngine", "NetworkViewID"},
        {&CommonScriptingClasses::networkMessageInfo, kOptionalEngineClass, "VexilEngine", "NetworkMessageInfo"},
        {&CommonScriptingClasses::guiStyle, kRequiredEngineClass, "VexilEngine", "GUIStyle"},
        {&CommonScriptingClasses::animationCurve, kRequiredEngineClass, "VexilEngine", "AnimationCurve"},
        {&CommonScriptingClasses::keyframe, kRequiredEngineClass, "VexilEngine", "Keyframe"},
        {&CommonScriptingClasses::boneWeight, kRequiredEngineClass, "VexilEngine", "BoneWeight"},
        {&CommonScriptingClasses::terrain, kOptionalEngineClass, "VexilEngine", "Terrain"},
        {&CommonScriptingClasses::detailPrototype, kOptionalEngineClass, "VexilEngine", "DetailPrototype"},
        {&CommonScriptingClasses::treePrototype, kOptionalEngineClass, "VexilEngine", "TreePrototype"},
        {&CommonScriptingClasses::treeInstance, kOptionalEngineClass, "VexilEngine", "TreeInstance"},
        {&CommonScriptingClasses::splatPrototype, kOptionalEngineClass, "VexilEngine", "SplatPrototype"},
        {&CommonScriptingClasses::animationEvent, kRequiredEngineClass, "VexilEngine", "AnimationEvent"},
        {&CommonScriptingClasses::assetBundleRequest, kRequiredEngineClass, "VexilEngine", "AssetBundleRequest"},
        {&CommonScriptingClasses::asyncOperation, kRequiredEngineClass, "VexilEngine", "AsyncOperation"},
        {&CommonScriptingClasses::cacheIndex, kRequiredEngineClass, "VexilEngine", "CacheIndex"},
        {&CommonScriptingClasses::cachedFile, kOptionalEngineClass, "VexilEngine", "CachedFile"},
        {&CommonScriptingClasses::event2, kRequiredEngineClass, "VexilEngine", "Event"},
        {&CommonScriptingClasses::imageEffectOpaque, kOptionalEngineClass, "VexilEngine", "ImageEffectOpaque"},
        {&CommonScriptingClasses::imageEffectTransformsToLDR, kOptionalEngineClass, "VexilEngine", "ImageEffectTransformsToLDR"},
        {&CommonScriptingClasses::gradient, kRequiredEngineClass, "VexilEngine", "Gradient"},
        {&CommonScriptingClasses::gradientColorKey, kRequiredEngineClass, "VexilEngine", "GradientColorKey"},
        {&CommonScriptingClasses::gradientAlphaKey, kRequiredEngineClass, "VexilEngine", "GradientAlphaKey"},
        {&CommonScriptingClasses::proceduralPropertyDescription, kOptionalEngineClass, "VexilEngine", "ProceduralPropertyDescription"},
        {&CommonScriptingClasses::animatorStateInfo, kRequiredEngineClass, "VexilEngine", "AnimatorStateInfo"},
        {&CommonScriptingClasses::animatorTransitionInfo, kRequiredEngineClass, "VexilEngine", "AnimatorTransitionInfo"},
        {&CommonScriptingClasses::animationInfo, kRequiredEngineClass, "VexilEngine", "AnimationInfo"},
        {&CommonScriptingClasses::singleArray, kRuntimeSingleArray, "", ""},
        {&CommonScriptingClasses::skeletonBone, kRequiredEngineClass, "VexilEngine", "SkeletonBone"},
        {&CommonScriptingClasses::humanBone, kRequiredEngineClass, "VexilEngine", "HumanBone"},
        {&CommonScriptingClasses::gameCenterPlatform, kGameCenterClass, "VexilEngine.SocialPlatforms.GameCenter", "GameCenterPlatform"},
        {&CommonScriptingClasses::gcScoreData, kGameCenterClass, "VexilEngine.SocialPlatforms.GameCenter", "GcScoreData"},
        {&CommonScriptingClasses::gcAchievementData, kGameCenterClass, "VexilEngine.SocialPlatforms.GameCenter", "GcAchievementData"},
        {&CommonScriptingClasses::gcAchievementDescriptionData, kGameCenterClass, "VexilEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData"},
        {&CommonScriptingClasses::gcUserProfileData, kGameCenterClass, "VexilEngine.SocialPlatforms.GameCenter", "GcUserProfileData"},
        {&CommonScriptingClasses::webCamDevice, kOptionalEngineClass, "VexilEngine", "WebCamDevice"},
        {&CommonScriptingClasses::display, kRequiredEngineClass, "VexilEngine", "Display"},
        {&CommonScriptingClasses::adBannerView, kOptionalEngineClass, "VexilEngine", "ADBannerView"},
        {&CommonScriptingClasses::adInterstitialAd, kOptionalEngineClass, "VexilEngine", "ADInterstitialAd"},
    };

    const MethodSlot kMethodSlots[] = {
        {&CommonScriptingClasses::fontInvokeFontTextureRebuildCallback, kRequiredMethod, "VexilEngine", "Font", "InvokeFontTextureRebuildCallback_Internal"},
        {&CommonScriptingClasses::setupCoroutineInvokeMember, kRequiredMethod, "VexilEngine", "SetupCoroutine", "InvokeMember"},
        {&CommonScriptingClasses::setupCoroutineInvokeStatic, kRequiredMethod, "VexilEngine", "SetupCoroutine", "InvokeStatic"},
        {&CommonScriptingClasses::checkIsEditorScript, kRequiredMethod, "VexilEngine", "AttributeHelperEngine", "CheckIsEditorScript"},
        {&CommonScriptingClasses::extractStackTrace, kRequiredMethod, "VexilEngine", "StackTraceUtility", "ExtractStackTrace"},
        {&CommonScriptingClasses::extractStringFromExceptionInternal, kRequiredMethod, "VexilEngine", "StackTraceUtility", "ExtractStringFromExceptionInternal"},
        {&CommonScriptingClasses::postprocessStacktrace, kRequiredMethod, "VexilEngine", "StackTraceUtility", "PostprocessStacktrace"},
        {&CommonScriptingClasses::iEnumeratorMoveNext, kRequiredMethod, "System.Collections", "IEnumerator", "MoveNext"},
        {&CommonScriptingClasses::callLogCallback, kRequiredMethod, "VexilEngine", "Application", "CallLogCallback"},
        {&CommonScriptingClasses::iEnumeratorCurrent, kOptionalMethod, "System.Collections", "IEnumerator", "get_Current"},
        {&CommonScriptingClasses::iDisposableDispose, kOptionalMethod, "System", "IDisposable", "Dispose"},
        {&CommonScriptingClasses::getRequiredComponents, kRequiredMethod, "VexilEngine", "AttributeHelperEngine", "GetRequiredComponents"},
        {&CommonScriptingClasses::beginGUI, kRequiredMethod, "VexilEngine", "GUIUtility", "BeginGUI"},
        {&CommonScriptingClasses::endGUI, kRequiredMethod, "VexilEngine", "GUIUtility", "EndGUI"},
        {&CommonScriptingClasses::callWindowDelegate, kRequiredMethod, "VexilEngine", "GUI", "CallWindowDelegate"},
        {&CommonScriptingClasses::makeMasterEventCurrent, kRequiredMethod, "VexilEngine", "Event", "Internal_MakeMasterEventCurrent"},
        {&CommonScriptingClasses::doSendMouseEvents, kRequiredMethod, "VexilEngine", "SendMouseEvents", "DoSendMouseEvents"},
        {&CommonScriptingClasses::setProjectFolder, kRequiredMethod, "VexilEngine", "StackTraceUtility", "SetProjectFolder"},
        {&CommonScriptingClasses::recreateDisplayList, kRequiredMethod, "VexilEngine", "Display", "RecreateDisplayList"},
        {&CommonScriptingClasses::fireDisplaysUpdated, kRequiredMethod, "VexilEngine", "Display", "FireDisplaysUpdated"},
        {&CommonScriptingClasses::fireBannerWasClicked, kOptionalMethod, "VexilEngine", "ADBannerView", "FireBannerWasClicked"},
        {&CommonScriptingClasses::fireBannerWasLoaded, kOptionalMethod, "VexilEngine", "ADBannerView", "FireBannerWasLoaded"},
        {&CommonScriptingClasses::fireInterstitialWasLoaded, kOptionalMethod, "VexilEngine", "ADInterstitialAd", "FireInterstitialWasLoaded"},
    };
}

void CommonScriptingClasses::Clear()
{
    memset(static_cast<void*>(this), 0, sizeof(*this));
}

void CommonScriptingClasses::Fill(ScriptingTypeRegistry& types, ScriptingMethodRegistry& methods,
                                  IScriptingTypeProvider& classFinder, ScriptingImagePtr engineImage)
{
    for (const ClassSlot& entry : kClassSlots)
    {
        ScriptingClassPtr klass = nullptr;
        switch (entry.form)
        {
            case kRequiredEngineClass:
            case kOptionalEngineClass:
            case kCoreClass:
                klass = types.GetType(entry.ns, entry.name);
                if (klass == nullptr && entry.form == kRequiredEngineClass)
                    ErrorString(("Unable to find type " + std::string(entry.ns) + "." + entry.name).c_str());
                break;
            case kAttributeClass:
                klass = FindEngineClassInImage(engineImage, entry.name, false);
                break;
            case kGameCenterClass:
                klass = classFinder.FindClass(entry.ns, entry.name);
                break;
            case kRuntimeEnum:
                klass = mono_get_enum_class();
                break;
            case kRuntimeSingleArray:
                break;
            default:
                break;
        }
        this->*entry.slot = klass;
    }
    // The array class needs the element class found above.
    singleArray = single ? mono_array_class_get(single, 1) : nullptr;

    for (const MethodSlot& entry : kMethodSlots)
    {
        ScriptingMethodPtr method = methods.GetMethod(entry.ns, entry.className, entry.methodName, kMethodLookupAny);
        if (method == nullptr && entry.form == kRequiredMethod)
            ErrorString(("Unable to find method " + std::string(entry.methodName) + " in " + entry.className).c_str());
        this->*entry.slot = method;
    }
}
