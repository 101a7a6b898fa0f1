#!/usr/bin/env python3
"""Writes a deterministic, varied text corpus for tokenizer comparisons.

Usage: make_corpus.py OUTPUT SIZE_BYTES [--kind mixed|english]

Every text is made up here from small hand-written word lists and character
ranges, with a fixed-seed generator, so the same arguments always give the
same bytes and no third-party text is involved. The file is a sequence of
documents, each written as its byte length in decimal, a newline, and the
document's UTF-8 bytes.

The mix covers what tends to break a pre-splitter or a merge loop: English
prose with contractions in several cases, source code, Cyrillic, Greek,
Arabic, Hebrew, Devanagari, Thai, CJK, kana, Hangul, emoji with modifiers
and joiners, combining marks, compatibility characters that NFKC folds,
long runs of spaces, tabs and line breaks, long digit runs, the texts of
special tokens, and rare white space and control characters.
"""
import sys

WORDS = (
    "the of and to in is was for on that with as by at from it his her they be this are "
    "which or had not but were an have one their all there been has more when who will "
    "would no if out so said what up its about into than them can only other new some "
    "could time these two may then do first any my now such like our over man me even "
    "most made after also did many before must through back years where much your way "
    "well down should because each just those people how too little state good very make "
    "world still own see men work long get here between both life being under never day "
    "same another know while last might us great old year off come since against go came "
    "right used take three house garden river window morning letter question answer "
    "government important different national following available interesting "
    "internationalization counterrevolutionary antidisestablishmentarianism "
    "photosynthesis extraordinary responsibility characteristics Pellorin Zyxwq"
).split()

CAPS = "The A In When After Before During While This That Our Their It He She We They".split()

CODE = [
    "def {n}(self, {a}, {b}=None):\n    if {a} is None:\n        return {b}\n    return {a} + {b}\n",
    "for (int {a} = 0; {a} < {n}; ++{a}) {{\n\t{b}[{a}] = {a} * 2;\n}}\n",
    "const {n} = async ({a}) => {{ await fetch(`/api/{b}?id=${{{a}}}`); }};\n",
    "SELECT {a}, COUNT(*) AS {b}_total FROM {n} WHERE {a} <> '' GROUP BY {a};\n",
    "#include <{n}.h>\n#define {A}_MAX 0x{hex}\nstatic int {a}_{b}(void) {{ return -1; }}\n",
    "if [[ -z \"${A}\" ]]; then echo \"{n}: missing\" >&2; exit 1; fi\n",
    "{{\"{a}\": [{d}, {d}, {d}], \"{b}\": {{\"{n}\": null, \"ok\": true}}}}\n",
    "<div class=\"{a}-{b}\"><span id='{n}'>&nbsp;{d}&amp;{d}</span></div>\n",
    "    x_{a} = np.array([[{d}.5, -{d}e-3], [{d}, {d}]])  # {n}\n",
    "impl<'a> {N}<'a> for {A} {{ fn {a}(&mut self) -> Result<(), Box<dyn Error>> {{ Ok(()) }} }}\n",
]

SCRIPT_RANGES = {
    "cyrillic": [(0x0410, 0x044F)],
    "greek": [(0x0391, 0x03A9), (0x03B1, 0x03C9), (0x03AC, 0x03CE)],
    "arabic": [(0x0621, 0x064A), (0x064B, 0x0652)],
    "hebrew": [(0x05D0, 0x05EA), (0x05B0, 0x05BC)],
    "devanagari": [(0x0905, 0x0939), (0x093E, 0x094D)],
    "thai": [(0x0E01, 0x0E2E), (0x0E30, 0x0E39)],
    "cjk": [(0x4E00, 0x9FA5)],
    "kana": [(0x3041, 0x3096), (0x30A1, 0x30FA)],
    "hangul": [(0xAC00, 0xD7A3)],
    "latin_ext": [(0x00C0, 0x00FF), (0x0100, 0x017F)],
}

CJK_COMMON = "的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长"

EMOJI = [
    "😀", "😂", "🥲", "👍🏽", "👩‍💻", "👨‍👩‍👧‍👦", "🏳️‍🌈", "🇩🇪", "🇯🇵", "❤️", "✨", "🚀", "🧑🏿‍🚀", "☕", "🐍", "1️⃣",
]

COMPAT = [
    "ﬁ", "ﬂ", "①", "②", "ｈｅｌｌｏ", "ＡＢＣ", "１２３", "²", "³", "½", "™", "㎞", "㍻", "ｶﾀｶﾅ",
    "Ⅻ", "ℌ", "ǅ", "ſ", "ｰ", "\u3164", "\u00A0", "\u2026", "ℵ", "㈱", "\uFB01x",
]

RARE_SPACE = ["\u0085", "\u180E", "\u2028", "\u2029", "\u200B", "\u200D", "\u3000", "\u2003", "\u202F",
              "\u000B", "\u000C", "\r\n", "\r", "\u00AD", "\uFEFF", "\u0001", "\u001F", "\u007F", "\uFFFD"]

SPECIAL_TEXTS = [
    "<|endoftext|>", "<|fim_prefix|>", "<|fim_middle|>", "<|fim_suffix|>", "<|endofprompt|>",
    "<EOT>", "<META>", "<META_START>", "<META_END>", "<SOS>", "<|im_start|>", "[CLS]", "[SEP]",
]

CONTRACTIONS = ["'s", "'t", "'re", "'ve", "'m", "'ll", "'d", "'S", "'T", "'RE", "'Ve", "'LL", "'D", "’s", "'x"]


class Rng:
    """xorshift64*: the same sequence on every platform and Python version."""

    def __init__(self, seed):
        self.s = seed or 1

    def next(self):
        s = self.s
        s ^= (s >> 12)
        s ^= (s << 25) & 0xFFFFFFFFFFFFFFFF
        s ^= (s >> 27)
        self.s = s
        return (s * 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF

    def below(self, n):
        return (self.next() >> 11) % n

    def choice(self, seq):
        return seq[self.below(len(seq))]

    def chance(self, percent):
        return self.below(100) < percent


def word(r):
    w = r.choice(WORDS)
    if r.chance(8):
        w = w.capitalize()
    elif r.chance(2):
        w = w.upper()
    if r.chance(4):
        w += r.choice(CONTRACTIONS)
    return w


def sentence(r):
    n = 3 + r.below(18)
    parts = [r.choice(CAPS)] + [word(r) for _ in range(n)]
    s = " ".join(parts)
    if r.chance(20):
        s = s.replace(" ", ", ", 1)
    if r.chance(10):
        s += " " + str(r.below(10 ** (1 + r.below(9))))
    if r.chance(5):
        s += " (" + word(r) + ")"
    return s + r.choice([".", ".", ".", "?", "!", "...", ":", ";"])


def prose(r):
    paras = []
    for _ in range(1 + r.below(4)):
        paras.append(" ".join(sentence(r) for _ in range(1 + r.below(6))))
    return r.choice(["\n\n", "\n", "\r\n\r\n", "\n\n\n"]).join(paras)


def ident(r):
    return r.choice(WORDS).lower() + ("_" + r.choice(WORDS).lower() if r.chance(40) else "")


def code(r):
    out = []
    for _ in range(1 + r.below(6)):
        t = r.choice(CODE)
        a, b, n = ident(r), ident(r), ident(r)
        out.append(t.format(a=a, b=b, n=n, A=a.upper(), N=n.capitalize(), d=r.below(100000),
                            hex="%X" % r.below(1 << 32)))
    text = "".join(out)
    if r.chance(30):
        text = text.replace("    ", "\t")
    return text


def script_text(r, name):
    ranges = SCRIPT_RANGES[name]
    words = []
    for _ in range(2 + r.below(25)):
        if name == "cjk" and r.chance(70):
            w = "".join(r.choice(CJK_COMMON) for _ in range(1 + r.below(8)))
        else:
            lo, hi = r.choice(ranges)
            w = "".join(chr(lo + r.below(hi - lo + 1)) for _ in range(1 + r.below(9)))
        words.append(w)
    sep = "" if name in ("cjk", "kana", "thai") and r.chance(60) else " "
    text = sep.join(words)
    if r.chance(40):
        text += r.choice(["。", "、", "！", "？", ".", "،", "؟", "׃", "।", " ", "\n"])
    return text


def emoji_text(r):
    return "".join(r.choice(EMOJI) + (" " if r.chance(40) else "") + (word(r) if r.chance(20) else "")
                   for _ in range(1 + r.below(12)))


def whitespace_run(r):
    n = 1 + r.below(3000 if r.chance(20) else 40)
    kind = r.below(6)
    if kind == 0:
        ws = " " * n
    elif kind == 1:
        ws = "\t" * n
    elif kind == 2:
        ws = "\n" * n
    elif kind == 3:
        ws = "".join(r.choice([" ", "\t", "\n", "\r\n", " \n"]) for _ in range(n))
    elif kind == 4:
        ws = " " * n + "\n" + " " * r.below(8)
    else:
        ws = "".join(r.choice([" ", "\u00A0", "\u3000", "\u2009", "\t"]) for _ in range(n))
    return word(r) + ws + word(r) + (ws if r.chance(30) else "")


def digits(r):
    parts = []
    for _ in range(1 + r.below(6)):
        k = r.below(5)
        if k == 0:
            parts.append("".join(str(r.below(10)) for _ in range(1 + r.below(200))))
        elif k == 1:
            parts.append("%d.%02d" % (r.below(100000), r.below(100)))
        elif k == 2:
            parts.append("+%d (%03d) %03d-%04d" % (r.below(99), r.below(1000), r.below(1000), r.below(10000)))
        elif k == 3:
            parts.append("".join(chr(0x0660 + r.below(10)) for _ in range(1 + r.below(12))))
        else:
            parts.append("%d,%03d,%03d" % (r.below(1000), r.below(1000), r.below(1000)))
    return " ".join(parts) + " " + word(r)


def specials(r):
    return "".join(r.choice(SPECIAL_TEXTS) + r.choice(["", " ", "\n", word(r), "x"]) for _ in range(1 + r.below(6)))


def oddities(r):
    out = []
    for _ in range(2 + r.below(12)):
        k = r.below(5)
        if k == 0:
            out.append(r.choice(COMPAT))
        elif k == 1:
            out.append(r.choice(RARE_SPACE))
        elif k == 2:
            out.append("e\u0301" + "a\u0308\u0304" + r.choice(["", "\u20DD", "\u0332"]))
        elif k == 3:
            out.append(word(r))
        else:
            out.append(r.choice(["!!!", "---", "...", "?!", "«»", "“quoted”", "—", "•", "§4", "@#$%^&*", "'''"]))
        if r.chance(50):
            out.append(" ")
    return "".join(out)


def long_word(r):
    ch = r.choice(["a", "z", "é", "ж", "中", "😀", "-", "ab", "xy1"])
    return ch * (50 + r.below(4000)) + " " + word(r)


GENERATORS_MIXED = [
    (30, prose), (14, code), (3, lambda r: script_text(r, "cyrillic")), (2, lambda r: script_text(r, "greek")),
    (3, lambda r: script_text(r, "arabic")), (4, lambda r: script_text(r, "hebrew")),
    (2, lambda r: script_text(r, "devanagari")), (2, lambda r: script_text(r, "thai")),
    (6, lambda r: script_text(r, "cjk")), (3, lambda r: script_text(r, "kana")),
    (3, lambda r: script_text(r, "hangul")), (2, lambda r: script_text(r, "latin_ext")),
    (4, emoji_text), (5, whitespace_run), (5, digits), (3, specials), (6, oddities), (2, long_word),
]


def document(r, generators):
    total = sum(w for w, _ in generators)
    pieces = []
    for _ in range(1 + r.below(8)):
        pick = r.below(total)
        for weight, gen in generators:
            if pick < weight:
                pieces.append(gen(r))
                break
            pick -= weight
    return r.choice([" ", "\n", "\n\n", "", "\t"]).join(pieces)


def main():
    args = sys.argv[1:]
    kind = "mixed"
    if "--kind" in args:
        i = args.index("--kind")
        kind = args[i + 1]
        del args[i:i + 2]
    out_path, size = args[0], int(args[1])
    generators = GENERATORS_MIXED if kind == "mixed" else [(1, prose)]
    r = Rng(0x9E3779B97F4A7C15)
    written = 0
    with open(out_path, "wb") as f:
        while written < size:
            data = document(r, generators).encode("utf-8")
            f.write(b"%d\n" % len(data))
            f.write(data)
            written += len(data)


if __name__ == "__main__":
    main()
