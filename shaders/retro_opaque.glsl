// Retro opaque surfaces: texels with alpha below one half are cut out.
#include "mesh_vertex.glsl"
#include "retro_color.glsl"
#ifdef FRAGMENT
void main() {
    vec4 c = retro_color();
    if (c.a < 0.5) discard;
    frag_color = vec4(c.rgb, 1.0);
}
#endif
