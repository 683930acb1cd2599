// Retro opaque surfaces: texels with alpha below one half are cut out. The renderer defines
// CUT_OUT_ALPHA only for surfaces that can have such texels; the others discard nothing.
#include "mesh_vertex.glsl"
#include "retro_color.glsl"
#ifdef FRAGMENT
void main() {
    vec4 c = retro_color();
#ifdef CUT_OUT_ALPHA
    if (c.a < CUT_OUT_ALPHA) discard;
#endif
    frag_color = vec4(c.rgb, 1.0);
}
#endif
