#version 150

uniform mat4 worldViewProj;

in vec4 vertex;
in vec4 uv0;

out vec3 skyDirection;

void main()
{
    gl_Position = worldViewProj * vertex;
    skyDirection = uv0.xyz;
}
