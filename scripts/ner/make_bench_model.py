#!/usr/bin/env python3
"""Generates a name model of the real one's shape with random weights, a
WordPiece vocabulary of the real one's size, and a text to scan, for the
name-recognition benchmark.

Usage: make_bench_model.py OUTPUT_DIR

Writes OUTPUT_DIR/model.onnx, OUTPUT_DIR/tokenizer.json and
OUTPUT_DIR/text.txt. The model is a DistilBERT token classifier: 6 layers,
hidden size 768, 12 attention heads, feed-forward size 3072, 512
positions, 9 classes, vocabulary 28,996, float32 weights drawn at random
(the real model is int8-quantised; the arithmetic per token is the same
shape). The vocabulary is synthetic (syllable words and "##" pieces), and
the text is built from it so that it fills the 64 windows of about 250
tokens that one scan reads, with some words split into pieces.
"""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wordpiece_definition import standard_prefix, write_definition  # noqa: E402

VOCAB_SIZE = 28996
HIDDEN = 768
HEADS = 12
LAYERS = 6
FFN = 3072
POSITIONS = 512
CLASSES = 9
TEXT_TOKENS = 18000  # more than 64 full windows, so the window cap applies

rng = np.random.default_rng(20240613)


def syllable_words():
    onsets = ["", "b", "c", "d", "f", "g", "h", "k", "l", "m", "n", "p", "r", "s", "t", "v", "w", "z",
              "br", "ch", "dr", "gr", "pl", "sh", "st", "th", "tr"]
    vowels = ["a", "e", "i", "o", "u", "ai", "ea", "ou"]
    codas = ["", "n", "r", "s", "t", "l", "m", "nd", "st"]
    return [o + v + c for o in onsets for v in vowels for c in codas]


def build_vocabulary():
    vocab = standard_prefix()
    vocab += [chr(c) for c in range(33, 127)]
    vocab += ["##" + chr(c) for c in range(33, 127) if chr(c).isalnum()]
    syllables = syllable_words()
    pieces = ["##" + s for s in syllables]
    words = syllables + [s.capitalize() for s in syllables]
    seen = set(vocab)
    entries = [w for w in words + pieces if w not in seen and not seen.add(w)]
    # Two-syllable words fill the rest of the vocabulary.
    while len(vocab) + len(entries) < VOCAB_SIZE:
        a, b = rng.integers(0, len(syllables), 2)
        w = syllables[a] + syllables[b]
        if w not in seen:
            seen.add(w)
            entries.append(w)
    vocab += entries[:VOCAB_SIZE - len(vocab)]
    return vocab


def build_text(vocab):
    words = [w for w in vocab[104:] if w.isalpha() and len(w) > 1]
    pieces = [w[2:] for w in vocab if w.startswith("##") and len(w) > 3]
    out, tokens = [], 0
    while tokens < TEXT_TOKENS:
        sentence = []
        for _ in range(int(rng.integers(8, 30))):
            w = words[rng.integers(len(words))]
            if rng.random() < 0.2:  # a word the vocabulary splits into pieces
                w += pieces[rng.integers(len(pieces))]
                tokens += 1
            sentence.append(w)
            tokens += 1
            if rng.random() < 0.08:
                sentence[-1] += ","
                tokens += 1
        out.append(" ".join(sentence).capitalize() + ".")
        tokens += 1
    lines, line = [], []
    for s in out:
        line.append(s)
        if rng.random() < 0.3:
            lines.append(" ".join(line))
            line = []
    lines.append(" ".join(line))
    return "\n".join(lines) + "\n"


class Graph:
    def __init__(self):
        self.nodes, self.initializers, self.count = [], [], 0

    def name(self, stem):
        self.count += 1
        return f"{stem}_{self.count}"

    def weight(self, stem, shape, scale=0.02):
        n = self.name(stem)
        self.initializers.append(numpy_helper.from_array(
            (rng.standard_normal(shape, dtype=np.float32) * scale).astype(np.float32), n))
        return n

    def const(self, stem, value, dtype):
        n = self.name(stem)
        self.initializers.append(numpy_helper.from_array(np.array(value, dtype=dtype), n))
        return n

    def op(self, op_type, inputs, stem=None, **attrs):
        out = self.name(stem or op_type.lower())
        self.nodes.append(helper.make_node(op_type, inputs, [out], **attrs))
        return out

    def linear(self, x, n_in, n_out):
        return self.op("Add", [self.op("MatMul", [x, self.weight("w", (n_in, n_out))]),
                               self.weight("b", (n_out,))])

    def layer_norm(self, x):
        gamma = self.const("gamma", np.ones(HIDDEN), np.float32)
        beta = self.const("beta", np.zeros(HIDDEN), np.float32)
        return self.op("LayerNormalization", [x, gamma, beta], axis=-1, epsilon=1e-12)


def build_model():
    g = Graph()
    ids, mask = "input_ids", "attention_mask"
    shape = g.op("Shape", [ids])
    sequence = g.op("Gather", [shape, g.const("one", 1, np.int64)], axis=0)
    positions = g.op("Range", [g.const("zero", 0, np.int64), sequence, g.const("step", 1, np.int64)])
    x = g.op("Add", [g.op("Gather", [g.weight("word_embeddings", (VOCAB_SIZE, HIDDEN)), ids], axis=0),
                     g.op("Gather", [g.weight("position_embeddings", (POSITIONS, HIDDEN)), positions], axis=0)])
    x = g.layer_norm(x)

    # Padding gets -10000 added to its attention scores: [batch, 1, 1, sequence].
    mask_float = g.op("Cast", [mask], to=TensorProto.FLOAT)
    inverted = g.op("Sub", [g.const("one_f", 1.0, np.float32), mask_float])
    bias = g.op("Mul", [inverted, g.const("neg", -10000.0, np.float32)])
    bias = g.op("Unsqueeze", [bias, g.const("axes", [1, 2], np.int64)])

    head = HIDDEN // HEADS
    split_heads = g.const("split_heads", [0, 0, HEADS, head], np.int64)
    merge_heads = g.const("merge_heads", [0, 0, HIDDEN], np.int64)
    scale = g.const("scale", 1.0 / np.sqrt(head), np.float32)
    for _ in range(LAYERS):
        q = g.op("Transpose", [g.op("Reshape", [g.linear(x, HIDDEN, HIDDEN), split_heads])], perm=[0, 2, 1, 3])
        k = g.op("Transpose", [g.op("Reshape", [g.linear(x, HIDDEN, HIDDEN), split_heads])], perm=[0, 2, 3, 1])
        v = g.op("Transpose", [g.op("Reshape", [g.linear(x, HIDDEN, HIDDEN), split_heads])], perm=[0, 2, 1, 3])
        scores = g.op("Add", [g.op("Mul", [g.op("MatMul", [q, k]), scale]), bias])
        context = g.op("MatMul", [g.op("Softmax", [scores], axis=-1), v])
        context = g.op("Reshape", [g.op("Transpose", [context], perm=[0, 2, 1, 3]), merge_heads])
        x = g.layer_norm(g.op("Add", [x, g.linear(context, HIDDEN, HIDDEN)]))
        h = g.linear(x, HIDDEN, FFN)
        erf = g.op("Erf", [g.op("Div", [h, g.const("sqrt2", np.sqrt(2.0), np.float32)])])
        gelu = g.op("Mul", [g.op("Mul", [h, g.const("half", 0.5, np.float32)]),
                            g.op("Add", [erf, g.const("one_g", 1.0, np.float32)])])
        x = g.layer_norm(g.op("Add", [x, g.linear(gelu, FFN, HIDDEN)]))
    logits = g.linear(x, HIDDEN, CLASSES)
    g.nodes.append(helper.make_node("Identity", [logits], ["logits"]))

    graph = helper.make_graph(
        g.nodes, "pellorin_bench_names",
        [helper.make_tensor_value_info(ids, TensorProto.INT64, ["batch", "sequence"]),
         helper.make_tensor_value_info(mask, TensorProto.INT64, ["batch", "sequence"])],
        [helper.make_tensor_value_info("logits", TensorProto.FLOAT, ["batch", "sequence", CLASSES])],
        g.initializers)
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 17)], producer_name="pellorin-bench")
    model.ir_version = 8
    return model


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    vocab = build_vocabulary()
    assert len(vocab) == VOCAB_SIZE
    write_definition(os.path.join(out_dir, "tokenizer.json"), vocab)
    with open(os.path.join(out_dir, "text.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(build_text(vocab))
    onnx.save(build_model(), os.path.join(out_dir, "model.onnx"))


if __name__ == "__main__":
    main()
