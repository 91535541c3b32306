#version 150

in vec4 vertex;
in vec4 colour;
in vec4 uv0;

out vec4 guiColour;
out vec2 guiUv;

void main()
{
    gl_Position = vec4(vertex.xy, 0.0, 1.0);
    guiColour = colour;
    guiUv = uv0.xy;
}
