// Unlit objects: one flat colour.
#shader Vexil/Unlit
#pass Unlit
#tag Unlit
#vertex
layout(location = 0) in vec3 a_position;
void main() {
  gl_Position = vx_MatrixVP * vx_ObjectToWorld * vec4(a_position, 1.0);
}
#fragment
uniform vec4 _Color;
out vec4 fragColor;
void main() {
  fragColor = _Color;
}
