#version 150

uniform mat4 worldViewProj;
uniform vec4 lightPosition;

in vec4 vertex;
in vec3 normal;

out vec3 objectPosition;
out vec3 objectNormal;
out vec3 toLight;

void main()
{
    gl_Position = worldViewProj * vertex;
    objectPosition = vertex.xyz;
    objectNormal = normal;
    toLight = lightPosition.xyz - vertex.xyz * lightPosition.w;
}
