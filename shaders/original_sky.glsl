// The sky dome: drawn first, unlit, with no depth writes so that everything else covers it.
#include "mesh_vertex.glsl"
#include "retro_color.glsl"
#ifdef FRAGMENT
void main() {
    frag_color = vec4(retro_color().rgb, 1.0);
}
#endif
