"""Writes a WordPiece tokenizer definition (tokenizer.json) with the settings
of the name-recognition vocabulary: BERT normaliser with text cleaning and
Chinese-character spacing, no lower-casing, accents kept; BERT
pre-tokenizer; unknown token "[UNK]", continuation prefix "##", at most 100
characters per word; truncation on the right at 512; no padding; the
"[CLS]" ... "[SEP]" template.

Shared by the scripts that generate the test and benchmark models.
"""
import json

SPECIAL_TOKENS = ["[PAD]", "[UNK]", "[CLS]", "[SEP]", "[MASK]"]


def standard_prefix():
    """Ids 0 to 103 as the real vocabulary has them: "[PAD]" 0, 99 unused
    entries, "[UNK]" 100, "[CLS]" 101, "[SEP]" 102, "[MASK]" 103."""
    return ["[PAD]"] + [f"[unused{i}]" for i in range(1, 100)] + ["[UNK]", "[CLS]", "[SEP]", "[MASK]"]


def write_definition(path, vocab):
    """`vocab` lists the entries in id order (index = id)."""
    ids = {}
    for i, token in enumerate(vocab):
        if token in ids:
            raise ValueError(f"duplicate vocabulary entry {token!r}")
        ids[token] = i
    for token in SPECIAL_TOKENS:
        if token not in ids:
            raise ValueError(f"vocabulary lacks {token}")

    def special(token):
        return {"id": ids[token], "content": token, "single_word": False, "lstrip": False, "rstrip": False,
                "normalized": False, "special": True}

    definition = {
        "version": "1.0",
        "truncation": {"direction": "Right", "max_length": 512, "strategy": "LongestFirst", "stride": 0},
        "padding": None,
        "added_tokens": [special(t) for t in sorted(SPECIAL_TOKENS, key=lambda t: ids[t])],
        "normalizer": {"type": "BertNormalizer", "clean_text": True, "handle_chinese_chars": True,
                       "strip_accents": None, "lowercase": False},
        "pre_tokenizer": {"type": "BertPreTokenizer"},
        "post_processor": {
            "type": "TemplateProcessing",
            "single": [{"SpecialToken": {"id": "[CLS]", "type_id": 0}},
                       {"Sequence": {"id": "A", "type_id": 0}},
                       {"SpecialToken": {"id": "[SEP]", "type_id": 0}}],
            "pair": [{"SpecialToken": {"id": "[CLS]", "type_id": 0}},
                     {"Sequence": {"id": "A", "type_id": 0}},
                     {"SpecialToken": {"id": "[SEP]", "type_id": 0}},
                     {"Sequence": {"id": "B", "type_id": 1}},
                     {"SpecialToken": {"id": "[SEP]", "type_id": 1}}],
            "special_tokens": {t: {"id": t, "ids": [ids[t]], "tokens": [t]} for t in ("[CLS]", "[SEP]")},
        },
        "decoder": {"type": "WordPiece", "prefix": "##", "cleanup": True},
        "model": {"type": "WordPiece", "unk_token": "[UNK]", "continuing_subword_prefix": "##",
                  "max_input_chars_per_word": 100, "vocab": ids},
    }
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(definition, f, ensure_ascii=False, indent=1)
        f.write("\n")
