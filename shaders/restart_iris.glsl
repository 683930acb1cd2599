// The restart fade's veil: the rectangle's colour (its alpha is the quantised fade level); with the
// iris on, a circle around the screen centre stays at that level while everything outside it is
// black, and the circle closes as "amount" goes from 0 to 1.
#include "canvas_vertex.glsl"
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
uniform float amount = 0.0;
uniform bool iris_enabled = false;
uniform vec2 iris_center = vec2(0.5, 0.5);
uniform vec2 u_screen_size;
out vec4 frag_color;
void main() {
    float alpha = v_color.a;
    if (iris_enabled) {
        vec2 centre = vec2(iris_center.x, 1.0 - iris_center.y) * u_screen_size;
        float radius = (1.0 - clamp(amount, 0.0, 1.0)) * 0.5 * length(u_screen_size);
        if (distance(gl_FragCoord.xy, centre) > radius) alpha = 1.0;
    }
    frag_color = vec4(v_color.rgb, alpha);
}
#endif
