// The bush's leaves (bush_camera_facing): the holes of the leaf texture are cut out, texels with alpha below
// one half discarded; the leaves ride the bush's joint-palette skin like every skinned model.
#include "mesh_vertex.glsl"
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;

uniform sampler2D albedo_texture;

out vec4 frag_color;

void main() {
    vec4 c = v_color * texture(albedo_texture, v_uv);
    if (c.a < 0.5) discard;
    frag_color = vec4(c.rgb, 1.0);
}
#endif
