@ Span program: Copies texels of a 256-colour source through its palette.
    .include "span.inc"
    span_program SOURCE_P256, MODE_PLAIN
