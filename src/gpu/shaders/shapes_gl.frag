// Untextured shapes sample the white texel, so their colour is the vertex colour.
uniform sampler2D picture;

in vec2 corner_uv;
in vec4 corner_color;

layout(location = 0) out vec4 out_color;

void main() {
  out_color = corner_color * texture(picture, corner_uv);
}
