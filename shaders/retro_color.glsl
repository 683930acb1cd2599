// Fragment colour of the retro materials: vertex colour (scaled back from its stored range), the
// optional albedo texture, the tint blend, then the draw's modulate colour. The renderer builds in
// each step only while its parameter is off its default here, where the step would change nothing.
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;

uniform sampler2D albedo_texture;
uniform bool is_textured = false;
uniform float vertex_color_scale = 1.0;
uniform vec3 original_tint_color = vec3(0.0);
uniform float original_tint_amount = 0.0;
uniform vec4 u_modulate;

out vec4 frag_color;

vec4 retro_color() {
    vec4 c = v_color;
#ifdef COLOR_SCALED
    c.rgb *= vertex_color_scale;
#endif
#ifdef TEXTURED
    c *= texture(albedo_texture, v_uv);
#endif
#ifdef TINTED
    c.rgb = mix(c.rgb, original_tint_color, clamp(original_tint_amount, 0.0, 1.0));
#endif
#ifdef MODULATED
    c *= u_modulate;
#endif
    return c;
}
#endif
