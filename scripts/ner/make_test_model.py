#!/usr/bin/env python3
"""Generates the small name model the engine's tests run for real.

Usage: make_test_model.py OUTPUT_DIR

Writes OUTPUT_DIR/model.onnx and OUTPUT_DIR/tokenizer.json. The model has
the interface of the built-in one (inputs "input_ids" and "attention_mask",
int64 [batch, sequence]; output "logits", float [batch, sequence, 9]) but
its logits come from a lookup table by token id, so each word's class and
score are known exactly:

    logits = (table[input_ids] + positions[0 .. sequence - 1]) * attention_mask

The position table is all zeros and has 512 rows, so like the real model
this one fails on sequences longer than 512. Masked positions get all-zero
logits, so a real token wrongly masked reads as "no name".

A word of class c with probability p gets logit ln(8p / (1 - p)) for c and
0 for the other eight classes, which makes its softmax probability p.
"""
import math
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wordpiece_definition import standard_prefix, write_definition  # noqa: E402

CLASSES = 9
OUTSIDE, NAME_START, NAME_CONTINUATION, OTHER_ENTITY = 0, 1, 2, 3

# word -> (class, probability); the tests rely on these values.
WORDS = {
    # name starts
    "Alice": (NAME_START, 0.99),
    "Bob": (NAME_START, 0.99),
    "Carol": (NAME_START, 0.97),
    "Jack": (NAME_START, 0.99),
    "Ed": (NAME_START, 0.99),
    "Zoë": (NAME_START, 0.98),
    "Ζωή": (NAME_START, 0.98),
    "Q": (NAME_START, 0.99),       # one letter: no name
    "42": (NAME_START, 0.99),      # digits: no name
    "×÷": (NAME_START, 0.99),      # symbols above U+00AA that are not letters: no name
    # name continuations
    "Smith": (NAME_CONTINUATION, 0.95),
    "Jones": (NAME_CONTINUATION, 0.90),
    "##son": (NAME_CONTINUATION, 0.95),
    "Moreau": (NAME_CONTINUATION, 0.851),  # just above the 0.85 threshold
    "Lowe": (NAME_CONTINUATION, 0.849),    # just below it
    # another kind of entity
    "Acme": (OTHER_ENTITY, 0.99),
    # ordinary words and punctuation
    "the": (OUTSIDE, 0.99),
    "met": (OUTSIDE, 0.99),
    "and": (OUTSIDE, 0.99),
    "in": (OUTSIDE, 0.99),
    "said": (OUTSIDE, 0.99),
    "hello": (OUTSIDE, 0.99),
    "Mr": (OUTSIDE, 0.99),
    "x": (OUTSIDE, 0.99),
    ".": (OUTSIDE, 0.99),
    ",": (OUTSIDE, 0.99),
    "!": (OUTSIDE, 0.99),
    "?": (OUTSIDE, 0.99),
    "-": (OUTSIDE, 0.99),
}


def logit_row(cls, probability):
    row = np.zeros(CLASSES, dtype=np.float32)
    row[cls] = math.log((CLASSES - 1) * probability / (1 - probability))
    return row


def build(out_dir):
    vocab = standard_prefix() + list(WORDS)
    table = np.stack([logit_row(OUTSIDE, 0.99)] * len(standard_prefix()) +
                     [logit_row(*WORDS[w]) for w in WORDS])

    nodes = [
        helper.make_node("Gather", ["table", "input_ids"], ["by_token"], axis=0),
        helper.make_node("Shape", ["input_ids"], ["ids_shape"]),
        helper.make_node("Gather", ["ids_shape", "one"], ["sequence"], axis=0),
        helper.make_node("Range", ["zero", "sequence", "one"], ["positions"]),
        helper.make_node("Gather", ["position_table", "positions"], ["by_position"], axis=0),
        helper.make_node("Add", ["by_token", "by_position"], ["unmasked"]),
        helper.make_node("Cast", ["attention_mask"], ["mask_float"], to=TensorProto.FLOAT),
        helper.make_node("Unsqueeze", ["mask_float", "last_axis"], ["mask_column"]),
        helper.make_node("Mul", ["unmasked", "mask_column"], ["logits"]),
    ]
    initializers = [
        numpy_helper.from_array(table, "table"),
        numpy_helper.from_array(np.zeros((512, CLASSES), dtype=np.float32), "position_table"),
        numpy_helper.from_array(np.array(0, dtype=np.int64), "zero"),
        numpy_helper.from_array(np.array(1, dtype=np.int64), "one"),
        numpy_helper.from_array(np.array([2], dtype=np.int64), "last_axis"),
    ]
    graph = helper.make_graph(
        nodes, "pellorin_test_names",
        [helper.make_tensor_value_info("input_ids", TensorProto.INT64, ["batch", "sequence"]),
         helper.make_tensor_value_info("attention_mask", TensorProto.INT64, ["batch", "sequence"])],
        [helper.make_tensor_value_info("logits", TensorProto.FLOAT, ["batch", "sequence", CLASSES])],
        initializers)
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 13)], producer_name="pellorin-tests")
    model.ir_version = 7
    onnx.checker.check_model(model)

    os.makedirs(out_dir, exist_ok=True)
    onnx.save(model, os.path.join(out_dir, "model.onnx"))
    write_definition(os.path.join(out_dir, "tokenizer.json"), vocab)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build(sys.argv[1])
