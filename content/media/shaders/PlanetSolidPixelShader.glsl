#version 150

uniform vec3 camera;
uniform vec4 shares;   // temperature, water, ice, vegetation
uniform vec4 state;    // population, consistency, rock, height
uniform vec4 desert1;  // atlas rectangles: left, top, right, bottom
uniform vec4 desert2;
uniform vec4 forest1;
uniform vec4 forest2;
uniform vec4 water;
uniform vec4 ice;
uniform vec4 offsets;  // normal, clima, surface, clouds
uniform vec4 people;   // pollution, race shares
uniform sampler2D atlas;
uniform sampler2D heightMap;
uniform sampler2D cloudMap;

in vec2 uv;
in vec3 worldNormal;
in vec3 worldPosition;

out vec4 fragColour;

// A tile repeated over the sphere, kept inside its rectangle.
vec3 tile(vec4 rect, vec2 at)
{
    vec2 f = 0.1 + 0.8 * fract(at * vec2(6.0, 3.0));
    return texture(atlas, mix(rect.xy, rect.zw, f)).rgb;
}

void main()
{
    vec2 at = uv + vec2(offsets.z, 0.0);
    float height = texture(heightMap, at).r;
    float latitude = abs(uv.y * 2.0 - 1.0);
    float mixer = texture(heightMap, at * 2.0 + vec2(0.37, 0.11)).r;
    vec3 forest = mix(tile(forest1, at), tile(forest2, at), mixer);
    vec3 desert = mix(tile(desert1, at), tile(desert2, at), mixer);
    // Warm dry land is desert, the more vegetation the more forest; rock greys the high ground.
    float green = clamp(shares.w * 1.6 + (0.5 - shares.x) * 0.6, 0.0, 1.0);
    vec3 land = mix(desert, forest, green);
    land = mix(land, vec3(dot(land, vec3(0.33))) * 0.9, clamp(state.z * height, 0.0, 0.8));
    float sea = smoothstep(shares.y - 0.03, shares.y + 0.03, 1.0 - height);
    vec3 colour = mix(land, tile(water, at) * (0.7 + 0.3 * height), sea);
    // Ice caps grow with the ice share and the cold.
    float cap = smoothstep(1.0 - shares.z * 0.9 - 0.05, 1.0 - shares.z * 0.9 + 0.05, latitude + (0.4 - shares.x) * 0.3);
    colour = mix(colour, tile(ice, at), clamp(cap, 0.0, 1.0));
    // A brownish haze with pollution; clouds over everything.
    colour = mix(colour, vec3(0.35, 0.3, 0.2), clamp(people.x, 0.0, 1.0) * 0.4);
    float cloud = texture(cloudMap, uv + vec2(offsets.w, 0.0)).r;
    colour = mix(colour, vec3(0.95), cloud * 0.6);
    // Lit by the sun at the system's centre; the night side keeps a little light.
    vec3 n = normalize(worldNormal);
    float light = max(dot(n, normalize(-worldPosition)), 0.0);
    fragColour = vec4(colour * (0.35 + 0.85 * light), 1.0);
}
