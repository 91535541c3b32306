#version 150

uniform sampler2D nebula;
uniform vec4 fade;

in vec2 nebulaUv;

out vec4 fragColour;

void main()
{
    vec4 colour = texture(nebula, nebulaUv);
    fragColour = vec4(colour.rgb, colour.a * clamp(1.0 - fade.x, 0.0, 1.0));
}
