#pragma once

#include <cstdint>

// Flag word carried by every transfer object.
enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    // References are stored as (file ID, path ID) and converted through the persistent manager.
    kReadWriteFromSerializedFile = 1 << 0,
    // With kDontIndexField on a field: the type-tree builder gives the field index -1.
    kHandleNoIndexFields = 1 << 5,
    // Set on every read from a serialized file.
    kSerializedFileRead = 1 << 8,
    // The owner link of components is skipped (object copying and instantiation).
    kSkipOwnerLink = 1 << 14,
    // The object is being read for a loading thread.
    kThreadedLoad = 1 << 23,
    // The file is a built-in resource file.
    kBuiltinResourceFile = 1 << 24,
};

// Meta flags, one word per field.
enum TransferMetaFlags : uint32_t
{
    kNoTransferFlags = 0,
    kHideInEditorMask = 1 << 0,
    // A UInt8 field that animation treats as a bool.
    kTreatIntegerValueAsBoolean = 1 << 8,
    kNotEditableMask = 1 << 4,
    kStrongPPtrMask = 1 << 6,
    kDebugPropertyMask = 1 << 11,
    kDontIndexField = 1 << 12,
    kAlignBytesFlag = 1 << 14,
    kAnyChildUsesAlignBytesFlag = 1 << 15,
    kTransferVector2AsVector3 = 1 << 21,
    // A field that clips never animate (left out of the animatable field tables).
    kDontAnimateFlag = 1 << 23,
};

// Hide-flag bits of the object flag word that built-in resource objects get.
enum { kBuiltinResourceHideFlagMask = 0x78000 };
