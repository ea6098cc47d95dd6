#pragma once
// The managed classes and methods the engine needs again and again, looked up once after every assembly load.

#include "Runtime/Mono/ScriptingMethod.h"

class ScriptingTypeRegistry;
class ScriptingMethodRegistry;
class IScriptingTypeProvider;

// 127 slots in a fixed order; a slot is null when its lookup failed. Slots marked unset are never filled.
struct CommonScriptingClasses
{
    ScriptingClassPtr monoBehaviour;          // 1
    ScriptingClassPtr component;              // 2
    ScriptingClassPtr scriptableObject;       // 3
    ScriptingClassPtr vector2;                // 4
    ScriptingClassPtr vector3;                // 5
    ScriptingClassPtr vector4;                // 6
    ScriptingClassPtr rect;                   // 7
    ScriptingClassPtr rectOffset;             // 8
    ScriptingClassPtr quaternion;             // 9
    ScriptingClassPtr matrix4x4;              // 10
    ScriptingClassPtr bounds;                 // 11
    ScriptingClassPtr resolution;             // 12
    ScriptingClassPtr particle;               // 13
    ScriptingClassPtr color;                  // 14
    ScriptingClassPtr color32;                // 15
    ScriptingClassPtr raycastHit;             // 16
    ScriptingClassPtr raycastHit2D;           // 17
    ScriptingClassPtr animationState;         // 18
    ScriptingClassPtr collider;               // 19
    ScriptingClassPtr camera;                 // 20
    ScriptingClassPtr renderTexture;          // 21
    ScriptingClassPtr layerMask;              // 22
    ScriptingClassPtr serializeField;         // 23
    ScriptingClassPtr systemEnum;             // 24
    ScriptingClassPtr iEnumerator;            // 25
    ScriptingClassPtr systemObject;           // 26
    ScriptingClassPtr intPtr;                 // 27
    ScriptingClassPtr uInt16;                 // 28
    ScriptingClassPtr uInt32;                 // 29
    ScriptingClassPtr int16;                  // 30
    ScriptingClassPtr multicastDelegate;      // 31
    ScriptingClassPtr byteClass;              // 32
    ScriptingClassPtr int32;                  // 33
    ScriptingClassPtr stringClass;            // 34
    ScriptingClassPtr single;                 // 35
    ScriptingClassPtr doubleClass;            // 36
    ScriptingClassPtr waitForSeconds;         // 37
    ScriptingClassPtr waitForFixedUpdate;     // 38
    ScriptingClassPtr waitForEndOfFrame;      // 39
    ScriptingClassPtr characterInfo;          // 40
    ScriptingMethodPtr fontInvokeFontTextureRebuildCallback; // 41
    ScriptingClassPtr assetBundleCreateRequest; // 42
    ScriptingClassPtr www;                    // 43
    void* unset44;                            // 44
    ScriptingClassPtr mesh;                   // 45
    ScriptingClassPtr coroutine;              // 46
    ScriptingClassPtr collision;              // 47
    ScriptingClassPtr contactPoint;           // 48
    ScriptingClassPtr controllerColliderHit;  // 49
    ScriptingClassPtr collision2D;            // 50
    ScriptingClassPtr contactPoint2D;         // 51
    ScriptingClassPtr event;                  // 52
    ScriptingClassPtr engineObject;           // 53
    ScriptingClassPtr hideInInspector;        // 54
    ScriptingClassPtr serializePrivateVariables; // 55
    ScriptingClassPtr rpc;                    // 56
    ScriptingClassPtr hostData;               // 57
    ScriptingClassPtr bitStream;              // 58
    ScriptingClassPtr networkPlayer;          // 59
    ScriptingClassPtr networkViewID;          // 60
    ScriptingClassPtr networkMessageInfo;     // 61
    ScriptingClassPtr guiStyle;               // 62
    ScriptingClassPtr animationCurve;         // 63
    ScriptingClassPtr keyframe;               // 64
    ScriptingClassPtr boneWeight;             // 65
    ScriptingMethodPtr setupCoroutineInvokeMember; // 66
    ScriptingMethodPtr setupCoroutineInvokeStatic; // 67
    ScriptingMethodPtr checkIsEditorScript;   // 68
    ScriptingMethodPtr extractStackTrace;     // 69
    ScriptingMethodPtr extractStringFromExceptionInternal; // 70
    ScriptingMethodPtr postprocessStacktrace; // 71
    ScriptingMethodPtr iEnumeratorMoveNext;   // 72
    ScriptingMethodPtr callLogCallback;       // 73
    ScriptingMethodPtr iEnumeratorCurrent;    // 74
    ScriptingMethodPtr iDisposableDispose;    // 75
    ScriptingMethodPtr getRequiredComponents; // 76
    ScriptingMethodPtr beginGUI;              // 77
    ScriptingMethodPtr endGUI;                // 78
    ScriptingMethodPtr callWindowDelegate;    // 79
    ScriptingClassPtr terrain;                // 80
    ScriptingClassPtr detailPrototype;        // 81
    ScriptingClassPtr treePrototype;          // 82
    ScriptingClassPtr treeInstance;           // 83
    ScriptingClassPtr splatPrototype;         // 84
    ScriptingClassPtr animationEvent;         // 85
    ScriptingClassPtr assetBundleRequest;     // 86
    ScriptingClassPtr asyncOperation;         // 87
    ScriptingClassPtr cacheIndex;             // 88
    ScriptingClassPtr cachedFile;             // 89
    ScriptingClassPtr event2;                 // 90
    ScriptingClassPtr imageEffectOpaque;      // 91
    void* unset92;                            // 92
    void* unset93;                            // 93
    void* unset94;                            // 94
    ScriptingClassPtr imageEffectTransformsToLDR; // 95
    ScriptingMethodPtr makeMasterEventCurrent; // 96
    ScriptingMethodPtr doSendMouseEvents;     // 97
    ScriptingMethodPtr setProjectFolder;      // 98
    ScriptingClassPtr gradient;               // 99
    ScriptingClassPtr gradientColorKey;       // 100
    ScriptingClassPtr gradientAlphaKey;       // 101
    void* unset102;                           // 102
    void* unset103;                           // 103
    void* unset104;                           // 104
    void* unset105;                           // 105
    void* unset106;                           // 106
    ScriptingClassPtr proceduralPropertyDescription; // 107
    ScriptingClassPtr animatorStateInfo;      // 108
    ScriptingClassPtr animatorTransitionInfo; // 109
    ScriptingClassPtr animationInfo;          // 110
    ScriptingClassPtr singleArray;            // 111
    ScriptingClassPtr skeletonBone;           // 112
    ScriptingClassPtr humanBone;              // 113
    ScriptingClassPtr gameCenterPlatform;     // 114
    ScriptingClassPtr gcScoreData;            // 115
    ScriptingClassPtr gcAchievementData;      // 116
    ScriptingClassPtr gcAchievementDescriptionData; // 117
    ScriptingClassPtr gcUserProfileData;      // 118
    ScriptingClassPtr webCamDevice;           // 119
    ScriptingClassPtr display;                // 120
    ScriptingMethodPtr recreateDisplayList;   // 121
    ScriptingMethodPtr fireDisplaysUpdated;   // 122
    ScriptingClassPtr adBannerView;           // 123
    ScriptingClassPtr adInterstitialAd;       // 124
    ScriptingMethodPtr fireBannerWasClicked;  // 125
    ScriptingMethodPtr fireBannerWasLoaded;   // 126
    ScriptingMethodPtr fireInterstitialWasLoaded; // 127

    CommonScriptingClasses() { Clear(); }
    // Performs every lookup; required slots that stay null log one error each.
    // classFinder finds a class in the core library and then in every loaded assembly; engineImage is the engine
    // module's image (the attribute classes are looked up there).
    void Fill(ScriptingTypeRegistry& types, ScriptingMethodRegistry& methods, IScriptingTypeProvider& classFinder,
              ScriptingImagePtr engineImage);
    void Clear();
};
static_assert(sizeof(CommonScriptingClasses) == 127 * sizeof(void*), "one pointer per slot");
