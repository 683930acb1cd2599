// Retro additive surfaces (glows): source times its alpha added to what is behind.
#include "mesh_vertex.glsl"
#include "retro_color.glsl"
#ifdef FRAGMENT
void main() {
    frag_color = retro_color();
}
#endif
