// The leaf cut-out of the bush's shaders: the holes of the leaf texture are cut out, texels with alpha
// below one half discarded. Each bush shader puts it after the shared vertex stage.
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
