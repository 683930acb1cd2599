// Retro alpha-blended surfaces (drawn after the opaque ones, no depth writes).
#include "mesh_vertex.glsl"
#include "retro_color.glsl"
#ifdef FRAGMENT
void main() {
    frag_color = retro_color();
}
#endif
