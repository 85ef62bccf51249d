@ Span program: Copies r5g6b5 texels.
    .include "span.inc"
    span_program SOURCE_R5G6B5, MODE_PLAIN
