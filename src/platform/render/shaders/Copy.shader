// The plain copy of a blit without a material: the source texel under each pixel.
#shader Hidden/Vexil/Copy
#pass Copy
#ztest always
#zwrite off
#cull off
#vertex fullscreen
#fragment
in vec2 v_uv;
uniform sampler2D _SourceTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(_SourceTexture, v_uv);
}
