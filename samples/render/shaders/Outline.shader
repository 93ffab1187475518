// The sample's outline: a band of _OutlineColor, _OutlineWidth pixels wide, around what the
// outline mask covers, blended over the camera's colour. One full-screen triangle.
#shader Sample/Outline
#pass Outline
#blend alpha
#ztest always
#zwrite off
#cull off
#vertex fullscreen
#fragment
in vec2 v_uv;
uniform sampler2D _OutlineMask;
uniform vec4 _OutlineColor;
uniform float _OutlineWidth;
out vec4 fragColor;
void main() {
  vec2 texel = _OutlineWidth / vec2(textureSize(_OutlineMask, 0));
  float inside = texture(_OutlineMask, v_uv).a;
  float around = 0.0;
  for (int i = 0; i < 12; ++i) {
    float angle = 6.2831853 * float(i) / 12.0;
    around = max(around, texture(_OutlineMask, v_uv + texel * vec2(cos(angle), sin(angle))).a);
  }
  float band = clamp(around - inside, 0.0, 1.0);
  fragColor = vec4(_OutlineColor.rgb, _OutlineColor.a * band);
}
