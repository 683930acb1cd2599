// Run dust puffs: the puff texture faded in and out by "grey".
#include "mesh_vertex.glsl"
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
uniform sampler2D dust_texture;
uniform float grey = 1.0;
uniform vec4 u_modulate;
out vec4 frag_color;
void main() {
    vec4 t = texture(dust_texture, v_uv);
    float g = clamp(grey, 0.0, 1.0);
    vec4 c = vec4(t.rgb * g, t.a * g) * u_modulate;
    if (c.a < 0.01) discard;
    frag_color = c;
}
#endif
