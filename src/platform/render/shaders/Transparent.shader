// Lit transparent objects, blended over what is behind them (drawn far to near, no depth write).
#shader Vexil/Transparent
#queue 3000
#pass ForwardOnly
#tag ForwardOnly
#blend alpha
#zwrite off
#vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
out vec3 v_normal;
void main() {
  v_normal = mat3(vx_ObjectToWorld) * a_normal;
  gl_Position = vx_MatrixVP * vx_ObjectToWorld * vec4(a_position, 1.0);
}
#fragment
in vec3 v_normal;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(v_normal), vx_LightDirection), 0.0);
  fragColor = vec4(_Color.rgb * min(vx_AmbientColor.rgb + diffuse * vx_LightColor.rgb, vec3(1.0)), _Color.a);
}
