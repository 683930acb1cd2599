// Screen drawing: texture (white when none) times the vertex colour, which may exceed 1.
#include "canvas_vertex.glsl"
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
    frag_color = texture(u_texture, v_uv) * v_color;
}
#endif
