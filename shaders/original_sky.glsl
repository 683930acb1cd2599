// The sky dome: unlit, with no depth writes, behind everything else (the renderer may draw it after
// the opaque surfaces, only where they left it visible).
#include "mesh_vertex.glsl"
#include "retro_color.glsl"
#ifdef FRAGMENT
void main() {
    frag_color = vec4(retro_color().rgb, 1.0);
}
#endif
