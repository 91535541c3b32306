#version 150

// The ship status scheme: the picture's red channel holds the region code (code * 32 + 16), green the
// shading, alpha the coverage. Each region is tinted from red (0) through yellow to green (1) by its value:
// systemStatus1 = weapon, defense, energy, engine; systemStatus2 = electronics, hull (the outline), shield
// (the ring), special. The clip rectangle is the GUI's, as in GuiPixelShader.
uniform sampler2D guiTexture;
uniform vec4 viewport;
uniform float targetHeight;
uniform vec4 systemStatus1;
uniform vec4 systemStatus2;

in vec4 guiColour;
in vec2 guiUv;

out vec4 fragColour;

void main()
{
    vec2 pixel = vec2(gl_FragCoord.x, targetHeight - gl_FragCoord.y);
    if (pixel.x < viewport.x || pixel.y < viewport.y || pixel.x >= viewport.x + viewport.z ||
        pixel.y >= viewport.y + viewport.w)
        discard;
    vec4 picture = texture(guiTexture, guiUv);
    int region = int(clamp(floor(picture.r * 8.0), 0.0, 7.0));
    float values[8] = float[8](systemStatus1.x, systemStatus1.y, systemStatus1.z, systemStatus1.w,
                               systemStatus2.x, systemStatus2.y, systemStatus2.z, systemStatus2.w);
    float health = clamp(values[region], 0.0, 1.0);
    vec3 tint = health < 0.5 ? mix(vec3(0.85, 0.1, 0.05), vec3(0.95, 0.8, 0.1), health * 2.0)
                             : mix(vec3(0.95, 0.8, 0.1), vec3(0.15, 0.85, 0.2), health * 2.0 - 1.0);
    fragColour = vec4(tint * (0.35 + 0.65 * picture.g), picture.a) * guiColour;
}
