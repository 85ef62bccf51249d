@ Span program: Blends texels of a 256-colour source with the constant alpha, skipping entries whose colour is 0xFF00FF.
    .include "span.inc"
    span_program SOURCE_P256, MODE_ALPHA
