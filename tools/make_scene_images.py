#!/usr/bin/env python3
"""Writes the textures of the 3-D views into content/media/textures/scene: the flare and smoke sprites the
explosion particle systems draw with, the soft dot of selection rings, waypoints and markers, and the
galaxy map's suns, rings, dummy star, lane dashes, route arrows, spiral and sky faces, the ships' engine
glows and the health-bar cells, the weapons' bullet tails, heads and beams, and the star-system view's sun glow and disc, lens flares, orbit rings, sky
box faces and overlay nebula, the planets' surface atlas and geography maps, the nebulae's puffs and the main
menu's planet (surface, clouds and atmosphere rim); the colour
masks of the ships' hulls with their skins go beside it into media/textures/ships, the folder the hull materials'
resource group reads. Standard library only; the output is committed next to this tool.

    python3 tools/make_scene_images.py [output folder]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 64


def png(path, width, height, pixel):
    """Writes an RGBA PNG; pixel(x, y) gives (r, g, b, a) in 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        out.write(chunk(b"IEND", b""))


def radial(x, y):
    """Distance from the centre, 0 at the centre and 1 at the edge."""
    cx = cy = (SIZE - 1) / 2.0
    return min(1.0, math.hypot(x - cx, y - cy) / (SIZE / 2.0))


def flare(x, y):
    # A hot white core fading out: the particles tint it with their colour.
    d = radial(x, y)
    value = max(0.0, 1.0 - d) ** 2.2
    level = int(round(255 * value))
    return (level, level, level, level)


def smoke(x, y):
    # A soft, faintly uneven puff for fire and debris.
    d = radial(x, y)
    ripple = 0.85 + 0.15 * math.sin(x * 0.7) * math.cos(y * 0.55)
    value = max(0.0, 1.0 - d) ** 1.4 * ripple
    level = int(round(255 * max(0.0, min(1.0, value))))
    return (level, level, level, level)


def soft_dot(x, y):
    # White throughout; a solid middle whose edge fades out, so a ring of dots reads as one soft line.
    d = radial(x, y)
    value = 1.0 if d < 0.5 else max(0.0, 1.0 - (d - 0.5) / 0.5) ** 1.5
    return (255, 255, 255, int(round(255 * value)))


def sun(tint):
    # A bright core with a soft corona in the star's colour: the galaxy map's suns.
    def pixel(x, y):
        d = radial(x, y)
        core = max(0.0, 1.0 - d / 0.35) ** 1.5
        glow = max(0.0, 1.0 - d) ** 2.0
        channels = [min(1.0, core + glow * t) for t in tint]
        alpha = min(1.0, core + glow)
        return tuple(int(round(255 * c)) for c in channels) + (int(round(255 * alpha)),)
    return pixel


def ring(x, y):
    # A thin bright circle for the highlight and selection rings around a star.
    d = radial(x, y)
    value = max(0.0, 1.0 - abs(d - 0.85) / 0.08)
    return (255, 255, 255, int(round(255 * value)))


def sight_ring(x, y):
    # One unit's sight range as seen from above: a faint disc with a brighter rim. Drawn into the sight
    # texture with the larger value winning, so overlapping ranges merge into one outline-free area.
    # The rim ends inside the square: a texel left lit at the edge is stretched by the clamp into a straight
    # cut where the circle meets the billboard's sides.
    d = radial(x, y)
    if d >= 0.93:
        return (0, 0, 0, 0)
    rim = max(0.0, 1.0 - abs(d - 0.86) / 0.07)
    level = int(round(255 * min(1.0, 0.16 + 0.5 * rim)))
    return (level // 2, level, level, 255)


def lane_dash(x, y):
    # Dashes along u (the segment's length): bright for two thirds of the repeat, dark for the rest.
    along = 1.0 if x < SIZE * 2 // 3 else 0.15
    across = max(0.0, 1.0 - abs(y - (SIZE - 1) / 2.0) / (SIZE / 2.0))
    level = int(round(255 * along * across))
    return (level, level, level, level)


def route_arrow(x, y):
    # A chevron pointing back along u: the route's head is at u = 0.
    cy = (SIZE - 1) / 2.0
    tip = abs(y - cy) / (SIZE / 2.0) * SIZE * 0.5
    inside = 0.0 <= (x - tip) < SIZE * 0.3
    level = 255 if inside else 40
    return (level, level, level, level)


SPIRAL = 1024


def spiral(x, y):
    # A faint two-armed spiral seen from above: the galaxy map's background. Large, with fine clouds along the
    # arms and a dither below one step of 8 bits, so it stays smooth at the map's closest zoom.
    n = SPIRAL
    cx = cy = (n - 1) / 2.0
    dx, dy = (x - cx) / (n / 2.0), (y - cy) / (n / 2.0)
    r = math.hypot(dx, dy)
    if r >= 1.0:
        return (0, 0, 0, 0)
    angle = math.atan2(dy, dx)
    arm = 0.5 + 0.5 * math.cos(2.0 * angle - 9.0 * r)
    detail = 0.65 + 0.35 * noise(dx * 9.0 + 3.0 * r, dy * 9.0 - 2.0 * r, 5.0) + 0.12 * (noise(dx * 31.0, dy * 29.0, 2.0) - 0.5)
    value = (arm ** 3 * 0.8 + 0.2) * (1.0 - r) ** 1.2 * detail + max(0.0, 1.0 - r / 0.15) * 0.6
    value = min(1.0, value)
    h = (x * 73856093 ^ y * 19349663) & 0xFFFF
    dither = h / 65535.0 - 0.5
    return tuple(max(0, min(255, int(round(c * value + dither)))) for c in (70, 64, 110, 255))


SKY = 512


def sky(seed):
    # Deep blue-black with faint stars of several brightnesses, drawn per face from its own seed.
    def pixel(x, y):
        h = (x * 73856093 ^ y * 19349663 ^ seed * 83492791) & 0xFFFFFFFF
        star = (h % 1499) == 0
        level = (60 + (h >> 12) % 170) if star else 0
        return (level + 4, level + 6, level + 16, 255)
    return pixel


def engine_glow(tint):
    # A hot white core in the race's colour, fading to the edge: drawn stretched along the ship's axis.
    def pixel(x, y):
        d = radial(x, y)
        core = max(0.0, 1.0 - d / 0.3) ** 1.5
        glow = max(0.0, 1.0 - d) ** 1.6
        return tuple(int(round(255 * min(1.0, core + glow * t))) for t in tint) + (int(round(255 * min(1.0, glow))),)
    return pixel


HEALTH_SIZE = 256
HEALTH_CELL = 0.1875
HEALTH_FIRST_ROW = 0.0625


def health_bars(x, y):
    # Cells of 0.1875 square, five a row from v = 0.0625: 0-11 the hull bar from full to nearly empty
    # (green to red), 12-23 the shield bar (blue); the two bars lie in different bands of a cell, so the
    # two billboards at one place show both. Everything else, the empty rectangle too, is clear.
    u = (x + 0.5) / HEALTH_SIZE
    v = (y + 0.5) / HEALTH_SIZE - HEALTH_FIRST_ROW
    if v < 0.0:
        return (0, 0, 0, 0)
    column, row = int(u / HEALTH_CELL), int(v / HEALTH_CELL)
    cell = row * 5 + column
    if column >= 5 or cell >= 24:
        return (0, 0, 0, 0)
    fx, fy = u / HEALTH_CELL - column, v / HEALTH_CELL - row
    level = cell % 12
    filled = (12 - level) / 12.0
    hull = cell < 12
    band = (0.70, 0.78) if hull else (0.82, 0.90)
    if not (0.1 <= fx <= 0.9 and band[0] <= fy <= band[1]):
        return (0, 0, 0, 0)
    inside = (fx - 0.1) / 0.8 <= filled
    if not inside:
        return (40, 40, 40, 160)
    if hull:
        return (int(round(255 * (1.0 - filled))), int(round(255 * filled)), 40, 255)
    return (60, 140, 255, 255)


def hull_mask(race, skin):
    """The hull's colour mask (red primary, green secondary, blue panel lines), tiled over the hull by its
    shader; each race has its own base pattern and each skin its own pattern in its folder."""
    def pixel(x, y):
        lines = 255 if x % 16 == 0 or y % 16 == 0 else 0
        if skin == "stripes":
            second = ((x + y) // 8) % 4 == 0
        elif skin == "chevron":
            second = (abs(x % 32 - 16) + y) % 32 < 6
        elif skin == "plates":
            second = ((x // 16) + (y // 16)) % 2 == 1
        elif skin == "weathered":
            second = (x * 7 + y * 13 + (x * y) % 11) % 23 < 3
        elif race == "Xor":
            second = (x // 8 + y // 8) % 5 == 0
        elif race == "Arthrox":
            second = 24 <= (x + 2 * y) % 64 < 32
        else:
            second = 40 <= y < 50
        return (0 if second else 255, 255 if second else 0, lines, 255)
    return pixel


def hull_masks(target):
    os.makedirs(target, exist_ok=True)
    for race in ("Humans", "Xor", "Arthrox"):
        png(os.path.join(target, race + "ColorAlpha.png"), SIZE, SIZE, hull_mask(race, None))
        for skin in ("stripes", "chevron", "plates", "weathered"):
            os.makedirs(os.path.join(target, skin), exist_ok=True)
            png(os.path.join(target, skin, race + "ColorAlpha.png"), SIZE, SIZE, hull_mask(race, skin))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "media", "textures", "scene")
    os.makedirs(target, exist_ok=True)
    png(os.path.join(target, "ExplosionFlare.png"), SIZE, SIZE, flare)
    png(os.path.join(target, "ExplosionSmoke.png"), SIZE, SIZE, smoke)
    png(os.path.join(target, "WhiteSelectionCircle.png"), SIZE, SIZE, soft_dot)
    # The box-selection rectangle's tint: white at a third (84 of 255).
    png(os.path.join(target, "SelectionTint.png"), 8, 8, lambda x, y: (255, 255, 255, 84))
    suns = {"Yellow": (1.0, 0.85, 0.3), "Blue": (0.4, 0.6, 1.0), "White": (0.9, 0.9, 1.0),
            "Red": (1.0, 0.3, 0.2), "Orange": (1.0, 0.55, 0.15)}
    for name, tint in suns.items():
        png(os.path.join(target, "GalaxyMapSun" + name + ".png"), SIZE, SIZE, sun(tint))
    png(os.path.join(target, "GalaxyMapRing.png"), SIZE, SIZE, ring)
    png(os.path.join(target, "GalaxyMapDummyStar.png"), SIZE, SIZE, flare)
    png(os.path.join(target, "GalaxyMapLane.png"), SIZE, SIZE, lane_dash)
    png(os.path.join(target, "GalaxyMapRoute.png"), SIZE, SIZE, route_arrow)
    png(os.path.join(target, "GalaxyMapSpiral.png"), SPIRAL, SPIRAL, spiral)
    for number, face in enumerate(["fr", "bk", "lf", "rt", "up", "dn"]):
        png(os.path.join(target, "GalaxyMapSky_" + face + ".png"), SKY, SKY, sky(number + 1))
    glows = {"Humans": (0.45, 0.65, 1.0), "Xor": (0.5, 1.0, 0.45), "Arthrox": (1.0, 0.55, 0.2)}
    for race, tint in glows.items():
        png(os.path.join(target, "EngineGlow" + race + ".png"), SIZE, SIZE, engine_glow(tint))
    png(os.path.join(target, "HealthBars.png"), HEALTH_SIZE, HEALTH_SIZE, health_bars)
    hull_masks(os.path.join(target, "..", "ships"))
    weapon_images(target, glows)
    star_system_images(target)
    planet_images(target)
    nebula_images(target)
    menu_images(os.path.join(target, "..", "..", "menu"))


def bullet_tail(tint):
    # A streak along the flight (the billboard's own y), hottest at the head end, thin across.
    def pixel(x, y):
        dx = abs(x - (SIZE - 1) / 2.0) / (SIZE / 2.0)
        along = y / (SIZE - 1.0)
        value = max(0.0, 1.0 - dx * 3.0) ** 1.5 * along ** 1.5
        return tuple(int(round(255 * min(1.0, value * c + value ** 3 * 0.6))) for c in tint) + (int(round(255 * value)),)
    return pixel


def bullet_head(tint):
    # The shot's glowing head: a white core in the weapon's colour.
    def pixel(x, y):
        d = radial(x, y)
        value = max(0.0, 1.0 - d) ** 2.0
        core = max(0.0, 1.0 - d * 3.0)
        return tuple(int(round(255 * min(1.0, value * c + core))) for c in tint) + (int(round(255 * value)),)
    return pixel


def beam_glow(tint):
    # A beam's cross-section: the chain's width runs along the texture's v, its length along u.
    def pixel(x, y):
        dy = abs(y - (SIZE - 1) / 2.0) / (SIZE / 2.0)
        value = max(0.0, 1.0 - dy) ** 2.0
        core = max(0.0, 1.0 - dy * 4.0)
        return tuple(int(round(255 * min(1.0, value * c + core))) for c in tint) + (int(round(255 * value)),)
    return pixel


def weapon_images(target, tints):
    for race, tint in tints.items():
        png(os.path.join(target, "WeaponBulletTail" + race + ".png"), SIZE, SIZE, bullet_tail(tint))
        png(os.path.join(target, "WeaponBulletHead" + race + ".png"), SIZE, SIZE, bullet_head(tint))
        png(os.path.join(target, "WeaponBeam" + race + ".png"), SIZE, SIZE, beam_glow(tint))


def sun_glow(x, y):
    # The star-system sun's glow billboard (4 : 1, 16 world units a texel): a small hot centre falling off
    # smoothly into a faint halo, with a thin horizontal streak. Its peak stays below full and it fades to 0 at
    # the edges, since it is added over everything: ships and planets near the sun stay readable under it.
    w, h = 256, 64
    u, v = (x - (w - 1) / 2.0) * 16.0, (y - (h - 1) / 2.0) * 16.0
    r = math.hypot(u, v)
    core = 0.60 * math.exp(-(r / 85.0) ** 2)
    halo = 0.20 * math.exp(-r / 220.0)
    streak = 0.16 * math.exp(-(v / 14.0) ** 2) * math.exp(-abs(u) / 900.0)
    dx, dy = u / (w * 8.0), v / (h * 8.0)
    edge = max(0.0, 1.0 - dx * dx) ** 2 * max(0.0, 1.0 - dy * dy) ** 2
    value = min(1.0, (core + halo + streak) * edge)
    return (int(round(255 * value)), int(round(240 * value)), int(round(205 * value)), int(round(255 * value)))


def sun_disc(x, y):
    # The occlusion disc (32 x 32): opaque inside the circle and clear outside, so the alpha test drops the
    # corners, only the round disc counts as seen and it shows round.
    c = 15.5
    inside = math.hypot(x - c, y - c) < 15.0
    return (255, 250, 235, 255 if inside else 0)


def lens_flares(x, y):
    # Four flare shapes side by side (64 x 64 each): a soft dot, a ring, a hexagon and a bright star. They are
    # added over the scene, so each is faint, tinted and fades to black at its edge: a ghost of the sun's light,
    # never a flat grey plate.
    cell = x // 64
    lx, ly = x % 64, y
    d = radial(lx, ly)
    if cell == 0:
        value = 0.5 * max(0.0, 1.0 - d) ** 2
        tint = (1.0, 0.85, 0.6)
    elif cell == 1:
        value = 0.35 * max(0.0, 1.0 - abs(d - 0.78) / 0.1) ** 2
        tint = (0.6, 0.8, 1.0)
    elif cell == 2:
        cx = cy = 31.5
        angle = math.atan2(ly - cy, lx - cx)
        edge = math.cos(math.pi / 6) / math.cos((angle % (math.pi / 3)) - math.pi / 6)
        inner = d / (0.8 * edge)
        # Brighter toward its rim and soft at it, as light caught in a lens.
        value = 0.0 if inner >= 1.0 else (0.06 + 0.16 * inner ** 3) * min(1.0, (1.0 - inner) / 0.12)
        tint = (0.55, 1.0, 0.75)
    else:
        value = min(1.0, max(0.0, 1.0 - d) ** 3 * 2.0)
        tint = (1.0, 0.95, 0.85)
    value = max(0.0, min(1.0, value))
    return tuple(int(round(255 * value * c)) for c in tint) + (int(round(255 * value)),)


def starsystem_sky(seed, milky):
    # Black space with stars; the milky way's faces carry a faint band across them.
    def pixel(x, y):
        h = (x * 73856093 ^ y * 19349663 ^ seed * 83492791) & 0xFFFFFFFF
        star = (h % 613) == 0
        level = 150 + h % 100 if star else 0
        band = 0.0
        if milky:
            band = max(0.0, 1.0 - abs((y - 64) + (x - 64) * 0.3) / 40.0) ** 2 * (0.7 + 0.3 * math.sin(x * 0.21))
        r = min(255, level + int(22 * band) + 2)
        g = min(255, level + int(18 * band) + 3)
        b = min(255, level + int(30 * band) + 8)
        return (r, g, b, 255)
    return pixel


def overlay_nebula(x, y):
    # Faint coloured clouds, mostly clear: the parallax sky drawn over the sky box. The same picture lies on
    # every face of a cube seen from inside, so it fades out toward the edges and no seam or stripe shows.
    n = 128.0
    u, v = x / n, y / n
    edge = min(u, 1.0 - u, v, 1.0 - v) * 2.0
    fade = max(0.0, min(1.0, edge / 0.7))
    fade = fade * fade * (3.0 - 2.0 * fade)
    cloud = max(0.0, noise(u * 2.0 * math.pi, v * 2.0 * math.pi, 3.0) - 0.45) / 0.55
    value = cloud * fade
    return (int(100 * value), int(55 * value), int(140 * value), int(round(110 * value)))


def star_system_images(target):
    png(os.path.join(target, "StarsystemSunGlow.png"), 256, 64, sun_glow)
    png(os.path.join(target, "StarsystemSunDisc.png"), 32, 32, sun_disc)
    png(os.path.join(target, "LensFlares.png"), 256, 64, lens_flares)
    png(os.path.join(target, "StarsystemOverlayNebula.png"), 128, 128, overlay_nebula)
    png(os.path.join(target, "SightRing.png"), SIZE, SIZE, sight_ring)
    for number, face in enumerate(["fr", "bk", "lf", "rt", "up", "dn"]):
        png(os.path.join(target, "SkyboxGeneral01_" + face + ".png"), 128, 128, starsystem_sky(number + 11, False))
        png(os.path.join(target, "SkyboxMilkyway_" + face + ".png"), 128, 128,
            starsystem_sky(number + 21, face in ("fr", "bk", "lf", "rt")))



def noise(x, y, seed):
    """Smooth value noise in 0..1 from a few summed sines (tileable along x over 2 pi)."""
    v = 0.0
    for k, (fx, fy, phase) in enumerate(((1, 1.3, 0.4), (2, 2.9, 1.7), (4, 5.1, 2.9), (7, 8.3, 0.8))):
        v += math.sin(fx * x + phase * seed) * math.cos(fy * y + seed * (k + 1)) / (k + 1)
    return max(0.0, min(1.0, 0.5 + 0.45 * v))


# The planet atlas: 8 x 8 tiles as data/planet_appearance.xml places them (row, col) -> base colour; gas tiles
# carry bands. The planet shaders take a tile's colours by its rectangle.
ATLAS = 256
ATLAS_TILE = ATLAS // 8
PLANET_TILES = {
    (0, 0): (40, 110, 45), (0, 1): (70, 120, 40), (0, 2): (200, 170, 110), (0, 3): (170, 120, 70),
    (0, 4): (225, 235, 245), (0, 5): (30, 70, 150), (0, 6): (120, 110, 100),
    (1, 0): (80, 120, 210), (1, 1): (60, 90, 180), (1, 2): (120, 160, 230), (1, 3): (40, 70, 150),
    (2, 0): (200, 90, 60), (2, 1): (170, 60, 40), (2, 2): (220, 140, 100), (2, 3): (140, 50, 40),
    (3, 0): (220, 220, 225), (3, 1): (190, 195, 205), (3, 2): (240, 235, 225), (3, 3): (170, 175, 190),
    (4, 0): (220, 190, 110), (4, 1): (200, 160, 80), (4, 2): (235, 215, 150), (4, 3): (180, 140, 70),
}


def atlas(x, y):
    row, col = y // ATLAS_TILE, x // ATLAS_TILE
    base = PLANET_TILES.get((row, col))
    if base is None:
        return (0, 0, 0, 255)
    u, v = (x % ATLAS_TILE) / ATLAS_TILE, (y % ATLAS_TILE) / ATLAS_TILE
    if row >= 1:
        shade = 0.85 + 0.15 * math.sin(v * 6 * math.pi + col)  # a gas tile's own bands
    else:
        shade = 0.85 + 0.3 * (noise(u * 6.283, v * 6.283, row * 8 + col + 1) - 0.5)
    return tuple(max(0, min(255, int(c * shade))) for c in base) + (255,)


def planet_map(kind, seed):
    """One geography map, 256 x 128 in longitude and latitude; grey values the shaders read as a share."""
    def pixel(x, y):
        lon, lat = x / 256 * 2 * math.pi, y / 128 * math.pi
        if kind == "height":
            value = noise(lon, lat * 2, seed)
        elif kind == "clima":
            value = math.sin(lat)  # warm at the equator, cold at the poles
        elif kind == "clouds":
            value = max(0.0, noise(lon * 2, lat * 3, seed + 5) - 0.45) * 1.8
        elif kind == "emissive":
            value = 0.0
        elif kind == "surface":
            value = noise(lon * 3, lat * 4, seed + 9)
        else:  # normal: flat
            return (128, 128, 255, 255)
        level = max(0, min(255, int(round(255 * value))))
        return (level, level, level, 255)
    return pixel


def planet_images(target):
    png(os.path.join(target, "PlanetSurfaceAtlas.png"), ATLAS, ATLAS, atlas)
    for consistency, seed in (("Solid", 3), ("Gas", 7)):
        for kind in ("height", "emissive", "clima", "surface", "clouds", "normal"):
            name = "Planet" + consistency + {"clouds": "Clouds"}.get(kind, kind.capitalize()) + ".png"
            png(os.path.join(target, name), 256, 128, planet_map(kind, seed))


def puff(seed):
    def pixel(x, y):
        d = radial(x, y)
        ripple = 0.7 + 0.3 * noise(x * 0.2, y * 0.2, seed)
        value = max(0.0, 1.0 - d) ** 1.8 * ripple
        level = int(round(255 * max(0.0, min(1.0, value))))
        # Drawn additively: the colour itself fades out, not only the alpha.
        return (level, level, level, level)
    return pixel


def debris(x, y):
    # A few soft grains on black: the dust of an asteroid field. It is added over the scene, so the colour
    # fades with the alpha and the sprite's square never shows.
    grains = 0.0
    for gx, gy in ((12, 18), (40, 10), (30, 44), (50, 36), (20, 52)):
        grains += max(0.0, 1.0 - math.hypot(x - gx, y - gy) / 3.5) ** 1.5
    d = radial(x, y)
    haze = 0.06 * max(0.0, 1.0 - d) ** 3
    value = min(1.0, haze + 0.8 * grains)
    level = int(round(200 * value))
    return (level, level, level, int(round(255 * value)))


def nebula_images(target):
    png(os.path.join(target, "NebulaPuff.png"), SIZE, SIZE, puff(1))
    png(os.path.join(target, "NebulaDebris.png"), SIZE, SIZE, debris)


def fbm(u, v, seed, octaves=5):
    """Noise in 0..1 summed over octaves: continents with coasts, clouds with wisps (tileable along u)."""
    total, weight, amplitude = 0.0, 0.0, 1.0
    for octave in range(octaves):
        f = 2 ** octave
        total += amplitude * noise(u * f, v * f, seed + 1.7 * octave)
        weight += amplitude
        amplitude *= 0.55
    return total / weight


MENU_W, MENU_H = 512, 256


def menu_planet_surface(x, y):
    # The main menu's planet as a longitude x latitude map: oceans, green and brown land, ice at the poles.
    u, v = x / MENU_W * 2 * math.pi, y / MENU_H * math.pi
    lat = abs(y / (MENU_H - 1) - 0.5) * 2.0
    h = fbm(u, v * 2.0, 3.0)
    if lat > 0.86 - 0.06 * h:
        base = (228, 236, 244)
    elif h < 0.5:
        depth = (0.5 - h) / 0.5
        base = (int(20 + 30 * (1 - depth)), int(60 + 50 * (1 - depth)), int(120 + 60 * (1 - depth)))
    elif h < 0.53:
        base = (190, 175, 120)
    else:
        k = min(1.0, (h - 0.53) / 0.25)
        dry = max(0.0, 1.0 - lat * 2.5) * fbm(u * 2, v * 2, 9.0)
        base = (int(50 + 110 * k * dry + 40 * k), int(105 - 20 * k + 40 * dry), int(40 + 20 * k))
    return base + (255,)


def menu_planet_clouds(x, y):
    # White clouds on clear ground, thicker in bands, over the surface map's projection.
    u, v = x / MENU_W * 2 * math.pi, y / MENU_H * math.pi
    c = fbm(u * 1.5, v * 3.0, 17.0)
    band = 0.75 + 0.25 * math.sin(v * 6.0)
    value = max(0.0, min(1.0, (c * band - 0.42) / 0.25))
    return (255, 255, 255, int(round(220 * value)))


def menu_atmosphere(x, y):
    # A blue rim round the planet's disc (the disc fills 0.8 of the sprite), fading outward and in; added.
    d = radial(x, y) * 128.0 / 127.0
    rim = 0.8
    if d < rim:
        value = 0.55 * (d / rim) ** 6
    else:
        value = 0.55 * max(0.0, 1.0 - (d - rim) / (1.0 - rim)) ** 2
    return (int(round(90 * value)), int(round(160 * value)), int(round(255 * value)), int(round(255 * value)))


def menu_images(target):
    # Into the main menu's own folder (media/menu), which the game reads before its loading steps.
    png(os.path.join(target, "MainMenuPlanetSurface.png"), MENU_W, MENU_H, menu_planet_surface)
    png(os.path.join(target, "MainMenuPlanetClouds.png"), MENU_W, MENU_H, menu_planet_clouds)
    global SIZE
    kept, SIZE = SIZE, 128
    png(os.path.join(target, "MainMenuAtmosphere.png"), 128, 128, menu_atmosphere)
    SIZE = kept
    for number, face in enumerate(["fr", "bk", "lf", "rt", "up", "dn"]):
        png(os.path.join(target, "MainMenuSky_" + face + ".png"), SKY, SKY, menu_sky(number + 31))


def menu_sky(seed):
    # Black space full of stars, a few of them bright and some tinted.
    def pixel(x, y):
        h = (x * 73856093 ^ y * 19349663 ^ seed * 83492791) & 0xFFFFFFFF
        if h % 389 != 0:
            return (1, 2, 6, 255)
        level = 70 + (h >> 10) % 185
        tint = (h >> 20) % 3
        r, g, b = level, level, level
        if tint == 1:
            b = min(255, b + 40)
        elif tint == 2:
            r = min(255, r + 30)
        return (r, g, b, 255)
    return pixel

if __name__ == "__main__":
    main()
