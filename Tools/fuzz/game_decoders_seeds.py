"""Writes the first corpus of the game decoders' fuzz target into the folder given: one small valid input per
decoder (a MessagePack answer with a header, an XML answer, a save record's XML document and Protocol Buffers
messages of the three record types)."""
import os
import sys

def main(folder):
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "seed-msgpack": b"\x00" + b"\x81\xa4head\x82\xa1d\x01\xa1e\x01",
        "seed-xml": b"\x01" + b'<?xml version="1.0"?><ResponseRoot><hasResponse>true</hasResponse></ResponseRoot>',
        "seed-store-xml": b"\x02\xef\xbb\xbf" + b'<?xml version="1.0" encoding="utf-8"?>\n<FigureSectionB>\n'
                          b"  <Value1>5</Value1>\n  <Value2>abc</Value2>\n</FigureSectionB>" + b"\x00" * 40,
        "seed-store-pb-b": b"\x03" + b"\x08\x05\x12\x03abc\x18\x07",
        "seed-store-pb-book": b"\x04" + b"\x0a\x0b\x0a\x01n\x12\x06\x0a\x01b\x15\x00\x00\x80\x3f",
        "seed-store-pb-a": b"\x05" + b"\x08\x01\x10\x02\x2d\x00\x00\x00\x40",
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
