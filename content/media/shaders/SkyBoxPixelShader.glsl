#version 150

// Sampler unit 0; no other parameter, so a reload that resets them changes nothing.
uniform samplerCube skyTexture;

in vec3 skyDirection;

out vec4 fragColour;

void main()
{
    fragColour = vec4(texture(skyTexture, skyDirection).rgb, 1.0);
}
