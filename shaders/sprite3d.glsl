// Sprites and 3D text: unshaded texture times vertex colour and modulate.
#include "mesh_vertex.glsl"
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
uniform sampler2D sprite_texture;
uniform vec4 u_modulate;
out vec4 frag_color;
void main() {
    vec4 c = texture(sprite_texture, v_uv) * v_color * u_modulate;
    if (c.a < 0.01) discard;
    frag_color = c;
}
#endif
