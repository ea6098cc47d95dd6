// A stored Font read from untrusted bytes (the glyph cache texture given by the target), awakened (its embedded
// face loaded from the stored font data) and asked for one glyph.

#include <cstdint>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/CacheReaders.h"
#include "Runtime/Serialize/SerializeByteArray.h"
#include "Runtime/Serialize/SerializeTransfer.h"
#include "Runtime/Text/Font.h"
#include "Tools/fuzz/FuzzTextureSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool initialized = (InitializeTextureFuzzing(), true);
    (void)initialized;
    if (size < 2)
        return 0;
    const uint16_t code = uint16_t(data[0] | data[1] << 8);
    Font* font = CreateObjectFromCode<Font>(kMemFont);
    Texture2D* texture = CreateObjectFromCode<Texture2D>(kMemTexture);
    SerializeByteArray bytes(data + 2, data + size);
    MemoryCacheReader reader(bytes);
    StreamReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(reader, 0, bytes.size());
    font->TransferRead(transfer);
    font->SetTexture(PPtr<Texture>(texture));
    font->Awake(kDefaultAwakeFromLoad);
    font->RequestCharactersInTexture(&code, 1, 0, 0);
    Rectf vert, uv;
    bool flipped = false;
    font->FindCharacterRects(code, 0, 0, vert, uv, flipped);
    font->CharacterAdvance(code, 0, 0);
    DeleteObjectNow(font);
    DeleteObjectNow(texture);
    return 0;
}
