#!/usr/bin/env python3
"""Draws the GUI's own images (plain RGBA PNG, standard library only) and writes them where the game and
the tests find them. Run from the repository root after changing a picture; commit its output:
  content/gui/initial/   the textures of the initial GUI (TEXTURES_INITIAL_GUI)
  content/gui/general/   the front end's bank "General/FrontEnd" (menu frame, lobby icons, hover looks)
  tests/fixtures/gui/    the flat-colour atlas of the GUI window test
Later controls add their pictures here as further functions.
"--check" writes nothing and fails when a committed file is not what the tool writes."""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The files the run writes, by path (bytes); written or compared at the end.
OUTPUT = {}


def write_output(path, data):
    OUTPUT[path] = data if isinstance(data, bytes) else data.encode("utf-8")


class Picture:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [list(fill) for _ in range(width * height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(colour)

    def rect(self, x, y, w, h, colour):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.put(i, j, colour)

    def frame(self, x, y, w, h, thickness, colour):
        self.rect(x, y, w, thickness, colour)
        self.rect(x, y + h - thickness, w, thickness, colour)
        self.rect(x, y, thickness, h, colour)
        self.rect(x + w - thickness, y, thickness, h, colour)

    def save(self, path):
        rows = b"".join(b"\x00" + bytes(v for p in self.pixels[y * self.width:(y + 1) * self.width] for v in p)
                        for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + \
            chunk(b"IEND", b"")
        write_output(path, png)


def not_found():
    # Magenta and black checks: a texture id that is missing stands out.
    picture = Picture(32, 32)
    for y in range(32):
        for x in range(32):
            picture.put(x, y, (255, 0, 255, 255) if (x // 8 + y // 8) % 2 == 0 else (0, 0, 0, 255))
    return picture


def inner_panel(centre_alpha=210):
    # A framed panel for nine-slice drawing: an 8-pixel border around a translucent centre (opaque for the
    # dialogs and open lists that lie over other controls).
    picture = Picture(64, 64, (20, 32, 56, centre_alpha))
    picture.frame(0, 0, 64, 64, 8, (90, 120, 170, 255))
    picture.frame(3, 3, 58, 58, 1, (180, 205, 240, 255))
    return picture


def message_panel():
    # The message box: an opaque dark panel with a bright 8-pixel frame, so it stands out over any screen.
    picture = Picture(64, 64, (28, 30, 44, 255))
    picture.frame(0, 0, 64, 64, 8, (150, 130, 70, 255))
    picture.frame(3, 3, 58, 58, 1, (235, 215, 140, 255))
    return picture


def arrow(picture, left, colour, outline):
    # A pointer with its tip at (left + 1, 1).
    for y in range(20):
        for x in range(0, y // 2 + 2):
            if x <= 12:
                picture.put(left + 1 + x, 1 + y, outline if x == 0 or x == y // 2 + 1 or y == 19 else colour)


def cursors():
    # One atlas: the normal look on the left, the moving look on the right.
    picture = Picture(64, 32)
    arrow(picture, 0, (240, 240, 240, 255), (10, 10, 10, 255))
    arrow(picture, 32, (255, 210, 90, 255), (10, 10, 10, 255))
    return picture


def scrollbar_track():
    picture = Picture(16, 64, (30, 40, 60, 200))
    picture.frame(0, 0, 16, 64, 1, (80, 100, 140, 255))
    return picture


def scrollbar_pusher():
    picture = Picture(16, 32, (110, 140, 190, 255))
    picture.frame(0, 0, 16, 32, 2, (170, 195, 235, 255))
    return picture


def round_mask():
    # The hit mask of round buttons: red inside the circle, black outside.
    picture = Picture(64, 64, (0, 0, 0, 255))
    for y in range(64):
        for x in range(64):
            if (x - 31.5) ** 2 + (y - 31.5) ** 2 <= 32 * 32:
                picture.put(x, y, (255, 0, 0, 255))
    return picture


# Cells of the window test atlas, 16 x 16 pixels in row 0: their colours are what the test reads back.
ATLAS_CELLS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255, 0, 255), (0, 255, 255),
               (255, 255, 255), (255, 128, 0)]


def flat_atlas():
    picture = Picture(128, 64, (0, 0, 0, 255))
    for index, colour in enumerate(ATLAS_CELLS):
        picture.rect(16 * index, 0, 16, 16, colour + (255,))
    # A nine-slice frame at (0, 16, 32, 32): 8-pixel dark blue border, grey centre.
    picture.rect(0, 16, 32, 32, (0, 0, 160, 255))
    picture.rect(8, 24, 16, 16, (160, 160, 160, 255))
    return picture


# The control looks: one flat colour per state row (normal, hover, disabled, pressed from the top) and, for
# two-column toggles, the toggled states in the right half. Window tests read these colours back.
BUTTON_ROWS = [(60, 90, 140), (90, 130, 200), (80, 80, 80), (200, 80, 40)]
BUTTON2_ROWS = [(50, 110, 110), (80, 160, 160), (70, 70, 70), (190, 110, 30)]
TOGGLED_ROWS = [(40, 160, 60), (80, 210, 100), (40, 80, 40), (0, 0, 0)]
PROGRESS_FOREGROUND = (40, 200, 80)
SLIDING_NORMAL = (50, 60, 100)
SLIDING_HIGHLIGHT = (230, 180, 40)
WHITE_TRANS_33 = (255, 255, 255, 84)
# The countdown panel of timed mission goals: white at three quarters of full opacity.
WHITE_TRANS_75 = (255, 255, 255, 191)


def state_rows(width, height, columns):
    # columns: a list of row-colour lists, left to right.
    picture = Picture(width, height)
    column_width = width // len(columns)
    row_height = height // 4
    for column, rows in enumerate(columns):
        for row, colour in enumerate(rows):
            picture.rect(column * column_width, row * row_height, column_width, row_height, colour + (255,))
    return picture


def flat(width, height, colour):
    return Picture(width, height, colour + (255,))


# The front end: the menu frame, the hover look of menu buttons and the icons of the lobby's slots.
MENU_FRAME_FILL = (14, 22, 40, 225)
MENU_FRAME_EDGE = (120, 150, 200, 255)
# The strategy screens that fill the view hide what lies behind them.
MENU_FRAME_OPAQUE_FILL = MENU_FRAME_FILL[:3] + (255,)
MENU_SHADE = (4, 6, 12, 170)
READY_GREY = (150, 150, 150, 255)


def menu_frame(fill=MENU_FRAME_FILL):
    picture = Picture(64, 64, fill)
    picture.frame(0, 0, 64, 64, 2, MENU_FRAME_EDGE)
    picture.frame(4, 4, 56, 56, 1, (60, 80, 120, 255))
    return picture


def disc(picture, colour, radius, centre=15.5):
    for y in range(picture.height):
        for x in range(picture.width):
            if (x - centre) ** 2 + (y - centre) ** 2 <= radius * radius:
                picture.put(x, y, colour)


def race_glyph(mark):
    g = Glyph()
    if mark == "bar":  # the humans: a shield with a star
        g.path([(8, 7), (24, 7), (24, 16), (16, 26), (8, 16), (8, 7)], 2.0)
        star = [(16 + (7 if k % 2 == 0 else 3) * math.sin(k * math.pi / 5),
                 16 - (7 if k % 2 == 0 else 3) * math.cos(k * math.pi / 5)) for k in range(10)]
        g.polygon([(x, y - 1) for x, y in star])
    elif mark == "cross":  # the xor: three claws
        for dx in (-6, 0, 6):
            g.polygon([(16 + dx - 2.5, 26), (16 + dx * 1.4, 5), (16 + dx + 2.5, 26)])
        g.line(7, 25, 25, 25, 2.4)
    elif mark == "ring":  # the arthrox: a hive cell with mandibles
        hexagon = [(16 + 7 * math.cos(k * math.pi / 3), 15 + 7 * math.sin(k * math.pi / 3)) for k in range(6)]
        g.path(hexagon + [hexagon[0]], 2.2).disc(16, 15, 2.5)
        g.ring(9, 25, 5, 2.0, 270, 360).ring(23, 25, 5, 2.0, 180, 270)
    else:  # the random choice: a die
        g.path([(8, 8), (24, 8), (24, 24), (8, 24), (8, 8)], 2.0)
        for cx, cy in ((12, 12), (20, 12), (16, 16), (12, 20), (20, 20)):
            g.disc(cx, cy, 1.8)
    return g


def race_icon(colour, mark):
    # The race's emblem in light lines on a disc of its colour: the humans a shield with a star, the xor
    # three claws, the arthrox a hive cell with mandibles, the random choice a die.
    picture = Picture(32, 32)
    light = (235, 240, 250)
    glyph = race_glyph(mark)
    for y in range(32):
        for x in range(32):
            edge = min(1.0, max(0.0, 14.5 - math.hypot(x + 0.5 - 16, y + 0.5 - 16)))
            if edge <= 0.0:
                continue
            a = glyph.coverage(x, y)
            rgb = tuple(int(round(c * (1 - a) + l * a)) for c, l in zip(colour, light))
            picture.put(x, y, rgb + (int(round(255 * edge)),))
    return picture


def unknown_icon():
    # A grey square with a light question-like hook and dot.
    picture = Picture(32, 32, (70, 75, 90, 255))
    picture.frame(0, 0, 32, 32, 2, (130, 135, 150, 255))
    light = (220, 220, 230, 255)
    picture.rect(11, 7, 10, 3, light)
    picture.rect(19, 9, 3, 7, light)
    picture.rect(14, 15, 6, 3, light)
    picture.rect(14, 17, 3, 4, light)
    picture.rect(14, 23, 3, 3, light)
    return picture


def sign_icon(on):
    # The technology sign: a lit chip when enough trees are chosen, a dark one otherwise.
    picture = Picture(32, 32)
    colour = (90, 200, 250, 255) if on else (60, 60, 70, 255)
    picture.rect(6, 6, 20, 20, colour)
    picture.frame(6, 6, 20, 20, 2, (230, 240, 250, 255) if on else (110, 110, 120, 255))
    for i in range(9, 24, 5):
        picture.rect(i, 2, 2, 4, colour)
        picture.rect(i, 26, 2, 4, colour)
    return picture


def ready_off():
    picture = Picture(32, 32)
    disc(picture, (60, 60, 60, 255), 12)
    disc(picture, (30, 30, 30, 255), 8)
    return picture


def emblem():
    # White, so the slot's ready tint (pale green) shows on it.
    picture = Picture(32, 32)
    for y in range(4, 28):
        half = 12 if y < 16 else max(0, 12 - (y - 16))
        picture.rect(16 - half, y, 2 * half, 1, (255, 255, 255, 255))
    picture.frame(10, 9, 12, 8, 1, (170, 170, 170, 255))
    return picture


def slot_frame():
    # A lobby slot: a thin frame (2-pixel border) around a translucent centre.
    picture = Picture(16, 16, (18, 28, 50, 200))
    picture.frame(0, 0, 16, 16, 2, (90, 120, 170, 255))
    return picture


def galaxy_icon(kind):
    # The lobby's galaxy type button: a pale spiral of two arms, an orange disc, or a scatter of star clusters,
    # in the four state rows of a button (normal, hover brighter frame, disabled dimmed, pressed).
    import math
    picture = Picture(48, 192)
    frames = [(90, 120, 170), (160, 190, 240), (70, 70, 80), (220, 110, 60)]
    for row, edge in enumerate(frames):
        top = row * 48
        dim = 0.45 if row == 2 else 1.0

        def tone(colour):
            return tuple(int(c * dim) for c in colour) + (255,)

        picture.rect(0, top, 48, 48, (12, 18, 34, 255))
        picture.frame(0, top, 48, 48, 2, edge + (255,))
        if kind == "disc":
            for y in range(48):
                for x in range(48):
                    d = (x - 23.5) ** 2 + (y - 23.5) ** 2
                    if d <= 16 * 16:
                        picture.put(x, top + y, tone((255, 220, 140) if d <= 36 else (240, 150, 40)))
        elif kind == "spiral":
            for arm in (0.0, math.pi):
                for step in range(60):
                    t = step / 10.0
                    x = 24 + 2.6 * t * math.cos(t + arm)
                    y = 24 + 2.6 * t * math.sin(t + arm)
                    picture.rect(int(x) - 1, top + int(y) - 1, 3, 3, tone((170, 200, 255)))
        else:
            for cx, cy in ((12, 14), (30, 10), (22, 26), (36, 32), (12, 36)):
                picture.rect(cx - 2, top + cy - 2, 5, 5, tone((220, 220, 160)))
    return picture


def front_end(folder):
    menu_frame().save(os.path.join(folder, "MenuFrame.png"))
    menu_frame(MENU_FRAME_OPAQUE_FILL).save(os.path.join(folder, "MenuFrameOpaque.png"))
    slot_frame().save(os.path.join(folder, "SlotFrame.png"))
    state_rows(64, 64, [[(110, 160, 230), (140, 190, 250), (80, 80, 80), (220, 110, 60)]]).save(
        os.path.join(folder, "ButtonHover.png"))
    Picture(8, 8, (255, 255, 255, 255)).save(os.path.join(folder, "White.png"))
    Picture(8, 8, MENU_SHADE).save(os.path.join(folder, "MenuShade.png"))
    Picture(8, 8, (120, 170, 255, 90)).save(os.path.join(folder, "Hovered.png"))
    race_icon((40, 90, 170), "bar").save(os.path.join(folder, "TechcoreHuman.png"))
    race_icon((150, 40, 50), "cross").save(os.path.join(folder, "TechcoreXor.png"))
    race_icon((60, 140, 40), "ring").save(os.path.join(folder, "TechcoreArthrox.png"))
    race_icon((110, 110, 120), "dots").save(os.path.join(folder, "TechcoreRandom.png"))
    unknown_icon().save(os.path.join(folder, "Unknown.png"))
    sign_icon(True).save(os.path.join(folder, "TechSignOn.png"))
    sign_icon(False).save(os.path.join(folder, "TechSignOff.png"))
    ready_off().save(os.path.join(folder, "ReadySignOff.png"))
    emblem().save(os.path.join(folder, "FactionEmblem1.png"))
    galaxy_icon("spiral").save(os.path.join(folder, "GalaxySpiral.png"))
    galaxy_icon("disc").save(os.path.join(folder, "GalaxyDisc.png"))
    galaxy_icon("cluster").save(os.path.join(folder, "GalaxyCluster.png"))


# The main bar and the in-game menu: title-bar strip, research bar frame and fills, the bar's buttons, the
# ready sign and the resource icons (Common1-3 for ore, boronium and choxid; Res4-9 two per race; Race1-2).
MAIN_BAR_FILL = (10, 16, 30, 235)
MAIN_BAR_EDGE = (90, 120, 170, 255)
RESOURCE_ICON_COLOURS = {
    "Common1": (150, 120, 90), "Common2": (90, 170, 230), "Common3": (170, 220, 90),
    "Res4": (230, 200, 70), "Res5": (200, 90, 80), "Res6": (80, 220, 220), "Res7": (170, 110, 230),
    "Res8": (110, 190, 70), "Res9": (220, 130, 50),
    # The race resources in general, as the planet components' tooltips show their costs.
    "Race1": (215, 215, 225), "Race2": (120, 140, 230),
}


def main_bar_strip():
    picture = Picture(16, 16, MAIN_BAR_FILL)
    picture.rect(0, 14, 16, 2, MAIN_BAR_EDGE)
    return picture


def research_frame():
    # A 3-pixel frame (the fills sit inside its padding) around a dark well.
    picture = Picture(32, 16, (6, 10, 20, 255))
    picture.frame(0, 0, 32, 16, 2, MAIN_BAR_EDGE)
    picture.frame(2, 2, 28, 12, 1, (40, 55, 85, 255))
    return picture


def ready_on():
    picture = Picture(32, 32)
    disc(picture, (40, 110, 40, 255), 12)
    disc(picture, (120, 230, 110, 255), 8)
    return picture


def resource_icon(colour):
    # A faceted crystal: a diamond of the resource's colour with a lighter upper half.
    picture = Picture(32, 32)
    light = tuple(min(255, c + 60) for c in colour) + (255,)
    for y in range(4, 28):
        half = y - 4 if y < 16 else 27 - y
        picture.rect(16 - half, y, 2 * half, 1, light if y < 16 else colour + (255,))
    return picture


def news_icon():
    # The news button's icon: a folded news sheet with a dark headline and grey lines of print.
    picture = Picture(32, 32)
    picture.rect(5, 5, 22, 22, (225, 228, 235, 255))
    picture.frame(5, 5, 22, 22, 1, (120, 130, 150, 255))
    for k in range(5):
        picture.rect(21 + k, 5 + k, 6 - k, 1, (0, 0, 0, 0))
    picture.rect(21, 5, 1, 6, (120, 130, 150, 255))
    picture.rect(21, 10, 6, 1, (120, 130, 150, 255))
    picture.rect(8, 8, 11, 4, (40, 50, 80, 255))
    for y in (14, 17, 20, 23):
        picture.rect(8, y, 16, 1, (110, 115, 125, 255))
    return picture


def main_bar(folder):
    main_bar_strip().save(os.path.join(folder, "MainBarStrip.png"))
    research_frame().save(os.path.join(folder, "ResearchBarFrame.png"))
    flat(8, 8, (90, 170, 240)).save(os.path.join(folder, "ResearchFillLight.png"))
    flat(8, 8, (40, 75, 120)).save(os.path.join(folder, "ResearchFillDark.png"))
    state_rows(64, 64, [[(40, 70, 120), (70, 110, 170), (60, 60, 60), (150, 90, 40)]]).save(
        os.path.join(folder, "MainBarButton.png"))
    state_rows(64, 64, [[(60, 120, 60), (90, 160, 80), (60, 60, 60), (150, 110, 40)]]).save(
        os.path.join(folder, "NextRoundButton.png"))
    ready_on().save(os.path.join(folder, "ReadySignReady.png"))
    news_icon().save(os.path.join(folder, "MainBarNews.png"))
    for name, colour in RESOURCE_ICON_COLOURS.items():
        resource_icon(colour).save(os.path.join(folder, "Resource" + name + ".png"))


def options_and_credits(folder):
    # The options' key row (a dark row with a light rim: the hover and capture tints colour it), the volume
    # slider's track and pusher, and the emblem the credits show.
    row = Picture(16, 16, (30, 40, 60, 230))
    row.frame(0, 0, 16, 16, 2, (200, 210, 230, 255))
    row.save(os.path.join(folder, "Panel.png"))
    track = Picture(16, 8, (25, 35, 55, 255))
    track.frame(0, 0, 16, 8, 2, (110, 140, 190, 255))
    track.save(os.path.join(folder, "SliderTrack.png"))
    pusher = Picture(12, 20, (200, 215, 240, 255))
    pusher.frame(0, 0, 12, 20, 2, (90, 120, 170, 255))
    pusher.save(os.path.join(folder, "SliderPusher.png"))
    emblem = Picture(128, 128)
    for y in range(128):
        for x in range(128):
            d = ((x - 63.5) ** 2 + (y - 63.5) ** 2) ** 0.5
            if d < 62:
                emblem.put(x, y, (40, 70, 130, 255) if d < 54 else (220, 190, 110, 255))
    for i in range(24, 104):
        emblem.rect(i, 64 - (i - 24) // 3, 2, 2, (235, 235, 245, 255))
        emblem.rect(i, 64 + (i - 24) // 3, 2, 2, (235, 235, 245, 255))
    emblem.save(os.path.join(folder, "CreditsEmblem.png"))


# ---- fleet manager and fleet tree -------------------------------------------------------------------------

# Region codes of the scheme pictures, in the red channel as (code * 32 + 16): the fragment program
# "GuiSpaceshipSchemePixelShader" tints each region by its health value. Green is the shading, alpha the
# coverage. 0 weapon, 1 defense, 2 energy, 3 engine, 4 electronics, 5 hull outline, 6 shield ring, 7 special.
SCHEME_REGIONS = {"weapon": 0, "defense": 1, "energy": 2, "engine": 3, "electronics": 4, "hull": 5,
                  "shield": 6, "special": 7}
SCHEME_SIZE = (128, 64)


def hull_boards():
    """The slot cells of every hull of the shipped hull graph files: hull id -> set of (column, row)."""
    import re
    boards = {}
    data = os.path.join(ROOT, "content", "data")
    for name in sorted(os.listdir(data)):
        if not (name.startswith("shiphulls") and name.endswith(".graphml")):
            continue
        with open(os.path.join(data, name), encoding="utf-8") as source:
            text = source.read()
        current = None
        for label in re.findall(r"<y:NodeLabel>([^<]*)</y:NodeLabel>", text):
            words = label.split()
            if len(words) == 2 and words[0] == "hull":
                current = boards.setdefault(words[1], set())
            elif current is not None and len(words) == 2 and words[0] == "slot" and "/" in words[1]:
                column, row = words[1].split("/")
                current.add((int(column), int(row)))
    return boards


# The colour chooser's preview ships (src/shipdesigner/ModelPreviewScene.cpp): no technology unlocks them, so
# no unit of theirs is ever shown in a scheme.
PREVIEW_HULLS = ("Humans/ShipHull/Cruiser1", "Xor/Module/Heavy_Civil_A1", "Arthrox/ShipHull/Giant_Head1")


def shipped_hull_ids():
    """The hulls a unit can be built on: not the internal ones (a wreck's explosion), not the ship designer's
    placeholder modules ("/ShipDesigner") and not the colour chooser's preview ships."""
    import re
    with open(os.path.join(ROOT, "content", "data", "shiphulldata.xml"), encoding="utf-8") as source:
        text = source.read()
    ids = []
    for hull in re.findall(r"<shiphull>(.*?)</shiphull>", text, re.S):
        ident = re.search(r"<id>([^<]*)</id>", hull).group(1)
        internal = re.search(r"<special>\s*internal\s*</special>", hull) is not None
        if not internal and not ident.endswith("/ShipDesigner") and ident not in PREVIEW_HULLS:
            ids.append(ident)
    return ids


def scheme_picture(cells):
    """The hull's board seen from above, the bow to the right: the slot cells split into bands (engine aft,
    energy and defense amidships, weapons and electronics forward, special at the core), the hull's
    outline around them and the shield as an ellipse around everything."""
    width, height = SCHEME_SIZE
    picture = Picture(width, height)
    if not cells:
        cells = {(c, r) for c in range(6) for r in range(3)}
    columns = [c for c, _ in cells]
    rows = [r for _, r in cells]
    c0, c1, r0, r1 = min(columns), max(columns), min(rows), max(rows)
    span_c, span_r = c1 - c0 + 1, r1 - r0 + 1
    cell = max(2, min((width - 28) // span_c, (height - 20) // span_r))
    left = (width - cell * span_c) // 2
    top = (height - cell * span_r) // 2

    def code(region, shade=255, alpha=255):
        return (SCHEME_REGIONS[region] * 32 + 16, shade, 0, alpha)

    cx, cy = width / 2.0 - 0.5, height / 2.0 - 0.5
    rx, ry = width / 2.0 - 1, height / 2.0 - 1
    for y in range(height):
        for x in range(width):
            d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
            if 0.82 <= d <= 1.0:
                picture.put(x, y, code("shield", 200, 200))
    middle = (r0 + r1) / 2.0
    for column, row in cells:
        fraction = (column - c0 + 0.5) / span_c
        if fraction < 0.25:
            region = "engine"
        elif fraction < 0.5:
            region = "energy" if row <= middle else "defense"
        elif fraction < 0.75:
            region = "special" if abs(row - middle) < 0.6 else "defense"
        else:
            region = "electronics" if abs(row - middle) < 0.6 else "weapon"
        x, y = left + (column - c0) * cell, top + (row - r0) * cell
        picture.rect(x, y, cell, cell, code(region, 230))
        picture.frame(x, y, cell, cell, 1, code(region, 150))
    # The outline: every empty pixel next to a slot cell.
    filled = [[picture.pixels[y * width + x][3] == 255 and picture.pixels[y * width + x][0] // 32 != 6
               for x in range(width)] for y in range(height)]
    for y in range(height):
        for x in range(width):
            if filled[y][x]:
                continue
            near = any(0 <= x + dx < width and 0 <= y + dy < height and filled[y + dy][x + dx]
                       for dx in (-2, -1, 0, 1, 2) for dy in (-2, -1, 0, 1, 2))
            if near:
                picture.put(x, y, code("hull", 255))
    return picture


def scheme_file_name(hull_id):
    return "Scheme_" + hull_id.replace("/", "_") + ".png"


def tree_icon(last):
    # The branch line of a tree row: down from the top and right to the row's middle; a middle row goes on down.
    picture = Picture(20, 20)
    colour = (170, 190, 220, 255)
    picture.rect(9, 0, 2, 11 if last else 20, colour)
    picture.rect(9, 9, 11, 2, colour)
    return picture


def opener_icon():
    picture = Picture(20, 20)
    picture.frame(3, 3, 14, 14, 1, (170, 190, 220, 255))
    picture.rect(6, 9, 8, 2, (220, 230, 245, 255))
    picture.rect(9, 6, 2, 8, (220, 230, 245, 255))
    return picture


def cancel_button():
    # Four state rows like the other buttons, each a dark square with a cross.
    picture = Picture(64, 64)
    looks = [(90, 30, 30), (140, 45, 45), (60, 60, 60), (180, 70, 40)]
    for index, colour in enumerate(looks):
        y0 = index * 16
        picture.rect(0, y0, 64, 16, colour + (255,))
        for i in range(10):
            picture.rect(27 + i, y0 + 3 + i, 2, 1, (235, 225, 225, 255))
            picture.rect(36 - i, y0 + 3 + i, 2, 1, (235, 225, 225, 255))
    return picture


def in_fleet_icon(highlighted):
    picture = Picture(24, 24)
    rim = (220, 200, 110, 255) if highlighted else (110, 120, 140, 255)
    body = (90, 170, 90, 255) if highlighted else (40, 50, 70, 200)
    disc(picture, rim, 9, 11.5)
    disc(picture, body, 7, 11.5)
    return picture


def fleet_images(folder):
    tree_icon(False).save(os.path.join(folder, "TreeMiddle.png"))
    tree_icon(True).save(os.path.join(folder, "TreeLast.png"))
    opener_icon().save(os.path.join(folder, "TreeOpener.png"))
    Picture(8, 8, (150, 40, 40, 200)).save(os.path.join(folder, "RowRed.png"))
    Picture(8, 8, (50, 130, 60, 200)).save(os.path.join(folder, "RowGreen.png"))
    cancel_button().save(os.path.join(folder, "Cancel2.png"))
    in_fleet_icon(True).save(os.path.join(folder, "InFleetHighlighted.png"))
    in_fleet_icon(False).save(os.path.join(folder, "InFleetNormal.png"))
    boards = hull_boards()
    entries = []
    for hull_id in shipped_hull_ids():
        scheme_picture(boards.get(hull_id, set())).save(os.path.join(folder, scheme_file_name(hull_id)))
        entries.append("""    <texture>
      <id>SpaceshipScheme/%s</id>
      <image>%s</image>
      <size width="%d" height="%d"/>
    </texture>
""" % (hull_id, scheme_file_name(hull_id), SCHEME_SIZE[0], SCHEME_SIZE[1]))
    write_output(os.path.join(folder, "Gui_SpaceshipSchemeTextures.xml"), """<?xml version="1.0" encoding="UTF-8"?>
<!-- Written by tools/make_gui_images.py: the scheme picture of every shipped hull (region codes in red,
     shading in green), tinted by the spaceship scheme's own program. -->
<textures>
  <textureBank id="General/SpaceshipSchemes">
""" + "".join(entries) + """  </textureBank>
</textures>
""")
# The planet management screen: its panel frame and screen shade, the trend arrows and the planet attribute
# icons (white shapes: the screen tints them green for good and red for bad attributes).
def trend_arrow(direction):
    picture = Picture(16, 16)
    for j in range(8):
        y = 4 + j if direction > 0 else 11 - j
        if direction == 0:
            picture.rect(2, 6, 12, 4, (235, 235, 235, 255))
            continue
        picture.rect(8 - j, y, 2 * j + 1, 1, (235, 235, 235, 255))
    if direction != 0:
        picture.rect(6, 8 if direction > 0 else 2, 5, 6, (235, 235, 235, 255))
    return picture


def attribute_icon(shape):
    picture = Picture(32, 32)
    white = (245, 245, 245, 255)
    picture.frame(0, 0, 32, 32, 2, white)
    if shape == "ring":
        for y in range(32):
            for x in range(32):
                d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
                if 6 < d < 10:
                    picture.put(x, y, white)
    elif shape == "cross":
        for i in range(6, 26):
            picture.rect(i, i, 2, 2, white)
            picture.rect(31 - i - 1, i, 2, 2, white)
    elif shape == "wave":
        for x in range(6, 26):
            picture.rect(x, 15 + (3 if (x // 3) % 2 else -3), 2, 2, white)
    elif shape == "dots":
        for x, y in ((9, 9), (20, 9), (9, 20), (20, 20), (15, 15)):
            picture.rect(x, y, 4, 4, white)
    elif shape == "bars":
        for x in (8, 14, 20):
            picture.rect(x, 8, 3, 16, white)
    elif shape == "star":
        picture.rect(14, 6, 4, 20, white)
        picture.rect(6, 14, 20, 4, white)
    else:
        picture.rect(8, 8, 16, 16, white)
    return picture


PLANET_ATTRIBUTE_SHAPES = {
    "GuildExplorer": "star", "GuildMercenaries": "cross", "GuildScientists": "ring", "GuildTrader": "dots",
    "XenoRuins": "bars", "DisruptedMagneticField": "ring", "SeismicInstability": "wave",
    "ToxicAtmosphere": "dots",
}


def planet_management(folder):
    frame = Picture(16, 16, (12, 20, 36, 225))
    frame.frame(0, 0, 16, 16, 2, (90, 120, 170, 255))
    frame.save(os.path.join(folder, "PlanetPanel.png"))
    flat(8, 8, (4, 8, 16)).save(os.path.join(folder, "PlanetBackground.png"))
    for name, direction in (("Up", 1), ("Hold", 0), ("Down", -1)):
        trend_arrow(direction).save(os.path.join(folder, "Trend" + name + ".png"))
    for name, shape in PLANET_ATTRIBUTE_SHAPES.items():
        attribute_icon(shape).save(os.path.join(folder, "PlanetAttribute" + name + ".png"))
# The diplomacy screen: relation icons (a disc with a mark: alliance two joined bars, cease-fire a white
# bar, war a cross, no relation a grey ring), the guild bonus stars, the relation buttons and the highlight
# behind a button the other side asked for.
DIPLOMACY_BUTTON_ROWS = [(50, 80, 130), (80, 120, 190), (60, 60, 66), (200, 120, 40)]
DIPLOMACY_TOGGLED_ROWS = [(60, 140, 80), (90, 180, 110), (46, 96, 60), (0, 0, 0)]


def relation_icon(colour, mark):
    picture = Picture(32, 32)
    if mark == "none":
        disc(picture, (140, 140, 150, 255), 13)
        disc(picture, (0, 0, 0, 0), 9)
        return picture
    disc(picture, colour + (255,), 14)
    light = (240, 240, 240, 255)
    if mark == "alliance":
        picture.rect(7, 12, 18, 3, light)
        picture.rect(7, 18, 18, 3, light)
        picture.rect(14, 9, 4, 15, light)
    elif mark == "ceasefire":
        picture.rect(7, 14, 18, 4, light)
    elif mark == "war":
        for i in range(16):
            picture.rect(8 + i, 8 + i, 2, 2, light)
            picture.rect(22 - i, 8 + i, 2, 2, light)
    return picture


def star(colour):
    # A five-pointed star filled by point-in-polygon test.
    import math
    picture = Picture(16, 16)
    points = []
    for k in range(10):
        radius = 7.5 if k % 2 == 0 else 3.2
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((7.5 + radius * math.cos(angle), 8.0 + radius * math.sin(angle)))
    for y in range(16):
        for x in range(16):
            px, py = x + 0.5, y + 0.5
            inside = False
            for i in range(10):
                (x1, y1), (x2, y2) = points[i], points[(i + 1) % 10]
                if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
                    inside = not inside
            if inside:
                picture.put(x, y, colour + (255,))
    return picture


def request_glow():
    picture = Picture(16, 16, (230, 170, 40, 90))
    picture.frame(0, 0, 16, 16, 3, (250, 200, 60, 255))
    return picture


def diplomacy(folder):
    relation_icon(None, "none").save(os.path.join(folder, "DiplomacyNone.png"))
    relation_icon((40, 150, 70), "alliance").save(os.path.join(folder, "DiplomacyAlliance.png"))
    relation_icon((200, 160, 30), "ceasefire").save(os.path.join(folder, "DiplomacyCeaseFire.png"))
    relation_icon((190, 40, 30), "war").save(os.path.join(folder, "DiplomacyWar.png"))
    star((250, 210, 60)).save(os.path.join(folder, "GuildStarEnabled.png"))
    star((110, 110, 110)).save(os.path.join(folder, "GuildStarDisabled.png"))
    state_rows(128, 64, [DIPLOMACY_BUTTON_ROWS, DIPLOMACY_TOGGLED_ROWS]).save(
        os.path.join(folder, "DiplomacyButton.png"))
    request_glow().save(os.path.join(folder, "DiplomacyRequestGlow.png"))
def pre_battle(folder):
    # The pre-battle screen: the see-through black matte over the view, the frame of its list and the grey
    # "not ready" sign of its faction rows.
    Picture(8, 8, (0, 0, 0, 153)).save(os.path.join(folder, "BlackTrans60.png"))
    frame = Picture(64, 64, (16, 22, 38, 235))
    frame.frame(0, 0, 64, 64, 2, (170, 120, 60, 255))
    frame.frame(4, 4, 56, 56, 1, (90, 70, 50, 255))
    frame.save(os.path.join(folder, "PreBattleFrame.png"))
    sign = Picture(32, 32)
    disc(sign, (110, 40, 30, 255), 12)
    disc(sign, (200, 80, 60, 255), 8)
    sign.save(os.path.join(folder, "ReadySignNotReady.png"))


# The research screen: the technology card's three backgrounds (framed; hovered lighter, selected amber) and
# its translucent progress fill, the twelve technology class icons (ship classes blue, planet classes green,
# each with its own mark) and the eight tech core icons that the race cores do not already have.
RESEARCH_CARD = {"Normal": ((18, 28, 48, 235), (90, 120, 170, 255)),
                 "Hovered": ((30, 46, 76, 240), (150, 180, 230, 255)),
                 "Selected": ((52, 40, 14, 240), (240, 190, 60, 255))}
SHIP_CLASS_MARKS = {"ShipConstructions": "frame", "Energy": "bolt", "Weapon": "cross", "Electronics": "dots",
                    "Defense": "shield", "Special": "ring"}
PLANET_CLASS_MARKS = {"Industry": "bars", "Culture": "ring", "Research": "dots", "Defense": "shield",
                      "Orbital": "orbit", "Special": "cross"}
CORE_MARKS = {"LaserWeapons": ((200, 40, 40), "bar"), "IonWeapons": ((60, 140, 220), "dots"),
              "AntimatterWeapons": ((150, 60, 200), "ring"), "PlasmaWeapons": ((230, 130, 30), "cross"),
              "BasicComponents1": ((120, 120, 130), "1"), "BasicComponents2": ((110, 170, 120), "2"),
              "BasicComponents3": ((170, 110, 90), "3"), "BasicComponents4": ((170, 160, 80), "4")}


def research_card(fill, edge):
    picture = Picture(32, 32, fill)
    picture.frame(0, 0, 32, 32, 2, edge)
    return picture


def class_mark(picture, mark, light):
    if mark == "frame":
        picture.frame(9, 9, 14, 14, 3, light)
    elif mark == "bolt":
        for i in range(14):
            picture.rect(18 - i // 2, 8 + i, 3, 1, light)
        picture.rect(12, 15, 9, 2, light)
    elif mark == "cross":
        picture.rect(14, 8, 4, 16, light)
        picture.rect(8, 14, 16, 4, light)
    elif mark == "dots":
        for cx, cy in ((10, 10), (19, 10), (10, 19), (19, 19)):
            picture.rect(cx, cy, 4, 4, light)
    elif mark == "shield":
        for y in range(8, 24):
            half = 7 if y < 16 else max(1, 7 - (y - 16))
            picture.rect(16 - half, y, 2 * half, 1, light)
    elif mark == "ring":
        disc(picture, light, 8)
        disc(picture, (0, 0, 0, 0), 5)
    elif mark == "bars":
        for i, h in enumerate((8, 12, 16)):
            picture.rect(8 + i * 6, 24 - h, 4, h, light)
    elif mark == "orbit":
        disc(picture, light, 4)
        picture.frame(6, 6, 20, 20, 2, light)
    elif mark == "bar":
        picture.rect(7, 14, 18, 4, light)
    elif mark in "1234":
        for k in range(int(mark)):
            picture.rect(8 + k * 5, 9, 3, 14, light)


def class_icon(colour, mark):
    picture = Picture(32, 32)
    disc(picture, colour + (255,), 14)
    class_mark(picture, mark, (240, 240, 240, 255))
    return picture


def research(folder):
    for name, (fill, edge) in RESEARCH_CARD.items():
        research_card(fill, edge).save(os.path.join(folder, "ResearchTech" + name + ".png"))
    Picture(8, 8, (70, 170, 90, 110)).save(os.path.join(folder, "ResearchTechProgress.png"))
    column = Picture(16, 16, (8, 14, 26, 200))
    column.frame(0, 0, 16, 16, 2, (60, 80, 120, 255))
    column.save(os.path.join(folder, "ResearchClassBackground.png"))
    for name, mark in SHIP_CLASS_MARKS.items():
        class_icon((50, 90, 160), mark).save(os.path.join(folder, "ResearchShipClass" + name + ".png"))
    for name, mark in PLANET_CLASS_MARKS.items():
        class_icon((50, 130, 70), mark).save(os.path.join(folder, "ResearchPlanetClass" + name + ".png"))
    for name, (colour, mark) in CORE_MARKS.items():
        class_icon(colour, mark).save(os.path.join(folder, "Techcore" + name + ".png"))
def match_statistics(folder):
    # The match statistics screen: its columns and backdrop rows take the galaxy map's see-through "Blue".
    # The opaque ground of the screen: the match it closes is not seen behind it.
    Picture(8, 8, (8, 12, 26, 255)).save(os.path.join(folder, "MatchStatisticsBackground.png"))
# The planet components' icons: one 64 x 64 picture per "iconTexture" of the component file (a shape per
# kind of building on a tinted plate), a variant per race for components of a shared research tree, and
# the generation badges of the component list; with their texture bank, written here too.
PLANET_COMPONENT_COLOURS = {
    "Defense": (170, 60, 50), "Research": (60, 110, 190), "Industrial": (180, 130, 40),
    "Culture": (150, 70, 160), "Colony": (60, 150, 90), "Shipyard": (90, 110, 130),
    "RepairDock": (70, 140, 150), "PlanetaryShield": (60, 150, 190), "XenoResearcher": (120, 160, 60),
    "Invasion": (160, 80, 40), "XenoRuin": (120, 110, 90),
}
RACE_TINTS = {"humans": (1.0, 1.0, 1.0), "xor": (0.8, 1.0, 0.8), "arthrox": (1.0, 0.85, 0.7)}


def planet_component_icon(kind, tint=(1.0, 1.0, 1.0)):
    base = PLANET_COMPONENT_COLOURS.get(kind, (110, 110, 120))
    colour = tuple(min(255, int(c * t)) for c, t in zip(base, tint))
    dark = tuple(c // 3 for c in colour) + (255,)
    light = tuple(min(255, c + 90) for c in colour) + (255,)
    picture = Picture(64, 64, dark)
    picture.frame(0, 0, 64, 64, 3, colour + (255,))
    # A building silhouette: a wide base, a tower whose height tells the kind apart, a light window row.
    height = 14 + (sum(ord(ch) for ch in kind) % 5) * 6
    picture.rect(12, 48, 40, 6, colour + (255,))
    picture.rect(22, 48 - height, 20, height, colour + (255,))
    for x in range(25, 40, 5):
        picture.rect(x, 52 - height, 3, 4, light)
    disc(picture, light, 5, centre=13.5)
    return picture


def stage_badge(stage):
    picture = Picture(16, 16)
    disc(picture, (230, 190, 60, 255), 7, centre=7.5)
    for i in range(stage):
        picture.rect(4 + i * 3, 5, 2, 6, (60, 40, 10, 255))
    return picture


def planet_component_icon_ids():
    import re
    with open(os.path.join(ROOT, "content", "data", "PlanetComponents.xml"), encoding="utf-8") as data:
        text = data.read()
    shared_trees = []
    tech = os.path.join(ROOT, "content", "techxml")
    for name in sorted(os.listdir(tech)):
        if name.startswith("Techtree") and name not in ("TechtreeHumans.xml", "TechtreeXor.xml",
                                                        "TechtreeArthrox.xml"):
            with open(os.path.join(tech, name), encoding="utf-8") as tree:
                shared_trees.append(tree.read())
    icons = []
    for block in re.findall(r"<(pc[a-z]+)>(.*?)</\1>", text, re.S):
        body = block[1]
        icon = re.search(r"<iconTexture>([^<]+)</iconTexture>", body)
        ident = re.search(r"<id>([^<]+)</id>", body)
        if not icon or not ident:
            continue
        shared = any("planetcomponent " + ident.group(1) + "<" in tree for tree in shared_trees)
        for race in (RACE_TINTS if shared else [None]):
            entry = (icon.group(1), race)
            if entry not in icons:
                icons.append(entry)
    return icons


def planet_components(folder):
    entries = []
    for icon, race in planet_component_icon_ids():
        kind = icon.split("/")[-1]
        file_name = "PlanetComponent" + kind + ("_" + race if race else "") + ".png"
        texture_id = icon + ("/" + race if race else "")
        planet_component_icon(kind, RACE_TINTS.get(race, (1.0, 1.0, 1.0))).save(os.path.join(folder, file_name))
        entries.append((texture_id, file_name, 64))
    for stage in (2, 3):
        file_name = "ComponentStage%d.png" % stage
        stage_badge(stage).save(os.path.join(folder, file_name))
        entries.append(("Icon/ShipComponentInfo/Stage%d" % stage, file_name, 16))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The planet components' icons and the generation badges of the planet screen's component list.",
             "     Written by tools/make_gui_images.py with its images (TEXTURES_GUI_GENERAL). -->",
             "<textures>", '  <textureBank id="General/PlanetComponents">']
    for texture_id, file_name, size in entries:
        lines += ["    <texture>", "      <id>%s</id>" % texture_id, "      <image>%s</image>" % file_name,
                  '      <size width="%d" height="%d"/>' % (size, size), "    </texture>"]
    lines += ["  </textureBank>", "</textures>", ""]
    write_output(os.path.join(folder, "Gui_PlanetComponentTextures.xml"), "\n".join(lines))
def empire(folder):
    # The Empire screen's row plates: the row itself, the own planet's figures and the stranger's plate.
    row = Picture(16, 16, (14, 22, 40, 230))
    row.frame(0, 0, 16, 16, 2, (70, 100, 150, 255))
    row.save(os.path.join(folder, "EmpireRow.png"))
    points = Picture(16, 16, (24, 48, 40, 235))
    points.frame(0, 0, 16, 16, 1, (80, 150, 110, 255))
    points.save(os.path.join(folder, "EmpireRowPoints.png"))
    unknown = Picture(16, 16, (30, 30, 36, 220))
    unknown.frame(0, 0, 16, 16, 1, (80, 80, 90, 255))
    unknown.save(os.path.join(folder, "EmpireRowUnknown.png"))
# The galaxy map: the star-system name button, the blue extended panel, the white ship and planet icons
# (tinted in code with the owners' colours), one hull outline for every hull icon, the move cursors and the
# emblems 2 to 4 of the front-end bank.
GALAXY_NAME_ROWS = [(20, 30, 60), (40, 70, 130), (30, 30, 30), (90, 60, 30)]


def galaxy_few_ships():
    picture = Picture(64, 64)
    for y in range(12, 52):
        half = (y - 12) * 26 // 40
        picture.rect(32 - half, y, 2 * half + 1, 1, (255, 255, 255, 255))
    picture.frame(28, 40, 9, 12, 2, (120, 120, 120, 255))
    return picture


def galaxy_planet_icon():
    picture = Picture(32, 32)
    disc(picture, (255, 255, 255, 255), 11)
    disc(picture, (200, 200, 200, 255), 5, 12.5)
    return picture


def galaxy_hull_icon():
    picture = Picture(48, 48)
    for y in range(8, 40):
        half = 4 + (y - 8) * 12 // 32
        picture.rect(24 - half, y, 2 * half, 1, (255, 255, 255, 255))
    picture.rect(10, 30, 28, 4, (255, 255, 255, 255))
    return picture


def galaxy_cursors():
    picture = Picture(64, 32)
    arrow(picture, 0, (120, 200, 255, 255), (10, 10, 10, 255))
    arrow(picture, 32, (90, 230, 110, 255), (10, 10, 10, 255))
    for x in range(32 + 14, 32 + 28):
        picture.put(x, 24, (90, 230, 110, 255))
    return picture


def galaxy_emblem(mark):
    picture = emblem()
    for y in range(10, 17):
        for x in range(11, 21):
            picture.put(x, y, (255, 255, 255, 255))
    for k in range(mark):
        picture.rect(12 + 3 * k, 12, 2, 3, (60, 60, 60, 255))
    return picture


# The avoid-systems toggle: blue while off, amber while on (two columns of four state rows each), and its
# icon, a sun behind a red no-entry ring.
AVOID_OFF_ROWS = [(30, 50, 90), (50, 80, 140), (50, 50, 50), (90, 60, 30)]
AVOID_ON_ROWS = [(150, 80, 20), (190, 110, 30), (70, 50, 30), (0, 0, 0)]


def avoid_button():
    picture = state_rows(128, 64, [AVOID_OFF_ROWS, AVOID_ON_ROWS])
    for row in range(4):
        for column in range(2):
            picture.frame(64 * column, 16 * row, 64, 16, 1, (120, 150, 200, 255))
    return picture


def avoid_icon():
    picture = Picture(32, 32)
    disc(picture, (255, 230, 140, 255), 7)
    for y in range(32):
        for x in range(32):
            d = math.hypot(x - 15.5, y - 15.5)
            if 10.5 <= d <= 14 or (d < 12 and abs((x - 15.5) - (y - 15.5)) < 2.2):
                picture.put(x, y, (220, 40, 30, 255))
    return picture


def galaxy_map(folder):
    state_rows(64, 64, [GALAXY_NAME_ROWS]).save(os.path.join(folder, "GalaxyNameButton.png"))
    avoid_button().save(os.path.join(folder, "GalaxyAvoidButton.png"))
    avoid_icon().save(os.path.join(folder, "GalaxyAvoidIcon.png"))
    # "Blue" serves the extended info panel and the match statistics' columns and rows: see-through, so rows
    # and columns that lie over each other show as stripes, with a thin edge.
    blue = Picture(64, 64, (30, 60, 140, 120))
    blue.frame(0, 0, 64, 64, 2, (90, 140, 230, 255))
    blue.save(os.path.join(folder, "GalaxyBlue.png"))
    galaxy_few_ships().save(os.path.join(folder, "GalaxyFewShips.png"))
    galaxy_planet_icon().save(os.path.join(folder, "GalaxyPlanetIcon.png"))
    galaxy_hull_icon().save(os.path.join(folder, "GalaxyHullIcon.png"))
    galaxy_cursors().save(os.path.join(folder, "GalaxyCursors.png"))
    for n in (2, 3, 4):
        galaxy_emblem(n).save(os.path.join(folder, "FactionEmblem%d.png" % n))


def target_cursor():
    # The star system's order cursor: a white cross-hair with a gap at its centre; the view tints it
    # green or blue while a command waits for its target.
    picture = Picture(32, 32)
    white = (255, 255, 255, 255)
    dark = (20, 20, 20, 255)
    for k in list(range(2, 12)) + list(range(20, 30)):
        for offset, colour in ((-1, dark), (1, dark), (0, white)):
            picture.put(k, 16 + offset, colour)
            picture.put(16 + offset, k, colour)
    for angle in range(0, 360, 3):
        x = int(round(16 + 9 * math.cos(math.radians(angle))))
        y = int(round(16 + 9 * math.sin(math.radians(angle))))
        picture.put(x, y, white)
    return picture


def starsystem(folder):
    target_cursor().save(os.path.join(folder, "TargetCursor.png"))


def galaxy_map_editor(folder):
    # The galaxy map editor's home-system emblem: a white 16 x 16 pennant on a staff, tinted in code with
    # the faction's primary colour.
    picture = Picture(16, 16)
    white = (255, 255, 255, 255)
    picture.rect(2, 1, 2, 14, white)
    for row in range(8):
        picture.rect(4, 1 + row, 11 - abs(row - 3) * 2 if row < 7 else 3, 1, white)
    picture.save(os.path.join(folder, "GalaxyMapOwnerIcon.png"))



def editor_ships(folder):
    # The editor's eye button of the ship rows: four state rows like the remove button, a light eye on a
    # dark square, light enough for the code's green and grey tints to show.
    picture = Picture(64, 64)
    looks = [(50, 60, 70), (70, 85, 100), (40, 40, 40), (80, 100, 120)]
    for index, colour in enumerate(looks):
        y0 = index * 16
        picture.rect(0, y0, 64, 16, colour + (255,))
        for dx in range(-12, 13):
            half = int(round(5 * math.sqrt(max(0.0, 1.0 - (dx / 12.5) ** 2))))
            picture.rect(32 + dx, y0 + 8 - half, 1, 2 * half, (235, 235, 235, 255))
        picture.rect(29, y0 + 5, 6, 6, (40, 40, 40, 255))
    picture.save(os.path.join(folder, "EditorEye.png"))


# The ship designer: the picture plate of its list buttons, the component badges (board size, salvo,
# technology core), the three slot looks of the raster boards and one icon per shipped hull and component
# (an atlas of 64 x 64 cells).
DESIGNER_ICON_CLASS_COLOURS = {"Weapon": (200, 80, 60), "Armor": (150, 150, 160), "Shield": (70, 140, 220),
                               "Energy": (230, 200, 60), "Engine": (230, 130, 40), "Support": (80, 190, 110),
                               "Electronics": (60, 200, 200), "Special": (180, 90, 200)}
DESIGNER_RACE_COLOURS = {"Humans": (90, 140, 220), "Xor": (90, 200, 110), "Arthrox": (220, 140, 70)}


def designer_icon_ids(file_name, tag):
    import re
    with open(os.path.join(ROOT, "content", "data", file_name), encoding="utf-8") as data:
        text = data.read()
    ids = []
    for found in re.findall(r"<%s>([^<]+)</%s>" % (tag, tag), text):
        if found not in ids:
            ids.append(found)
    return ids


def designer_component_icon(icon_id):
    parts = icon_id.split("/")
    kind = parts[3] if len(parts) > 3 else "Special"
    colour = DESIGNER_ICON_CLASS_COLOURS.get(kind, (130, 130, 140))
    dark = tuple(c // 4 for c in colour) + (255,)
    light = tuple(min(255, c + 80) for c in colour) + (255,)
    picture = Picture(64, 64, dark)
    picture.frame(0, 0, 64, 64, 2, colour + (255,))
    name = parts[-1]
    if kind == "Weapon":
        length = 20 + ("Medium" in name) * 8 + ("Heavy" in name) * 16
        picture.rect(30, 52 - length, 4, length, light)
        picture.rect(24, 48, 16, 8, colour + (255,))
    elif kind in ("Shield", "Armor"):
        disc(picture, colour + (255,), 20, centre=31.5)
        disc(picture, dark, 14, centre=31.5)
    else:
        size = 16 + ("Large" in name) * 12
        picture.rect(32 - size // 2, 32 - size // 2, size, size, colour + (255,))
        picture.rect(30, 30, 4, 4, light)
    # A later generation (an id ending in _2, _3) shows one light bar per generation at the upper left.
    generation = name.rsplit("_", 1)[-1] if "_" in name else ""
    if generation.isdigit() and int(generation) > 1:
        for i in range(int(generation)):
            picture.rect(6 + i * 5, 6, 3, 10, (250, 230, 120, 255))
    return picture


def icon_atlas(folder, file_name, icons, size, columns, entries):
    """Square icons of one size, row by row into one image; each icon's tile goes into the entries."""
    atlas = Picture(size * columns, size * ((len(icons) + columns - 1) // columns))
    for index, (icon_id, picture) in enumerate(icons):
        x0 = (index % columns) * size
        y0 = (index // columns) * size
        for y in range(size):
            atlas.pixels[(y0 + y) * atlas.width + x0:(y0 + y) * atlas.width + x0 + size] = \
                picture.pixels[y * size:(y + 1) * size]
        entries.append((icon_id, file_name, atlas.width, atlas.height, (x0, y0, size, size)))
    atlas.save(os.path.join(folder, file_name))


def ship_designer(folder):
    entries = []
    plate = state_rows(64, 64, [[(30, 44, 70), (50, 76, 120), (40, 40, 44), (90, 60, 30)]])
    plate.save(os.path.join(folder, "DesignerComponentButton.png"))
    entries.append(("Default/ComponentButton64", "DesignerComponentButton.png", 64, 64, None))
    # Board-size badges: the used cells drawn as squares.
    sizes = {"Size1": (1, 1), "Size2": (2, 1), "Size3": (3, 1), "Size4block": (2, 2), "Size4up": (4, 1),
             "Size6": (3, 2), "Size10": (5, 2)}
    for name, (cols, rows) in sizes.items():
        badge = Picture(32, 16)
        for row in range(rows):
            for col in range(cols):
                badge.rect(1 + col * 6, 1 + row * 7, 5, 6, (255, 255, 255, 255))
        file_name = "DesignerBadge%s.png" % name
        badge.save(os.path.join(folder, file_name))
        entries.append(("Icon/ShipComponentInfo/" + name, file_name, 32, 16, None))
    for salvo in range(1, 9):
        badge = Picture(16, 16)
        disc(badge, (40, 40, 50, 230), 7, centre=7.5)
        for i in range(min(salvo, 4)):
            badge.rect(3 + i * 3, 4, 2, 4 if salvo <= 4 else 8, (240, 220, 120, 255))
        file_name = "DesignerSalve%d.png" % salvo
        badge.save(os.path.join(folder, file_name))
        entries.append(("Icon/ShipComponentInfo/Salve%d" % salvo, file_name, 16, 16, None))
    for core, colour in (("Laser", (230, 60, 60)), ("Ion", (80, 160, 255)), ("Plasma", (120, 230, 90))):
        badge = Picture(32, 32)
        disc(badge, colour + (255,), 10, centre=21.5)
        disc(badge, (250, 250, 250, 255), 3, centre=21.5)
        file_name = "DesignerCore%s.png" % core
        badge.save(os.path.join(folder, file_name))
        entries.append(("Icon/ShipComponentInfo/Core/" + core, file_name, 32, 32, None))
    backdrop = Picture(8, 8, (6, 8, 14, 255))
    backdrop.save(os.path.join(folder, "DesignerViewBackground.png"))
    entries.append(("ShipDesigner/ViewBackground", "DesignerViewBackground.png", 8, 8, None))
    for name, fill, edge in (("Unavailable", (10, 12, 18, 120), (30, 34, 44, 160)),
                             ("Normal", (30, 60, 100, 150), (90, 140, 210, 220)),
                             ("Weapon", (100, 40, 30, 160), (230, 110, 80, 230))):
        slot = Picture(16, 16, fill)
        slot.frame(0, 0, 16, 16, 1, edge)
        file_name = "DesignerSlot%s.png" % name
        slot.save(os.path.join(folder, file_name))
        entries.append(("ShipDesigner/Slot/" + name, file_name, 16, 16, None))
    # The layout browser's row buttons: delete (four state rows with a cross) and the publish toggle (off and
    # on columns with an upward arrow).
    delete = state_rows(20, 80, [[(90, 30, 30), (150, 55, 50), (50, 44, 44), (190, 80, 60)]])
    for row in range(4):
        for i in range(5, 15):
            for x in (i, 19 - i):
                delete.put(x, row * 20 + i, (245, 235, 230, 255))
    delete.save(os.path.join(folder, "DesignerDeleteLayout.png"))
    entries.append(("ShipDesigner/Button/DeleteLayout", "DesignerDeleteLayout.png", 20, 80, None))
    publish = state_rows(40, 80, [[(44, 48, 60), (70, 76, 96), (36, 38, 44), (90, 96, 120)],
                                  [(30, 110, 60), (50, 150, 80), (36, 60, 44), (70, 180, 100)]])
    for column in range(2):
        for row in range(4):
            for i in range(5):
                publish.rect(column * 20 + 10 - i, row * 20 + 5 + i, 1 + 2 * i, 1, (240, 240, 240, 255))
            publish.rect(column * 20 + 9, row * 20 + 10, 3, 6, (240, 240, 240, 255))
    publish.save(os.path.join(folder, "DesignerPublishLayout.png"))
    entries.append(("ShipDesigner/Button/PublishLayout", "DesignerPublishLayout.png", 40, 80, None))
    # A hull's icon is one texture for every view that shows it: the galaxy map's outline (its lanes tint it
    # by owner, Gui_GalaxyMapTextures.xml) serves the designer's hull buttons too. A badge of the same id here
    # would displace it, and the map would tint a dark tile.
    icons = [(i, designer_component_icon(i)) for i in designer_icon_ids("shipcomponents.xml", "iconTexture")]
    icon_atlas(folder, "DesignerIcons.png", icons, 64, 16, entries)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The ship designer: its button plate, the component badges, the board slots and an icon per",
             "     shipped hull and component. Written by tools/make_gui_images.py with its images",
             "     (TEXTURES_GUI_GENERAL). -->",
             "<textures>", '  <textureBank id="General/ShipDesigner">']
    for texture_id, file_name, width, height, tile in entries:
        lines += ["    <texture>", "      <id>%s</id>" % texture_id, "      <image>%s</image>" % file_name,
                  '      <size width="%d" height="%d"/>' % (width, height)]
        if tile:
            lines.append('      <tile x="%d" y="%d" width="%d" height="%d"/>' % tile)
        lines.append("    </texture>")
    lines += ["  </textureBank>", "</textures>", ""]
    write_output(os.path.join(folder, "Gui_ShipDesignerTextures.xml"), "\n".join(lines))


# The star system's heads-up screen: the openers of the planet and stargate menus (four state rows), the
# menus' entry icons and hover looks, the frames of the battle bar and the ship list, and one icon per unit
# command of content/data/UnitCommands.xml in an atlas.
def command_ids():
    path = os.path.join(ROOT, "content", "data", "UnitCommands.xml")
    with open(path, encoding="utf-8") as source:
        text = source.read()
    ids = []
    for part in text.split("<icon>")[1:]:
        ids.append(part.split("</icon>")[0].strip())
    return ids


def _segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def _inside(px, py, polygon):
    inside = False
    for i in range(len(polygon)):
        (ax, ay), (bx, by) = polygon[i], polygon[(i + 1) % len(polygon)]
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


class Glyph:
    """Shapes of one command icon, drawn anti-aliased into a 32 x 32 picture in the icon's colour."""

    def __init__(self):
        self.lines, self.rings, self.discs, self.polygons = [], [], [], []

    def line(self, ax, ay, bx, by, width=2.6):
        self.lines.append((ax, ay, bx, by, width))
        return self

    def path(self, points, width=2.6):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], width)
        return self

    def ring(self, cx, cy, r, width=2.4, start=0.0, end=360.0):
        self.rings.append((cx, cy, r, width, math.radians(start), math.radians(end)))
        return self

    def disc(self, cx, cy, r):
        self.discs.append((cx, cy, r))
        return self

    def polygon(self, points):
        self.polygons.append(points)
        return self

    def coverage(self, x, y):
        px, py = x + 0.5, y + 0.5
        best = 0.0
        for ax, ay, bx, by, w in self.lines:
            best = max(best, min(1.0, max(0.0, w / 2 + 0.5 - _segment_distance(px, py, ax, ay, bx, by))))
        for cx, cy, r, w, a0, a1 in self.rings:
            angle = math.atan2(py - cy, px - cx) % (2 * math.pi)
            if a0 <= angle <= a1 or a1 - a0 >= 2 * math.pi - 1e-6:
                d = abs(math.hypot(px - cx, py - cy) - r)
                best = max(best, min(1.0, max(0.0, w / 2 + 0.5 - d)))
        for cx, cy, r in self.discs:
            best = max(best, min(1.0, max(0.0, r + 0.5 - math.hypot(px - cx, py - cy))))
        for polygon in self.polygons:
            if _inside(px, py, polygon):
                best = 1.0
        return best


def _arrow_head(glyph, tip, back_a, back_b):
    return glyph.polygon([tip, back_a, back_b])


def command_glyph(name):
    g = Glyph()
    if name == "move":  # an arrow to the upper right
        g.line(8, 24, 22, 10, 3.0)
        _arrow_head(g, (25, 7), (14, 9), (23, 18))
    elif name == "move_planet":  # an arrow over a small planet
        g.disc(11, 21, 6).line(16, 16, 24, 8, 2.6)
        _arrow_head(g, (27, 5), (19, 7), (25, 13))
    elif name == "jump":  # a gate's ring with an arrow through it
        g.ring(18, 16, 8, 2.4).line(4, 16, 16, 16, 2.8)
        _arrow_head(g, (22, 16), (15, 11), (15, 21))
    elif name == "warp":  # three chevrons
        for x in (7, 14, 21):
            g.path([(x, 8), (x + 6, 16), (x, 24)], 2.6)
    elif name == "sublightfield":  # a field of arcs round a dot
        g.disc(16, 16, 3).ring(16, 16, 7, 1.8).ring(16, 16, 12, 1.8, 200, 340).ring(16, 16, 12, 1.8, 20, 160)
    elif name == "idle":  # a moon: rest
        g.ring(16, 16, 9, 3.0, 60, 300)
        g.disc(24, 10, 1.5)
    elif name == "wait":  # an hourglass
        g.polygon([(9, 6), (23, 6), (16, 16)]).polygon([(16, 16), (23, 26), (9, 26)])
        g.line(8, 6, 24, 6, 2).line(8, 26, 24, 26, 2)
    elif name == "attack":  # a crosshair
        g.ring(16, 16, 9, 2.2)
        for a, b in (((16, 3), (16, 11)), ((16, 21), (16, 29)), ((3, 16), (11, 16)), ((21, 16), (29, 16))):
            g.line(a[0], a[1], b[0], b[1], 2.4)
    elif name == "defend":  # a shield
        g.polygon([(7, 7), (25, 7), (25, 16), (16, 27), (7, 16)])
    elif name == "armor":  # plates
        for y in (8, 15, 22):
            g.line(8, y, 24, y, 4.0)
    elif name == "capture_target":  # a hook around a target
        g.ring(16, 16, 9, 2.4, 30, 330).disc(16, 16, 3)
    elif name == "invade":  # a flag over a planet's rim
        g.ring(16, 30, 14, 2.4, 190, 350).line(13, 22, 13, 5, 2.2).polygon([(13, 5), (24, 9), (13, 13)])
    elif name == "emp_area":  # a lightning bolt in a ring
        g.ring(16, 16, 12, 1.8).polygon([(18, 5), (10, 18), (15, 18), (13, 27), (22, 13), (17, 13)])
    elif name == "emp_target":  # a lightning bolt
        g.polygon([(19, 3), (8, 18), (15, 18), (12, 29), (24, 12), (17, 12)])
    elif name == "repair":  # a wrench
        g.line(9, 23, 19, 13, 3.6).ring(21, 10, 5, 2.6, 90, 360)
    elif name == "let_repair":  # a wrench and a dock's corner
        g.line(10, 20, 18, 12, 3.2).ring(20, 10, 4, 2.4, 90, 360).path([(5, 26), (27, 26)], 2.4)
    elif name == "energytransfer":  # a bolt between two dots
        g.disc(6, 16, 3).disc(26, 16, 3).polygon([(17, 8), (11, 17), (15, 17), (14, 24), (21, 15), (17, 15)])
    elif name == "tractorbeam":  # a beam of arcs toward a dot
        g.disc(24, 16, 3)
        for r in (6, 10, 14):
            g.ring(26, 16, r, 1.8, 140, 220)
    elif name == "scan":  # a radar sweep
        g.ring(16, 16, 11, 1.8).line(16, 16, 24, 8, 2.4).disc(16, 16, 2.5)
    elif name == "tacticalscan":  # rings with a mark
        g.ring(16, 16, 11, 1.6).ring(16, 16, 6, 1.6).disc(21, 12, 2.5)
    elif name == "colonize":  # a planet and a plus
        g.disc(13, 18, 8).line(24, 4, 24, 14, 2.6).line(19, 9, 29, 9, 2.6)
    elif name == "build_structure":  # a girder
        g.path([(6, 26), (16, 6), (26, 26), (6, 26)], 2.4).line(11, 16, 21, 16, 2.2)
    elif name == "build_miningstation":  # a pick
        g.ring(16, 18, 11, 2.6, 200, 340).line(16, 8, 10, 27, 2.8)
    elif name == "gather_resources":  # crystals
        g.polygon([(10, 26), (6, 16), (10, 8), (14, 16)]).polygon([(20, 26), (16, 14), (21, 5), (26, 14)])
    elif name == "xenoresearch":  # a flask
        g.path([(13, 5), (13, 13), (7, 25), (25, 25), (19, 13), (19, 5)], 2.2).line(11, 5, 21, 5, 2.2)
        g.polygon([(10, 20), (22, 20), (24, 24), (8, 24)])
    elif name == "fighterstart":  # a dart leaving upward
        g.polygon([(16, 4), (23, 20), (16, 16), (9, 20)]).line(16, 21, 16, 28, 2.2)
    elif name == "fighterreturn":  # a dart coming home downward
        g.polygon([(16, 26), (23, 10), (16, 14), (9, 10)]).line(6, 28, 26, 28, 2.4)
    else:  # a command without a drawing of its own: a dot in a ring
        g.ring(16, 16, 9, 2.2).disc(16, 16, 3)
    return g


COMMAND_COLOURS = {
    "movement": (110, 180, 250), "combat": (240, 110, 90), "support": (110, 220, 160),
    "economy": (240, 200, 90), "fighters": (200, 150, 240),
}
COMMAND_KINDS = {
    "move": "movement", "move_planet": "movement", "jump": "movement", "warp": "movement",
    "sublightfield": "movement", "idle": "movement", "wait": "movement",
    "attack": "combat", "defend": "combat", "armor": "combat", "capture_target": "combat", "invade": "combat",
    "emp_area": "combat", "emp_target": "combat",
    "repair": "support", "let_repair": "support", "energytransfer": "support", "tractorbeam": "support",
    "scan": "support", "tacticalscan": "support",
    "colonize": "economy", "build_structure": "economy", "build_miningstation": "economy",
    "gather_resources": "economy", "xenoresearch": "economy",
    "fighterstart": "fighters", "fighterreturn": "fighters",
}


def command_icon(icon_id):
    # A drawing of what the command does, in its kind's colour (moving blue, fighting red, helping green,
    # building yellow, fighters violet), on a dark tile with a thin frame of that colour.
    name = icon_id.split("/")[-1]
    colour = COMMAND_COLOURS[COMMAND_KINDS.get(name, "movement")]
    picture = Picture(32, 32, (16, 22, 36, 255))
    picture.frame(0, 0, 32, 32, 1, tuple(c // 2 for c in colour) + (255,))
    glyph = command_glyph(name)
    background = (16, 22, 36)
    for y in range(1, 31):
        for x in range(1, 31):
            a = glyph.coverage(x, y)
            if a > 0.0:
                picture.put(x, y, tuple(int(round(b * (1 - a) + c * a)) for b, c in zip(background, colour)) + (255,))
    return picture


def opener_look(kind):
    rows = [(40, 60, 100), (70, 110, 170), (60, 60, 60), (160, 90, 40)]
    picture = Picture(64, 256)
    for row, colour in enumerate(rows):
        y0 = row * 64
        picture.rect(0, y0, 64, 64, colour + (235,))
        picture.frame(0, y0, 64, 64, 2, (170, 200, 240, 255))
        if kind == "planet":
            for y in range(64):
                for x in range(64):
                    d = math.hypot(x - 31.5, y - 31.5)
                    if d < 18:
                        picture.put(x, y0 + y, (60, 150, 220, 255) if (x + y) % 9 > 2 else (70, 180, 90, 255))
        else:
            for y in range(64):
                for x in range(64):
                    d = math.hypot(x - 31.5, y - 31.5)
                    if 12 < d < 20:
                        picture.put(x, y0 + y, (200, 200, 220, 255))
    return picture


def menu_icon(kind):
    picture = Picture(64, 64)
    if kind == "earth":
        for y in range(64):
            for x in range(64):
                d = math.hypot(x - 31.5, y - 31.5)
                if d < 26:
                    land = math.sin(x * 0.35) + math.cos(y * 0.28) > 0.6
                    picture.put(x, y, (60, 170, 80, 255) if land else (40, 110, 220, 255))
    elif kind == "stargate":
        for y in range(64):
            for x in range(64):
                d = math.hypot(x - 31.5, y - 31.5)
                if 18 < d < 27:
                    picture.put(x, y, (210, 210, 230, 255))
                elif d <= 18:
                    picture.put(x, y, (90, 60, 200, 160))
    else:
        for cx, cy, r in ((20, 22, 9), (42, 18, 7), (34, 40, 11), (14, 46, 6), (50, 46, 6)):
            for y in range(64):
                for x in range(64):
                    if math.hypot(x - cx, y - cy) < r:
                        picture.put(x, y, (150, 130, 110, 255))
    return picture


def starsystem_hud(folder):
    entries = []
    for kind, texture_id in (("planet", "Button/PlanetSelection"), ("structures", "Button/StructuresSelection")):
        file_name = "HudOpener%s.png" % kind.capitalize()
        opener_look(kind).save(os.path.join(folder, file_name))
        entries.append((texture_id, file_name, 64, 256, None))
    for kind, texture_id in (("earth", "Default/EarthIcon"), ("stargate", "Icon/Starsystem/Stargate"),
                             ("asteroids", "Icon/Starsystem/AsteroidField")):
        file_name = "HudIcon%s.png" % kind.capitalize()
        menu_icon(kind).save(os.path.join(folder, file_name))
        entries.append((texture_id, file_name, 64, 64, None))
    over = Picture(16, 16, (255, 255, 255, 50))
    over.frame(0, 0, 16, 16, 1, (255, 255, 255, 200))
    over.save(os.path.join(folder, "HudListOver.png"))
    entries.append(("list_over", "HudListOver.png", 16, 16, None))
    select = Picture(16, 16, (255, 210, 80, 70))
    select.frame(0, 0, 16, 16, 1, (255, 210, 80, 230))
    select.save(os.path.join(folder, "HudListSelect.png"))
    entries.append(("list_select", "HudListSelect.png", 16, 16, None))
    bar = Picture(64, 64, (12, 20, 38, 215))
    bar.frame(0, 0, 64, 64, 2, (100, 140, 200, 255))
    bar.save(os.path.join(folder, "HudBar.png"))
    entries.append(("StrategyStarsystem/Bar", "HudBar.png", 64, 64, None))
    icons = [(i, command_icon(i)) for i in command_ids()]
    icon_atlas(folder, "HudCommandIcons.png", icons, 32, 8, entries)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The star system's heads-up screen: menu openers (four state rows), menu icons and hover looks,",
             "     the bar frame and one icon per unit command. Written by tools/make_gui_images.py with its",
             "     images (TEXTURES_GUI_GENERAL). -->",
             "<textures>", '  <textureBank id="General/StarsystemHud">']
    for texture_id, file_name, width, height, tile in entries:
        lines += ["    <texture>", "      <id>%s</id>" % texture_id, "      <image>%s</image>" % file_name,
                  '      <size width="%d" height="%d"/>' % (width, height)]
        if texture_id == "StrategyStarsystem/Bar":
            lines += ["      <tiling>true</tiling>", '      <border all="4"/>']
        if tile:
            lines.append('      <tile x="%d" y="%d" width="%d" height="%d"/>' % tile)
        lines.append("    </texture>")
    lines += ["  </textureBank>", "</textures>", ""]
    write_output(os.path.join(folder, "Gui_StarsystemHudTextures.xml"), "\n".join(lines))


# The planet management screen's slots: one diamond per slot kind (its highlight a lighter one), the orbit
# slot's two looks with a structure on it, the striped terraforming slot, the slots' hit mask (the same
# diamond, so a click takes the slot it lands on where the slots' squares overlap),
# the construction queue's tile (toggle states in two columns), the progress bar images and the tear-down
# cursor.
PLANET_SLOT_COLOURS = {
    "Social": (150, 90, 190), "Industrial": (200, 140, 50), "Research": (70, 140, 220),
    "Neutral": (110, 125, 150), "Orbit": (60, 160, 170),
}


def inside_diamond(x, y, size):
    # The slot layout sets diagonal neighbours half a cell apart and rows 70 of 89 pixels high: a diamond of
    # 86 x 70 of the cell's 89 x 89 meets its neighbours edge to edge.
    c = (size - 1) / 2.0
    return abs(x - c) / (size * 43.0 / 89.0) + abs(y - c) / (size * 35.0 / 89.0) <= 1.0


def slot_diamond(colour, highlighted=False, stripes=False, ring=False):
    size = 64
    picture = Picture(size, size)
    edge = tuple(min(255, c + 70) for c in colour) if highlighted else tuple(min(255, c + 30) for c in colour)
    fill = tuple(c // 2 for c in colour) if highlighted else tuple(c // 3 for c in colour)
    for y in range(size):
        for x in range(size):
            if not inside_diamond(x, y, size):
                continue
            border = not all(inside_diamond(x + i, y + j, size) for i, j in ((-3, 0), (3, 0), (0, -2), (0, 2)))
            shade = fill
            if stripes and (x + y) // 6 % 2 == 0:
                shade = tuple(min(255, c + 25) for c in fill)
            if ring and 9 <= ((x - 31.5) ** 2 + ((y - 31.5) * 1.25) ** 2) ** 0.5 <= 12:
                shade = edge
            picture.put(x, y, (edge if border else shade) + (235,))
    return picture


def tear_down_cursor():
    # A red cross with a dark outline; its hot spot is the centre.
    picture = Picture(32, 32)
    for i in range(4, 28):
        for w in (-2, -1, 0, 1, 2):
            for x, y in ((i + w, i), (31 - i + w, i)):
                colour = (20, 10, 10, 255) if abs(w) == 2 else (230, 60, 30, 255)
                if picture.pixels[y * 32 + x][3] == 0 or abs(w) < 2:
                    picture.put(x, y, colour)
    return picture


def planet_slots(folder):
    for kind, colour in PLANET_SLOT_COLOURS.items():
        slot_diamond(colour).save(os.path.join(folder, "PlanetSlot" + kind + ".png"))
        slot_diamond(colour, highlighted=True).save(os.path.join(folder, "PlanetSlot" + kind + "Highlight.png"))
    orbit = PLANET_SLOT_COLOURS["Orbit"]
    slot_diamond(orbit, ring=True).save(os.path.join(folder, "PlanetSlotOrbitPlaced.png"))
    slot_diamond(orbit, highlighted=True, ring=True).save(os.path.join(folder, "PlanetSlotOrbitPlacedHighlight.png"))
    slot_diamond((110, 80, 50), stripes=True).save(os.path.join(folder, "PlanetSlotTerraforming.png"))
    mask = Picture(64, 64, (0, 0, 0, 255))
    for y in range(64):
        for x in range(64):
            if inside_diamond(x, y, 64):
                mask.put(x, y, (255, 0, 0, 255))
    mask.save(os.path.join(folder, "PlanetSlotClickshape.png"))
    state_rows(128, 64, [[(24, 36, 60), (44, 64, 100), (40, 40, 44), (70, 90, 140)],
                         [(40, 90, 70), (60, 120, 95), (36, 60, 50), (0, 0, 0)]]).save(
        os.path.join(folder, "ConstructionPanel.png"))
    background = Picture(149, 13, (20, 24, 30, 255))
    background.frame(0, 0, 149, 13, 1, (90, 100, 120, 255))
    background.save(os.path.join(folder, "progressbar_background.png"))
    flat(149, 13, (60, 190, 80)).save(os.path.join(folder, "progressbar_foreground_green.png"))
    tear_down_cursor().save(os.path.join(folder, "TearDownCursor.png"))


def portrait(race):
    """A race's bust on a dark round backdrop: humans a round head with shoulders, xor a crystal head with a
    crest, arthrox a carapace head with antennae and mandibles."""
    size = 96
    picture = Picture(size, size, (10, 14, 26, 255))
    colours = {"Humans": ((40, 90, 170), (225, 195, 160)), "Xor": ((150, 40, 50), (230, 120, 110)),
               "Arthrox": ((60, 140, 40), (170, 210, 90))}
    back, skin = colours[race]
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - 47.5, y - 47.5)
            if d <= 46:
                shade = 0.35 + 0.4 * (1 - d / 46)
                picture.put(x, y, tuple(int(c * shade) for c in back) + (255,))
    body = tuple(int(c * 0.8) for c in skin) + (255,)
    head = skin + (255,)
    # Shoulders: an ellipse cut by the frame's bottom.
    for y in range(66, 96):
        for x in range(size):
            if ((x - 47.5) / 36) ** 2 + ((y - 96) / 30) ** 2 <= 1 and math.hypot(x - 47.5, y - 47.5) <= 46:
                picture.put(x, y, body)
    if race == "Humans":
        disc(picture, head, 17, 47.5)
        for y in range(24, 66):
            for x in range(size):
                if ((x - 47.5) / 17) ** 2 + ((y - 44) / 21) ** 2 <= 1:
                    picture.put(x, y, head)
        picture.rect(39, 40, 5, 3, (40, 40, 60, 255))
        picture.rect(52, 40, 5, 3, (40, 40, 60, 255))
    elif race == "Xor":
        for y in range(18, 68):
            half = (y - 18) * 0.6 if y < 40 else max(0, 13 + (40 - y) * 0.35)
            picture.rect(int(47.5 - half), y, int(2 * half) + 1, 1, head)
        for y in range(10, 30):
            picture.rect(46, y, 4, 1, (250, 200, 190, 255))
        picture.rect(38, 44, 7, 3, (255, 240, 120, 255))
        picture.rect(51, 44, 7, 3, (255, 240, 120, 255))
    else:
        for y in range(26, 64):
            for x in range(size):
                if ((x - 47.5) / 19) ** 2 + ((y - 45) / 18) ** 2 <= 1:
                    picture.put(x, y, head)
        for i in range(16):
            picture.rect(38 - i, 28 - i, 2, 2, head)
            picture.rect(56 + i, 28 - i, 2, 2, head)
        for i in range(8):
            picture.rect(40 + i // 2, 62 + i, 2, 2, body)
            picture.rect(54 - i // 2, 62 + i, 2, 2, body)
        picture.rect(36, 40, 8, 6, (20, 30, 10, 255))
        picture.rect(52, 40, 8, 6, (20, 30, 10, 255))
    return picture


def ability_icon(kind):
    """A special ability: builders a stack of blocks, keen minds a lit bulb, hardened hulls a shield, fertile
    colonies a sprout."""
    picture = Picture(64, 64, (16, 22, 38, 255))
    picture.frame(0, 0, 64, 64, 2, (120, 150, 200, 255))
    light = (235, 240, 250, 255)
    if kind == "MasterBuilders":
        for row, (x0, count) in enumerate(((12, 4), (18, 3), (24, 2))):
            for i in range(count):
                picture.rect(x0 + i * 11, 44 - row * 11, 9, 9, (220, 160, 60, 255))
    elif kind == "KeenMinds":
        disc(picture, (250, 230, 110, 255), 14, 28.5)
        disc(picture, (255, 250, 200, 255), 7, 28.5)
        picture.rect(25, 42, 14, 4, light)
        picture.rect(27, 48, 10, 4, light)
    elif kind == "HardenedHulls":
        for y in range(12, 54):
            half = 18 if y < 34 else max(0, 18 - (y - 34))
            picture.rect(32 - half, y, 2 * half, 1, (110, 150, 190, 255))
        picture.rect(29, 16, 6, 32, light)
    else:
        picture.rect(30, 24, 4, 28, (90, 180, 80, 255))
        for i in range(12):
            picture.rect(32 - i - 2, 30 - i // 2, 3, 3, (120, 210, 90, 255))
            picture.rect(32 + i, 22 - i // 2, 3, 3, (120, 210, 90, 255))
        picture.rect(18, 50, 28, 4, (150, 110, 70, 255))
    return picture


def shipped_ability_icons():
    """The icon id of every shipped special ability, as its file names it."""
    import re
    path = os.path.join(ROOT, "content", "data", "races", "SpecialAbilities.xml")
    with open(path, encoding="utf-8") as source:
        return re.findall(r"<iconId>Icon/SpecialAbilities/(\w+)</iconId>", source.read())


def race_selection(folder):
    entries = []
    for race in ("Humans", "Xor", "Arthrox"):
        file_name = "Portrait%s.png" % race
        portrait(race).save(os.path.join(folder, file_name))
        entries.append(("Icon/Portraits/RaceSelection/" + race, file_name, 96, 96))
    for kind in shipped_ability_icons():
        file_name = "Ability%s.png" % kind
        ability_icon(kind).save(os.path.join(folder, file_name))
        entries.append(("Icon/SpecialAbilities/" + kind, file_name, 64, 64))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The race selection: the races' portraits and one icon per shipped special ability. Written by",
             "     tools/make_gui_images.py with its images (TEXTURES_GUI_GENERAL). -->",
             "<textures>", '  <textureBank id="General/RaceSelection">']
    for texture_id, file_name, width, height in entries:
        lines += ["    <texture>", "      <id>%s</id>" % texture_id, "      <image>%s</image>" % file_name,
                  '      <size width="%d" height="%d"/>' % (width, height), "    </texture>"]
    lines += ["  </textureBank>", "</textures>", ""]
    write_output(os.path.join(folder, "Gui_RaceSelectionTextures.xml"), "\n".join(lines))


# The labels over the star-system view: the ship info panel's bars (a dark background and the hull, armour
# and shield fills) and the tactical icons, drawn white so the relation colour tints them: a hull's
# chevron, a module's diamond, a structure's square per race, the asteroid's rough ring and the stargate's
# ring.
def tactical_icon(kind, race):
    picture = Picture(32, 32)
    white = (255, 255, 255, 255)
    if kind == "hull":
        for y in range(6, 27):
            half = (y - 6) * 12 // 20
            for t in range(2):
                picture.put(16 - half - t, y, white)
                picture.put(15 + half + t, y, white)
        picture.rect(4, 25, 24, 2, white)
    elif kind == "module":
        for k in range(12):
            for t in range(2):
                picture.put(16 - k + t, 4 + k, white)
                picture.put(15 + k - t, 4 + k, white)
                picture.put(16 - k + t, 27 - k, white)
                picture.put(15 + k - t, 27 - k, white)
    elif kind == "structure":
        picture.frame(5, 5, 22, 22, 2, white)
        picture.rect(15, 9, 2, 14, white)
        picture.rect(9, 15, 14, 2, white)
    elif kind == "asteroid":
        for step in range(360):
            angle = math.radians(step)
            radius = 10 + 2.5 * math.sin(3 * angle) + 1.5 * math.cos(5 * angle)
            for t in (0.0, 1.0):
                picture.put(int(round(15.5 + (radius - t) * math.cos(angle))),
                            int(round(15.5 + (radius - t) * math.sin(angle))), white)
    elif kind == "stargate":
        for step in range(720):
            angle = math.radians(step / 2)
            for radius in (11.0, 12.0, 6.0):
                picture.put(int(round(15.5 + radius * math.cos(angle))), int(round(15.5 + radius * math.sin(angle))),
                            white)
    # The races' marks: none for humans, a dot for xor, a bar for arthrox.
    if race == "xor":
        picture.rect(15, 14, 3, 3, white)
    elif race == "arthrox":
        picture.rect(12, 15, 8, 2, white)
    return picture


def starsystem_labels(folder):
    entries = []
    for name, colour in (("BarBackground", (10, 14, 22, 170)), ("Health", (60, 220, 150, 255)),
                         ("Armor", (175, 185, 205, 255)), ("Shields", (90, 170, 255, 255))):
        file_name = "ShipInfo%s.png" % name
        bar = Picture(8, 8, colour)
        bar.save(os.path.join(folder, file_name))
        entries.append(("ShipInfo/" + name, file_name, 8, 8, None))
    icons = []
    for race in ("humans", "xor", "arthrox"):
        for kind in ("hull", "module", "structure"):
            icons.append(("Icon/Tactical/%s_%s" % (race, kind), tactical_icon(kind, race)))
    icons.append(("Icon/TacticalHud/Asteroid", tactical_icon("asteroid", "")))
    icons.append(("Icon/TacticalHud/Stargate", tactical_icon("stargate", "")))
    icon_atlas(folder, "TacticalIcons.png", icons, 32, 4, entries)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The labels over the star-system view: the ship info panel's bars and the tactical icons",
             "     (white, tinted in code). Written by tools/make_gui_images.py with its images",
             "     (TEXTURES_GUI_GENERAL). -->",
             "<textures>", '  <textureBank id="General/StarsystemLabels">']
    for texture_id, file_name, width, height, tile in entries:
        lines += ["    <texture>", "      <id>%s</id>" % texture_id, "      <image>%s</image>" % file_name,
                  '      <size width="%d" height="%d"/>' % (width, height)]
        if tile:
            lines.append('      <tile x="%d" y="%d" width="%d" height="%d"/>' % tile)
        lines.append("    </texture>")
    lines += ["  </textureBank>", "</textures>", ""]
    write_output(os.path.join(folder, "Gui_StarsystemLabelTextures.xml"), "\n".join(lines))


# The story transmission panel of the campaign dialogs: its dark blue ground and one portrait per speaker
# (a bust on a tinted ground, 100 x 133), named "Avatars/Transmissions/<persona>" in their bank.
TRANSMISSION_PORTRAITS = {
    "commander": ((36, 52, 92), (214, 176, 140), (40, 60, 120)),
    "pilot": ((30, 70, 70), (196, 160, 128), (150, 110, 40)),
    "raider": ((80, 30, 30), (120, 170, 110), (60, 60, 60)),
    # The Xor and Arthrox campaigns' speakers.
    "overseer": ((20, 40, 60), (150, 200, 220), (90, 100, 120)),
    "node": ((20, 60, 80), (120, 220, 230), (60, 80, 100)),
    "queen": ((60, 40, 20), (170, 120, 60), (110, 70, 30)),
    "drone": ((50, 50, 20), (150, 140, 70), (90, 80, 40)),
}


def transmission_portrait(ground, skin, suit):
    picture = Picture(100, 133, ground + (255,))
    for y in range(133):
        for x in range(100):
            # Shoulders: the lower part of a wide ellipse.
            if y >= 92 and ((x - 49.5) / 46.0) ** 2 + ((y - 133) / 40.0) ** 2 <= 1.0:
                picture.put(x, y, suit + (255,))
            # Head and neck.
            elif ((x - 49.5) / 21.0) ** 2 + ((y - 58) / 27.0) ** 2 <= 1.0 or (40 <= x <= 59 and 80 <= y < 98):
                picture.put(x, y, skin + (255,))
    picture.frame(0, 0, 100, 133, 2, (200, 210, 230, 255))
    return picture


def transmissions(folder):
    background = Picture(16, 16, (10, 16, 34, 220))
    background.frame(0, 0, 16, 16, 1, (90, 120, 170, 255))
    background.save(os.path.join(folder, "ShipListBackground.png"))
    for persona, colours in TRANSMISSION_PORTRAITS.items():
        transmission_portrait(*colours).save(os.path.join(folder, "Transmission_" + persona + ".png"))


# The cut-scene editor: the time-line row (a dark track with a lighter middle line) and the key-frame toggle
# button (16 x 32 cells: normal, hover, disabled, pressed down the left column, the toggled looks right).
KEY_FRAME_ROWS = [(200, 200, 210), (240, 240, 250), (90, 90, 90), (250, 170, 60)]
KEY_FRAME_TOGGLED_ROWS = [(250, 140, 30), (255, 190, 80), (110, 80, 40), (250, 170, 60)]


def cut_scene_time_line():
    picture = Picture(32, 32, (24, 30, 48, 230))
    picture.frame(0, 0, 32, 32, 1, (80, 100, 140, 255))
    picture.rect(0, 15, 32, 2, (70, 90, 130, 255))
    return picture


def cut_scene_editor(folder):
    cut_scene_time_line().save(os.path.join(folder, "CutSceneTimeLine.png"))
    key = state_rows(32, 128, [KEY_FRAME_ROWS, KEY_FRAME_TOGGLED_ROWS])
    for column in range(2):
        for row in range(4):
            key.frame(column * 16, row * 32, 16, 32, 1, (20, 20, 30, 255))
    key.save(os.path.join(folder, "CutSceneKeyFrame.png"))


def main():
    initial = os.path.join(ROOT, "content", "gui", "initial")
    not_found().save(os.path.join(initial, "NotFound.png"))
    inner_panel().save(os.path.join(initial, "InnerPanel02.png"))
    inner_panel(255).save(os.path.join(initial, "InnerPanel02Opaque.png"))
    cursors().save(os.path.join(initial, "Cursors.png"))
    scrollbar_track().save(os.path.join(initial, "ScrollbarTrack.png"))
    scrollbar_pusher().save(os.path.join(initial, "ScrollbarPusher.png"))
    round_mask().save(os.path.join(initial, "Round64.png"))
    state_rows(64, 64, [BUTTON_ROWS]).save(os.path.join(initial, "Button.png"))
    state_rows(64, 64, [BUTTON2_ROWS]).save(os.path.join(initial, "Button2.png"))
    state_rows(128, 64, [BUTTON2_ROWS, TOGGLED_ROWS]).save(os.path.join(initial, "Button2Toggle.png"))
    state_rows(64, 64, [BUTTON_ROWS, TOGGLED_ROWS]).save(os.path.join(initial, "CheckBox.png"))
    flat(8, 8, PROGRESS_FOREGROUND).save(os.path.join(initial, "ProgressForeground.png"))
    flat(8, 8, SLIDING_NORMAL).save(os.path.join(initial, "SlidingPanelNormal.png"))
    flat(8, 8, SLIDING_HIGHLIGHT).save(os.path.join(initial, "SlidingPanelHighlight.png"))
    Picture(8, 8, WHITE_TRANS_33).save(os.path.join(initial, "WhiteTrans33.png"))
    Picture(8, 8, WHITE_TRANS_75).save(os.path.join(initial, "WhiteTrans75.png"))
    message_panel().save(os.path.join(initial, "AncestryPanel.png"))
    Picture(8, 8).save(os.path.join(initial, "Clear8.png"))
    front_end(os.path.join(ROOT, "content", "gui", "general"))
    main_bar(os.path.join(ROOT, "content", "gui", "general"))
    flat_atlas().save(os.path.join(ROOT, "tests", "fixtures", "gui", "window", "FlatAtlas.png"))
    options_and_credits(os.path.join(ROOT, "content", "gui", "general"))
    fleet_images(os.path.join(ROOT, "content", "gui", "general"))
    planet_management(os.path.join(ROOT, "content", "gui", "general"))
    diplomacy(os.path.join(ROOT, "content", "gui", "general"))
    pre_battle(os.path.join(ROOT, "content", "gui", "general"))
    research(os.path.join(ROOT, "content", "gui", "general"))
    match_statistics(os.path.join(ROOT, "content", "gui", "general"))
    planet_components(os.path.join(ROOT, "content", "gui", "general"))
    empire(os.path.join(ROOT, "content", "gui", "general"))
    galaxy_map(os.path.join(ROOT, "content", "gui", "general"))
    galaxy_map_editor(os.path.join(ROOT, "content", "gui", "general"))
    editor_ships(os.path.join(ROOT, "content", "gui", "general"))
    starsystem(os.path.join(ROOT, "content", "gui", "general"))
    ship_designer(os.path.join(ROOT, "content", "gui", "general"))
    starsystem_hud(os.path.join(ROOT, "content", "gui", "general"))
    planet_slots(os.path.join(ROOT, "content", "gui", "general"))
    race_selection(os.path.join(ROOT, "content", "gui", "general"))
    starsystem_labels(os.path.join(ROOT, "content", "gui", "general"))
    transmissions(os.path.join(ROOT, "content", "gui", "general"))
    cut_scene_editor(os.path.join(ROOT, "content", "gui", "general"))


if __name__ == "__main__":
    main()
    if "--check" in sys.argv[1:]:
        stale = []
        for path, data in OUTPUT.items():
            try:
                with open(path, "rb") as committed:
                    same = committed.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(os.path.relpath(path, ROOT))
        if stale:
            print("make_gui_images: not what the tool writes: " + ", ".join(sorted(stale)) +
                  "; run tools/make_gui_images.py and commit its output")
            sys.exit(1)
        print("make_gui_images: %d files are what the tool writes" % len(OUTPUT))
    else:
        for path, data in OUTPUT.items():
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(data)
