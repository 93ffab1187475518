// The sky: a vertical gradient from _HorizonColor to _ZenithColor on every pixel that nothing
// nearer covered (drawn at the far plane, depth test less-or-equal, no depth write).
#shader Hidden/Vexil/Sky
#pass Sky
#zwrite off
#cull off
#vertex
out vec2 v_uv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
#fragment
in vec2 v_uv;
uniform vec4 _HorizonColor;
uniform vec4 _ZenithColor;
out vec4 fragColor;
void main() {
  float t = clamp(v_uv.y, 0.0, 1.0);
  fragColor = mix(_HorizonColor, _ZenithColor, t * t);
}
