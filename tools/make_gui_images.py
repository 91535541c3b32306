#!/usr/bin/env python3
"""Draws the GUI's own images (plain RGBA PNG, standard library only) and writes them where the game and
the tests find them. Run from the repository root after changing a picture; commit its output:
  content/gui/initial/   the textures of the initial GUI (TEXTURES_INITIAL_GUI)
  tests/fixtures/gui/    the flat-colour atlas of the GUI window test
Later controls add their pictures here as further functions."""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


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
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(png)


def not_found():
    # Magenta and black checks: a texture id that is missing stands out.
    picture = Picture(32, 32)
    for y in range(32):
        for x in range(32):
            picture.put(x, y, (255, 0, 255, 255) if (x // 8 + y // 8) % 2 == 0 else (0, 0, 0, 255))
    return picture


def inner_panel():
    # A framed panel for nine-slice drawing: an 8-pixel border around a translucent centre.
    picture = Picture(64, 64, (20, 32, 56, 210))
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


def main():
    initial = os.path.join(ROOT, "content", "gui", "initial")
    not_found().save(os.path.join(initial, "NotFound.png"))
    inner_panel().save(os.path.join(initial, "InnerPanel02.png"))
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
    message_panel().save(os.path.join(initial, "AncestryPanel.png"))
    Picture(8, 8).save(os.path.join(initial, "Clear8.png"))
    flat_atlas().save(os.path.join(ROOT, "tests", "fixtures", "gui", "window", "FlatAtlas.png"))


if __name__ == "__main__":
    main()
