@ Span program: Copies texels of a 256-colour source through its palette, skipping entries whose colour is 0xFF00FF.
    .include "span.inc"
    span_program SOURCE_P256, MODE_KEYED
