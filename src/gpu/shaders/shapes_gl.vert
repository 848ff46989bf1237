// The shapes shader for OpenGL: the version line is put in front when it is
// compiled (330 core, or 300 es with high precision).
// One matrix per draw: the target's projection times the draw's model matrix.
uniform mat4 transform;

layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;

out vec2 corner_uv;
out vec4 corner_color;

void main() {
  gl_Position = transform * vec4(position, 1.0);
  // The projection puts the top of the target at clip y = +1; turned over,
  // the top lands on the first row in memory, as on Vulkan, so captures and
  // render targets need no row flip.
  gl_Position.y = -gl_Position.y;
  corner_uv = uv;
  corner_color = color;
}
