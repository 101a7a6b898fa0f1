#!/usr/bin/python3
"""Regenerates the hand-made hostile PDFs of the PDF reader tests: each asks
for more of one kind of work than a page or a document may spend, or
carries one kind of damage, in a few kilobytes. Standard library only; the
outputs are committed, so the build never runs this script.
Run from anywhere: ./make_hostile.py
"""
import hashlib
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"


def stream(data, extra=b"", compress=True):
    if compress:
        data = zlib.compress(data, 9)
        extra += b" /Filter /FlateDecode"
    return b"<< /Length %d%s >>\nstream\n" % (len(data), extra) + data + b"\nendstream"


def rc4(key, data):
    box, j = list(range(256)), 0
    for i in range(256):
        j = (j + box[i] + key[i % len(key)]) % 256
        box[i], box[j] = box[j], box[i]
    out, i, j = bytearray(), 0, 0
    for byte in data:
        i = (i + 1) % 256
        j = (j + box[i]) % 256
        box[i], box[j] = box[j], box[i]
        out.append(byte ^ box[(box[i] + box[j]) % 256])
    return bytes(out)


# The standard security handler, revision 2 (40-bit RC4), with an empty
# user password: any reader opens the file, and decrypts every stream.
PASSWORD_PAD = bytes.fromhex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A")
FILE_ID = b"0123456789abcdef"


def encryption():
    """(file key, /Encrypt dictionary) for an empty user password."""
    owner = rc4(hashlib.md5(b"owner" + PASSWORD_PAD[:27]).digest()[:5], PASSWORD_PAD)
    key = hashlib.md5(PASSWORD_PAD + owner + (-4).to_bytes(4, "little", signed=True) + FILE_ID).digest()[:5]
    user = rc4(key, PASSWORD_PAD)
    return key, b"<< /Filter /Standard /V 1 /R 2 /O <%s> /U <%s> /P -4 >>" % (owner.hex().encode(), user.hex().encode())


def encrypted_body(key, num, body):
    """`body` with its stream's bytes encrypted for object `num` (the
    dictionaries here hold no strings)."""
    head, found, rest = body.partition(b"\nstream\n")
    if not found:
        return body
    data, _, tail = rest.rpartition(b"\nendstream")
    object_key = hashlib.md5(key + num.to_bytes(3, "little") + b"\0\0").digest()[:len(key) + 5]
    return head + found + rc4(object_key, data) + b"\nendstream" + tail


def write(name, objects, root=1, size=None, startxref=None, extra_section=b"", encrypt=False):
    """objects: bodies of objects 1..n (bytes), or (number, body) pairs for
    objects with a number of their own, which the table leaves out. With
    encrypt, every stream is encrypted and the handler's dictionary added
    as the last object."""
    out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    trailer_extra = b""
    if encrypt:
        key, handler = encryption()
        objects = [encrypted_body(key, i + 1, o) for i, o in enumerate(objects)] + [handler]
        trailer_extra = b" /Encrypt %d 0 R /ID [<%s> <%s>]" % (len(objects), FILE_ID.hex().encode(),
                                                              FILE_ID.hex().encode())
    numbered = [(i + 1, o) if isinstance(o, bytes) else o for i, o in enumerate(objects)]
    for num, body in numbered:
        offsets[num] = len(out)
        out += b"%d 0 obj\n" % num + body + b"\nendobj\n"
    count = len(objects) - sum(1 for o in objects if not isinstance(o, bytes)) + 1
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % count
    for num in range(1, count):
        out += b"%010d 00000 n \n" % offsets[num] if num in offsets else b"0000000000 65535 f \n"
    out += extra_section
    out += b"trailer\n<< /Size %d /Root %d 0 R%s >>\nstartxref\n%d\n%%%%EOF\n" % (
        size or count, root, trailer_extra, xref if startxref is None else startxref)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out)


def page_doc(name, content, resources=b"/Font << /F1 3 0 R >>", extra=(), contents_ref=b"5 0 R",
             media_box=b"0 0 612 792"):
    """Catalog 1, pages 2, font 3, page 4, content 5, then `extra`."""
    write(name, [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        FONT,
        b"<< /Type /Page /Parent 2 0 R /MediaBox [%s] /Resources << %s >> /Contents %s >>"
        % (media_box, resources, contents_ref),
        content,
    ] + list(extra))


def text(line=b"Hello from the page"):
    return b"BT /F1 12 Tf 72 720 Td (" + line + b") Tj ET\n"


def form(content, resources):
    return stream(content, b" /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << %s >>" % resources)


def forms_chain(name, depth, draws_per_level):
    """Form k draws form k+1 `draws_per_level` times; the last one draws
    the text. Objects 6.. are the forms."""
    forms = []
    for k in range(depth):
        num = 6 + k
        if k + 1 < depth:
            body = b"/X Do\n" * draws_per_level
            res = b"/XObject << /X %d 0 R >>" % (num + 1)
        else:
            body = text(b"Deep form text")
            res = b"/Font << /F1 3 0 R >>"
        forms.append(form(body, res))
    page_doc(name, stream(b"/X Do\n"), b"/XObject << /X 6 0 R >>", forms)


def soft_masks_chain(name, depth):
    """A graphics state whose soft mask is a group that sets the next such
    state twice: soft masks are drawn as groups, not as forms, so only the
    operator count and the time stop them. Objects 6.. alternate state and
    group."""
    extra = []
    for k in range(depth):
        state, group = 6 + 2 * k, 7 + 2 * k
        extra.append(b"<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >>" % group)
        body, res = (b"/G gs 0 0 1 1 re f /G gs 0 0 1 1 re f\n", b"/ExtGState << /G %d 0 R >>" % (state + 2)) \
            if k + 1 < depth else (b"0 0 1 1 re f\n", b"")
        extra.append(stream(body, b" /Type /XObject /Subtype /Form /BBox [0 0 612 792] "
                                  b"/Group << /S /Transparency >> /Resources << %s >>" % res))
    page_doc(name, stream(b"/G gs\n" + text()), b"/Font << /F1 3 0 R >> /ExtGState << /G 6 0 R >>", extra)


def cmap(bfranges=(), bfchars=()):
    """A ToUnicode map of (low, high, target) ranges and (code, target)
    entries; targets are hex digits, codes two bytes."""
    out = b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /X def\n" \
          b"1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
    ranges, chars = list(bfranges), list(bfchars)
    for i in range(0, len(ranges), 100):
        block = ranges[i:i + 100]
        out += b"%d beginbfrange\n" % len(block)
        out += b"".join(b"<%04X> <%04X> <%s>\n" % (lo, hi, t) for lo, hi, t in block) + b"endbfrange\n"
    for i in range(0, len(chars), 100):
        block = chars[i:i + 100]
        out += b"%d beginbfchar\n" % len(block)
        out += b"".join(b"<%04X> <%s>\n" % (c, t) for c, t in block) + b"endbfchar\n"
    return stream(out + b"endcmap CMapName currentdict /CMap defineresource pop end end\n")


def to_unicode_doc(name, maps, pages=1, line=b"HELLO from the page", form_draws=0):
    """Pages that each draw `line` once in every font (one font per map), or
    a form that does, `form_draws` times. Objects: catalog 1, pages 2,
    content 3, form 4, then each font and its map, then the pages."""
    fonts = b"".join(b"/F%d %d 0 R " % (k, 5 + 2 * k) for k in range(len(maps)))
    shows = b"".join(b"BT /F%d 12 Tf 72 %d Td (%s) Tj ET\n" % (k, 720 - 14 * k, line) for k in range(len(maps)))
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", None]
    if form_draws:
        objects += [stream(b"/X Do\n" * form_draws), form(shows, b"/Font << %s >>" % fonts)]
        resources = b"/XObject << /X 4 0 R >>"
    else:
        objects += [stream(shows), b"null"]
        resources = b"/Font << %s >>" % fonts
    for k, m in enumerate(maps):
        objects += [b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode %d 0 R >>" % (6 + 2 * k), m]
    first = len(objects) + 1
    objects += [b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << %s >> /Contents 3 0 R >>"
                % resources] * pages
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % (first + p) for p in range(pages)), pages)
    write(name, objects)


def type1_program(padding):
    """A Type 1 program whose built-in encoding sets A B C D to H e l o,
    then `padding` bytes of zeros where the encrypted part goes."""
    clear = (b"%!PS-AdobeFont-1.0: Hollow 001\n/FontName /Hollow def\n/Encoding 256 array\n"
             b"0 1 255 {1 index exch /.notdef put} for\n"
             b"dup 65 /H put\ndup 66 /e put\ndup 67 /l put\ndup 68 /o put\nreadonly def\ncurrentfile eexec\n")
    return clear + b"\0" * padding, b" /Length1 %d /Length2 %d /Length3 0" % (len(clear), padding)


def pfb_program(padding):
    """type1_program in the segments of a PFB file."""
    data, _ = type1_program(0)
    segment = lambda kind, body: b"\x80" + bytes([kind]) + len(body).to_bytes(4, "little") + body
    return segment(1, data) + segment(2, b"\0" * padding) + b"\x80\x03", b""


def truetype_program(padding):
    """The first bytes of a TrueType program, then `padding` zeros: Poppler
    tells the kind from them, and reads no further to load the font."""
    data = b"\0\1\0\0" + b"\0" * padding
    return data, b" /Length1 %d" % len(data)


def cff_index(items, off_size=1):
    if not items:
        return b"\0\0"
    offsets, at = [], 1
    for item in items:
        offsets.append(at)
        at += len(item)
    offsets.append(at)
    return (len(items).to_bytes(2, "big") + bytes([off_size])
            + b"".join(o.to_bytes(off_size, "big") for o in offsets) + b"".join(items))


def cff_program(padding):
    """A bare CFF font with the same encoding as type1_program (glyphs
    named by standard strings: H 41, e 70, l 77, o 80), whose last glyph
    program is `padding` bytes long."""
    def num(v):  # a five-byte integer operand, so that offsets have a fixed size
        return b"\x1d" + v.to_bytes(4, "big", signed=True)
    header, name = b"\x01\x00\x04\x04", cff_index([b"Hollow"])
    charset = b"\x00" + b"".join(v.to_bytes(2, "big") for v in (41, 70, 77, 80))
    encoding = b"\x00\x04" + bytes([65, 66, 67, 68])
    glyphs = cff_index([b"\x0e"] * 4 + [b"\x0e" * max(padding, 1)], 4)
    top_size = len(cff_index([num(0) + b"\x0f" + num(0) + b"\x10" + num(0) + b"\x11" + num(0) + num(0) + b"\x12"]))
    at = len(header) + len(name) + top_size + 2 + 2  # empty string and global subroutine indexes
    charset_at, encoding_at = at, at + len(charset)
    glyphs_at = encoding_at + len(encoding)
    private_at = glyphs_at + len(glyphs)
    top = cff_index([num(charset_at) + b"\x0f" + num(encoding_at) + b"\x10" + num(glyphs_at) + b"\x11"
                     + num(0) + num(private_at) + b"\x12"])
    return header + name + top + b"\0\0" + b"\0\0" + charset + encoding + glyphs, b" /Subtype /Type1C"


def font_program_doc(name, key, program, pages=30, form_draws=0, encrypt=False):
    """Pages that each show "ABCD" in a simple font that embeds `program`
    ((bytes, extra stream keys), made by type1_program or cff_program) under
    `key`, with no /Encoding: its codes read through the program's own.
    With form_draws, one page draws a form that shows it that many times,
    20 points lower each time.
    Objects: catalog 1, pages 2, font 3, descriptor 4, program 5, content
    6, form 7, then the pages."""
    data, extra = program
    content, resources = b"BT /F1 12 Tf 72 720 Td (ABCD) Tj ET\n", b"/Font << /F1 3 0 R >>"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>", None,
        b"<< /Type /Font /Subtype %s /BaseFont /Hollow /FirstChar 65 /LastChar 68 /Widths [500 500 500 500] "
        b"/FontDescriptor 4 0 R >>" % (b"/TrueType" if key == b"FontFile2" else b"/Type1"),
        b"<< /Type /FontDescriptor /FontName /Hollow /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
        b"/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /%s 5 0 R >>" % key,
        stream(data, extra),
    ]
    if form_draws:
        objects += [stream(b"1 0 0 1 0 -20 cm /X Do\n" * form_draws), form(content, resources)]
        resources = b"/XObject << /X 7 0 R >>"
    else:
        objects += [stream(content), b"null"]
    first = len(objects) + 1
    objects += [b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << %s >> /Contents 6 0 R >>"
                % resources] * pages
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (
        b" ".join(b"%d 0 R" % (first + p) for p in range(pages)), pages)
    write(name, objects, encrypt=encrypt)


def main():
    # Forms inside forms, drawn once each: read as usual.
    forms_chain("forms_nested_five.pdf", 5, 1)
    # A chain of 40 forms: deeper than any real document nests them.
    forms_chain("forms_nested_forty.pdf", 40, 1)
    # Soft masks 30 deep, each setting the next twice: 2^30 groups.
    soft_masks_chain("soft_masks_2e30.pdf", 30)
    # One empty form drawn 200,000 times by the page.
    page_doc("form_drawn_200000_times.pdf", stream(b"/X Do\n" * 200000 + text()),
             b"/Font << /F1 3 0 R >> /XObject << /X 6 0 R >>", [form(b"", b"")])
    # 80 MiB of white space before the text: no operator at all.
    page_doc("content_80MiB_of_spaces.pdf", stream(b" " * (80 << 20) + text()))
    # One 1 MiB stream named 200 times in the page's /Contents.
    page_doc("contents_array_200_times.pdf", stream(b" " * (1 << 20) + text()),
             contents_ref=b"[" + b"5 0 R " * 200 + b"]")
    # Six million operators that draw nothing.
    page_doc("operators_6_million.pdf", stream(b"q Q\n" * 3000000 + text()))
    # One string of 300,000 glyphs on a letter-size page, and on a sheet the
    # size of A0, which may hold that many.
    glyphs = stream(b"BT /F1 1 Tf 0 0 Td (" + b"x" * 300000 + b") Tj ET\n")
    page_doc("glyphs_300000.pdf", glyphs)
    page_doc("glyphs_300000_on_a0_sheet.pdf", glyphs, media_box=b"0 0 2384 3370")
    # An object numbered far beyond what a file of a few hundred bytes holds,
    # in a file whose table must be rebuilt (its start is wrong).
    write("object_number_9000000.pdf", [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        FONT,
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
        b"/Contents 5 0 R >>",
        stream(text(), compress=False),
    ] + [(9000000, b"null")], startxref=1)
    # A trailer that claims 9,000,000 objects.
    write("trailer_size_9000000.pdf", [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        FONT,
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
        b"/Contents 5 0 R >>",
        stream(text(), compress=False),
    ], size=9000000)
    # A table with a second subsection for one object numbered 8,999,999.
    write("xref_section_at_8999999.pdf", [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        FONT,
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
        b"/Contents 5 0 R >>",
        stream(text(), compress=False),
    ], extra_section=b"8999999 1\n0000000000 00000 f \n")
    # A Type 1 font whose embedded program inflates to 200 MiB of zeros:
    # Poppler reads a Type 1 program whole for its built-in encoding.
    write("font_program_200MiB.pdf", [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Bomb /FirstChar 32 /LastChar 126 /Widths [%s] "
        b"/FontDescriptor 6 0 R >>" % b" ".join([b"500"] * 95),
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
        b"/Contents 5 0 R >>",
        stream(text(), compress=False),
        b"<< /Type /FontDescriptor /FontName /Bomb /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
        b"/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile 7 0 R >>",
        stream(b"\0" * (200 << 20)),
    ])
    # Font programs Poppler reads whole each time it loads their font: on
    # every page, at every drawing of a form. A Type 1 program's encoding
    # is in its clear text, read once; a CFF program is read whole again,
    # and costs by its size.
    mib20 = 20 << 20
    font_program_doc("type1_program_20MiB_on_30_pages.pdf", b"FontFile", type1_program(mib20))
    font_program_doc("pfb_program_20MiB_on_30_pages.pdf", b"FontFile", pfb_program(mib20))
    font_program_doc("type1_program_20MiB_in_form_drawn_30_times.pdf", b"FontFile", type1_program(mib20),
                     pages=1, form_draws=30)
    font_program_doc("truetype_program_20MiB_on_30_pages.pdf", b"FontFile2", truetype_program(mib20))
    font_program_doc("cff_program_on_30_pages.pdf", b"FontFile3", cff_program(0))
    font_program_doc("cff_program_20MiB_on_30_pages.pdf", b"FontFile3", cff_program(mib20))
    # A CFF program of 120 KB on 600 pages, as a book whose fonts are
    # embedded whole: Poppler copies it at each load in a twentieth of a
    # millisecond, and the document reads whole.
    font_program_doc("cff_program_120KB_on_600_pages.pdf", b"FontFile3", cff_program(120000), pages=600)
    # Encrypted, the programs are read as stored: Poppler decrypts what it
    # cuts. A small one reads as usual; a large one costs its size at
    # every load.
    font_program_doc("type1_program_encrypted_on_30_pages.pdf", b"FontFile", type1_program(4000), encrypt=True)
    font_program_doc("type1_program_20MiB_encrypted_on_30_pages.pdf", b"FontFile", type1_program(mib20),
                     encrypt=True)
    # ToUnicode maps that cost Poppler seconds to parse, from a few KB: a
    # whole two-byte code space mapped 400 times over; 60 fonts of three
    # such ranges each on one page; a form whose font maps four drawn 300
    # times (Poppler parses the map at every drawing); 60,000 single entries
    # on 16 pages (and at every page); ranges to two characters each.
    full = lambda n, t=b"%04X": [(0, 0xFFFF, t % (k % 0xFFFF)) for k in range(n)]
    to_unicode_doc("to_unicode_400_full_ranges.pdf", [cmap(full(400))])
    to_unicode_doc("to_unicode_full_ranges_on_60_fonts.pdf", [cmap(full(3)) for _ in range(60)])
    to_unicode_doc("to_unicode_form_drawn_300_times.pdf", [cmap(full(4))], form_draws=300)
    to_unicode_doc("to_unicode_60000_entries_on_16_pages.pdf",
                   [cmap(bfchars=[(0x41 + k % 26, b"%04X" % (0x61 + k % 26)) for k in range(60000)])], pages=16)
    to_unicode_doc("to_unicode_two_character_targets.pdf", [cmap(full(40, b"0041%04X"))])
    # A composite font whose encoding is an embedded CMap of 4,000 ranges
    # over the whole code space, parsed with the font on every page too.
    encoding = b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Y def\n" \
               b"1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
    for block in range(40):
        encoding += b"100 begincidrange\n" + b"".join(b"<0000> <FFFF> %d\n" % (block * 100 + k) for k in range(100))
        encoding += b"endcidrange\n"
    encoding += b"endcmap CMapName currentdict /CMap defineresource pop end end\n"
    write("cmap_encoding_4000_full_ranges.pdf", [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        b"<< /Type /Font /Subtype /Type0 /BaseFont /Wide /Encoding 6 0 R /DescendantFonts [7 0 R] >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
        b"/Contents 5 0 R >>",
        stream(b"BT /F1 12 Tf 72 720 Td <00410042> Tj ET\n"),
        stream(encoding, b" /Type /CMap /CMapName /Y"),
        b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Wide /CIDSystemInfo << /Registry (Adobe) "
        b"/Ordering (Identity) /Supplement 0 >> >>",
    ])
    # A map as producers write it, the whole code space mapped to itself and
    # capitals to small letters, on 300 pages: read, and read through it.
    to_unicode_doc("to_unicode_sane_on_300_pages.pdf",
                   [cmap([(0, 0xFFFF, b"0000")] + [(0x41 + k, 0x41 + k, b"%04X" % (0x61 + k)) for k in range(26)]
                         + [(0x100 + 8 * k, 0x107 + 8 * k, b"%04X" % (0x100 + 8 * k)) for k in range(300)])],
                   pages=300)
    # A page tree without /Count over one page with text: it cannot be counted.
    write("page_tree_without_count.pdf", [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [4 0 R] >>",
        FONT,
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
        b"/Contents 5 0 R >>",
        stream(text(), compress=False),
    ])


if __name__ == "__main__":
    main()
