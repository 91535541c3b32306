#version 150

uniform vec3 camera;
uniform vec4 colour;  // the atmosphere's colour
uniform vec4 shield;  // the planetary shield's tint (zero without one)

in vec2 uv;
in vec3 worldNormal;
in vec3 worldPosition;

out vec4 fragColour;

void main()
{
    vec3 n = normalize(worldNormal);
    vec3 view = normalize(camera - worldPosition);
    // The halo: strong at the rim, clear over the middle of the disc.
    float rim = pow(1.0 - clamp(dot(n, view), 0.0, 1.0), 2.5);
    float light = 0.35 + 0.65 * max(dot(n, normalize(-worldPosition)), 0.0);
    vec3 glow = colour.rgb * colour.a * rim * light * 1.4 + shield.rgb * (0.15 + 0.35 * rim);
    fragColour = vec4(glow, 1.0);
}
