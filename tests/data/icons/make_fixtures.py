#!/usr/bin/env python3
"""Writes the small icon fixtures the tests and the icon fuzzer start from.

two_sizes.ico  16 x 16 at 24 bits (red) and 32 x 32 at 4 bits (blue, top-left corner masked).
tiny.exe       a 32-bit PE file whose only resources are one icon group and its 32 x 32 32-bit
               icon (green, top-left pixel fully transparent).
The icon group's resource lies at 0x200 + 160 + 4264; the tests patch offsets of this layout.
"""
import struct
from pathlib import Path


def dib(width, height, bpp, pixel_rows, palette=b"", mask_rows=None):
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bpp, 0, 0, 0, 0,
                         len(palette) // 4, 0)
    stride = ((width * bpp + 31) // 32) * 4
    colour = b"".join(row.ljust(stride, b"\0") for row in reversed(pixel_rows))
    mstride = ((width + 31) // 32) * 4
    mask_rows = mask_rows or [b""] * height
    mask = b"".join(row.ljust(mstride, b"\0") for row in reversed(mask_rows))
    return header + palette + colour + mask


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for w, h, bpp, data in images:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, bpp, len(data), offset)
        offset += len(data)
        body += data
    return out + body


def two_sizes_ico():
    red = dib(16, 16, 24, [b"\x00\x00\xff" * 16] * 16)
    palette = struct.pack("<4B", 0, 0, 0, 0) + struct.pack("<4B", 255, 0, 0, 0) + b"\0" * 56
    rows = [bytes([0x11] * 16)] * 32
    mask = [b"\x80"] + [b""] * 31  # top-left pixel transparent
    blue = dib(32, 32, 4, rows, palette, mask)
    return ico([(16, 16, 24, red), (32, 32, 4, blue)])


def tiny_exe():
    rows = [b"\x00\xc0\x00\xff" * 32 for _ in range(32)]
    rows[0] = b"\x00\x00\x00\x00" + rows[0][4:]
    icon = dib(32, 32, 32, rows)
    group = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", 32, 32, 0, 0, 1, 32, len(icon), 1)

    rva = 0x1000
    def directory(entries):  # entries: (id, target)
        return struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(entries)) + b"".join(
            struct.pack("<II", i, t) for i, t in entries)
    sub = 0x80000000
    # Fixed layout: root 0, icon names 32, group names 56, icon langs 80, group langs 104,
    # data entries 128 and 144, icon data 160, group data after it.
    icon_at = 160
    group_at = icon_at + len(icon)
    rsrc = directory([(3, sub | 32), (14, sub | 56)])
    rsrc += directory([(1, sub | 80)])
    rsrc += directory([(1, sub | 104)])
    rsrc += directory([(0x409, 128)])
    rsrc += directory([(0x409, 144)])
    rsrc += struct.pack("<IIII", rva + icon_at, len(icon), 0, 0)
    rsrc += struct.pack("<IIII", rva + group_at, len(group), 0, 0)
    assert len(rsrc) == icon_at
    rsrc += icon + group
    raw_size = (len(rsrc) + 0x1FF) & ~0x1FF
    rsrc = rsrc.ljust(raw_size, b"\0")

    dos = b"MZ" + b"\0" * 58 + struct.pack("<I", 0x40)
    coff = b"PE\0\0" + struct.pack("<HHIIIHH", 0x14C, 1, 0, 0, 0, 224, 0x102)
    opt = bytearray(224)
    struct.pack_into("<H", opt, 0, 0x10B)
    struct.pack_into("<I", opt, 92, 16)
    struct.pack_into("<II", opt, 96 + 2 * 8, rva, len(rsrc))
    section = b".rsrc\0\0\0" + struct.pack("<IIIIIIHHI", len(rsrc), rva, raw_size, 0x200, 0, 0, 0, 0, 0x40000040)
    head = (dos + coff + bytes(opt) + section).ljust(0x200, b"\0")
    return head + rsrc


def main():
    here = Path(__file__).resolve().parent
    (here / "two_sizes.ico").write_bytes(two_sizes_ico())
    (here / "tiny.exe").write_bytes(tiny_exe())
    corpus = here.parent.parent / "fuzz" / "corpus" / "pe_icon"
    corpus.mkdir(parents=True, exist_ok=True)
    (corpus / "tiny.exe").write_bytes(tiny_exe())
    (corpus / "two_sizes.ico").write_bytes(two_sizes_ico())


main()
