// The sample's screen colour effect: a warm grade mixed in by _Intensity.
#shader Sample/ScreenColor
#pass Grade
#ztest always
#zwrite off
#cull off
#vertex fullscreen
#fragment
in vec2 v_uv;
uniform sampler2D _SourceTexture;
uniform float _Intensity;
out vec4 fragColor;
void main() {
  vec4 c = texture(_SourceTexture, v_uv);
  vec3 warm = c.rgb * vec3(1.12, 0.97, 0.78) + vec3(0.04, 0.02, 0.0);
  fragColor = vec4(mix(c.rgb, warm, _Intensity), c.a);
}
