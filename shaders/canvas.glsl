// Screen drawing: the texture times the vertex colour, which may exceed 1. The renderer builds the
// texture in (TEXTURED) only for batches that have one; the others are the vertex colour alone.
#include "canvas_vertex.glsl"
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
#ifdef TEXTURED
    frag_color = texture(u_texture, v_uv) * v_color;
#else
    frag_color = v_color;
#endif
}
#endif
