#version 450
// One matrix per draw: the target's projection times the draw's model matrix.
layout(set = 0, binding = 0) uniform Transform { mat4 transform; };

layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;

layout(location = 0) out vec2 corner_uv;
layout(location = 1) out vec4 corner_color;

void main() {
  gl_Position = transform * vec4(position, 1.0);
  corner_uv = uv;
  corner_color = color;
}
