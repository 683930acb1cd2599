// Vertex stage shared by the 3D shaders: model/view/projection, sprite uv regions and the
// 32-joint palette skin (joint index in custom channel 0's x, weight 1), which the renderer builds in
// (SKINNED) for materials whose "use_legacy_skin" is on.
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_custom0;

uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec4 u_uv_rect;
#ifdef SKINNED
uniform mat4 legacy_joint_palette[32];
#endif

out vec2 v_uv;
out vec4 v_color;
out vec3 v_normal;

void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 n = a_normal;
#ifdef SKINNED
    int j = clamp(int(a_custom0.x + 0.5), 0, 31);
    p = legacy_joint_palette[j] * p;
    n = mat3(legacy_joint_palette[j]) * n;
#endif
    gl_Position = u_projection * u_view * u_model * p;
    v_uv = u_uv_rect.xy + a_uv * u_uv_rect.zw;
    v_color = a_color;
    v_normal = mat3(u_model) * n;
}
#endif
