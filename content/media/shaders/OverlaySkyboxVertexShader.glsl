#version 150

uniform mat4 worldViewProj;

in vec4 vertex;
in vec4 uv0;

out vec2 nebulaUv;

void main()
{
    gl_Position = worldViewProj * vertex;
    nebulaUv = uv0.xy;
}
