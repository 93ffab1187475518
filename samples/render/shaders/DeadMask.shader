// The sample's main-camera mask: colour drained towards grey by _Desaturate, and a dark red
// vignette of _Vignette strength at the edges.
#shader Sample/DeadMask
#pass Mask
#ztest always
#zwrite off
#cull off
#vertex fullscreen
#fragment
in vec2 v_uv;
uniform sampler2D _SourceTexture;
uniform float _Desaturate;
uniform float _Vignette;
out vec4 fragColor;
void main() {
  vec4 c = texture(_SourceTexture, v_uv);
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  vec3 drained = mix(c.rgb, vec3(grey), _Desaturate);
  float edge = smoothstep(0.45, 0.85, length(v_uv - 0.5) * 1.41421);
  fragColor = vec4(mix(drained, vec3(0.35, 0.0, 0.0), edge * _Vignette), c.a);
}
