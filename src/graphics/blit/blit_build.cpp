/*
 * Picks a blitter build on first use, AVX2 where the processor has it and baseline otherwise, and
 * keeps it in one static that selectBlitBuild changes only to a build the machine can run.
 */
#include "graphics/blit/vector_clones.h"

namespace {

bool machineHasAvx2() {
#if BLIT_HAS_AVX2_BUILD
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

BlitBuild& selected() {
    static BlitBuild build = machineHasAvx2() ? BlitBuild::Avx2 : BlitBuild::Baseline;
    return build;
}

}  // namespace

bool blitBuildRuns(BlitBuild build) {
    return build == BlitBuild::Baseline || machineHasAvx2();
}

bool selectBlitBuild(BlitBuild build) {
    if (!blitBuildRuns(build)) return false;
    selected() = build;
    return true;
}

BlitBuild selectedBlitBuild() {
    return selected();
}
