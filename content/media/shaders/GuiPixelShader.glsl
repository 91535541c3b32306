#version 150

uniform sampler2D guiTexture;
uniform vec4 viewport;
uniform float targetHeight;

in vec4 guiColour;
in vec2 guiUv;

out vec4 fragColour;

void main()
{
    // gl_FragCoord counts rows from the bottom of the target; the clip rectangle from the top.
    vec2 pixel = vec2(gl_FragCoord.x, targetHeight - gl_FragCoord.y);
    if (pixel.x < viewport.x || pixel.y < viewport.y || pixel.x >= viewport.x + viewport.z ||
        pixel.y >= viewport.y + viewport.w)
        discard;
    fragColour = texture(guiTexture, guiUv) * guiColour;
}
