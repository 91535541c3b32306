#version 150

uniform vec4 rings;   // x: ring density
uniform vec4 layers;  // x, y: offsets of the two band layers
uniform vec4 gas1;    // atlas rectangles: left, top, right, bottom
uniform vec4 gas2;
uniform vec4 gas3;
uniform sampler2D atlas;

in vec2 uv;
in vec3 worldNormal;
in vec3 worldPosition;

out vec4 fragColour;

vec3 band(vec4 rect, float v)
{
    return texture(atlas, mix(rect.xy, rect.zw, vec2(0.5, 0.1 + 0.8 * fract(v)))).rgb;
}

void main()
{
    float swirl = 0.04 * sin(uv.x * 18.85 + uv.y * 25.0);
    float v = uv.y + swirl;
    float density = 4.0 + 10.0 * clamp(rings.x, 0.0, 1.0);
    float first = 0.5 + 0.5 * sin((v + layers.x) * density * 3.1416);
    float second = 0.5 + 0.5 * sin((v + layers.y) * density * 1.7 + 1.0);
    vec3 colour = mix(band(gas1, v * 3.0), band(gas2, v * 5.0), first);
    colour = mix(colour, band(gas3, v * 2.0), second * 0.5);
    vec3 n = normalize(worldNormal);
    float light = max(dot(n, normalize(-worldPosition)), 0.0);
    fragColour = vec4(colour * (0.35 + 0.85 * light), 1.0);
}
