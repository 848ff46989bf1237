#version 450
// Untextured shapes sample the white texel, so their colour is the vertex colour.
layout(set = 1, binding = 0) uniform texture2D picture;
layout(set = 1, binding = 1) uniform sampler picture_sampler;

layout(location = 0) in vec2 corner_uv;
layout(location = 1) in vec4 corner_color;

layout(location = 0) out vec4 out_color;

void main() {
  out_color = corner_color * texture(sampler2D(picture, picture_sampler), corner_uv);
}
