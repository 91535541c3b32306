#version 150

uniform mat4 worldViewProj;
uniform mat4 world;

in vec4 vertex;
in vec3 normal;
in vec4 uv0;

out vec2 uv;
out vec3 worldNormal;
out vec3 worldPosition;

void main()
{
    gl_Position = worldViewProj * vertex;
    uv = uv0.xy;
    worldNormal = normalize(mat3(world) * normal);
    worldPosition = (world * vertex).xyz;
}
