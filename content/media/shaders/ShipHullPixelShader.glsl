#version 150

#ifndef TURRET
uniform sampler2D colourMask;
uniform vec4 primary;
uniform vec4 secondary;
#endif
#if defined(CONSTRUCTION_HULL) || defined(CONSTRUCTION_FRAME)
uniform vec4 fade;
#endif

in vec3 objectPosition;
in vec3 objectNormal;
in vec3 toLight;

out vec4 fragColour;

void main()
{
    vec3 n = normalize(objectNormal);
    float diffuse = max(dot(n, normalize(toLight)), 0.0);
#ifdef TURRET
    // Weapons are bare metal on every hull.
    fragColour = vec4(vec3(0.5, 0.52, 0.55) * (0.45 + 0.7 * diffuse), 1.0);
#else
    vec3 a = abs(n);
    // The hulls carry no texture coordinates: the mask is laid on along the face's main axis, one tile per
    // 3.2 units (a corvette's length carries its panel lines a little more than once).
    vec2 uv = a.y >= a.x && a.y >= a.z ? objectPosition.xz : (a.x >= a.z ? objectPosition.zy : objectPosition.xy);
    vec4 mask = texture(colourMask, uv / 3.2);
    vec3 colour = mix(vec3(0.22, 0.23, 0.25), primary.rgb, mask.r);
    colour = mix(colour, secondary.rgb, mask.g);
    colour *= 1.0 - 0.35 * mask.b;
    vec3 lit = colour * (0.55 + 0.6 * diffuse);
#if defined(CONSTRUCTION_FRAME)
    fragColour = vec4(mix(primary.rgb, vec3(1.0), 0.4) * clamp(fade.x, 0.0, 1.0), 1.0);
#elif defined(CONSTRUCTION_HULL)
    fragColour = vec4(lit, clamp(fade.x, 0.0, 1.0));
#elif defined(HOLOGRAM)
    fragColour = vec4(vec3(0.3, 0.75, 1.0) * (0.4 + 0.6 * diffuse), 0.45);
#else
    fragColour = vec4(lit, 1.0);
#endif
#endif
}
