@ Span program: Copies r5g6b5 texels, skipping the colour key 0xF81F.
    .include "span.inc"
    span_program SOURCE_R5G6B5, MODE_KEYED
