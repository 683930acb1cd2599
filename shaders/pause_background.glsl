// The pause menu's background filter: the game behind the menu sinks into a dusk violet, darker
// towards the corners, with faint scanlines every other pair of pixel rows. The rectangle's colour
// is the veil; its alpha is the veil's strength at the centre.
#include "canvas_vertex.glsl"
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
uniform float vignette = 0.45;
uniform float scanline = 0.06;
out vec4 frag_color;
void main() {
    vec2 centred = v_uv - vec2(0.5);
    float edge = clamp(dot(centred, centred) * 2.0, 0.0, 1.0);
    float lines = mod(floor(gl_FragCoord.y * 0.5), 2.0) * scanline;
    float alpha = clamp(v_color.a + vignette * edge + lines, 0.0, 1.0);
    frag_color = vec4(v_color.rgb * (1.0 - 0.5 * edge), alpha);
}
#endif
