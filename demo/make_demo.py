#!/usr/bin/env python3
"""Makes the demo data of a manifest (see demo.manifest for its format) and
stages it into the program folder: family archives FAMILY.mrg and loose
files.

Every file is drawn or synthesised here, with fixed seeds and no time stamps,
so the same sources give the same bytes: pictures with Pillow through
picture_write, cursors through tools/make_icon.py, music with sox and
twolame, effects with sox, movies (MPEG-1 system streams) with ffmpeg, voices with espeak-ng (and sox for MS-ADPCM),
scripts (UTF-8, assembled in Shift-JIS) through mes_assemble, archives through mrg_pack with a fixed time.
"""
import argparse
import importlib.util
import math
import random
import re
import shutil
import subprocess
import sys
import zlib
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ARCHIVE_TIME = "1704067200"  # 2024-01-01 00:00 UTC, every member's write time
PICTURE_TYPES = "./012345678"
INDEXED_TYPES = "34"  # palette pictures
RATE = 22050  # effects and voices
MUSIC_RATE = 32000
NOTE_MS = 250
MOVIE_FPS = 30
# The movies' background: eight bars at 75 % from white to black.
COLOUR_BARS = [(191, 191, 191), (191, 191, 0), (0, 191, 191), (0, 191, 0),
               (191, 0, 191), (191, 0, 0), (0, 0, 191), (0, 0, 0)]


class ManifestError(Exception):
    pass


class Entry:
    def __init__(self, line_number, fields):
        self.line = line_number
        self.name, self.kind, self.size, self.layout, self.archive = fields[:5]
        self.label = " ".join(fields[5:])

    def fail(self, what):
        raise ManifestError(f"line {self.line} ({self.name}): {what}")

    def dimensions(self):
        m = re.fullmatch(r"(\d+)x(\d+)", self.size)
        if not m or int(m[1]) == 0 or int(m[2]) == 0:
            self.fail(f"size WxH expected, not {self.size}")
        return int(m[1]), int(m[2])

    def milliseconds(self):
        m = re.fullmatch(r"(\d+)ms", self.size)
        if not m or int(m[1]) == 0:
            self.fail(f"length NNNms expected, not {self.size}")
        return int(m[1])


def read_manifest(path):
    entries, seen = [], {}
    for number, text in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        text = text.strip()
        if not text or text.startswith("#"):
            continue
        fields = text.split()
        if len(fields) < 6:
            raise ManifestError(f"line {number}: NAME KIND SIZE LAYOUT ARCHIVE LABEL expected")
        entry = Entry(number, fields)
        # Archive members are found without regard to letter case.
        key = entry.name.lower()
        if key in seen:
            entry.fail(f"named twice (also line {seen[key]})")
        seen[key] = number
        if entry.archive != "loose" and not re.fullmatch(r"[a-z0-9_]+", entry.archive):
            entry.fail("the archive is loose or a family name of a-z, 0-9 and _")
        entries.append(entry)
    return entries


def family_colour(name):
    """A flat colour shared by the names of one family (the letters before
    the number)."""
    family = re.match(r"[A-Za-z_]*", Path(name).stem)[0].lower()
    h = zlib.crc32(family.encode())
    return (80 + h % 150, 80 + (h >> 8) % 150, 80 + (h >> 16) % 150, 255)


def font():
    return ImageFont.load_default()


def shadowed_text(draw, at, text):
    draw.text((at[0] + 1, at[1] + 1), text, fill=(0, 0, 0, 255), font=font())
    draw.text(at, text, fill=(255, 255, 255, 255), font=font())


def label_picture(draw, entry, height):
    """The name at the top left, and the label below it where it fits and
    no cell numbers are drawn."""
    shadowed_text(draw, (3, 1), entry.name)
    if height >= 28 and entry.layout == "-":
        shadowed_text(draw, (3, 13), entry.label)


def draw_picture(entry):
    if entry.layout == "menu-sheet":
        return draw_menu_sheet(entry)
    width, height = entry.dimensions()
    image = Image.new("RGBA", (width, height), family_colour(entry.name))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, width - 1, height - 1), outline=(255, 255, 255, 255))
    if entry.layout != "-":
        m = re.fullmatch(r"(\d+)x(\d+)@(\d+)x(\d+)", entry.layout)
        if not m:
            entry.fail(f"cell grid COLSxROWS@CWxCH expected, not {entry.layout}")
        cols, rows, cw, ch = map(int, m.groups())
        if cols * cw > width or rows * ch > height:
            entry.fail("the cells reach past the picture")
        for row in range(rows):
            for col in range(cols):
                box = (col * cw, row * ch, col * cw + cw - 1, row * ch + ch - 1)
                shade = 40 * ((row + col) % 2)
                base = family_colour(entry.name)
                draw.rectangle(box, fill=tuple(max(0, c - shade) for c in base[:3]) + (255,),
                               outline=(255, 255, 255, 255))
                number = str(row * cols + col)
                shadowed_text(draw, (box[2] - 6 * len(number) - 2, box[3] - 12), number)
    label_picture(draw, entry, height)
    return image


MENU_LOOKS = "NHUP"  # normal, hover, unavailable, pressed
MENU_TABS = ["profiles", "rest", "visit", "map", "items", "system", "rest (eve)",
             "load", "save", "config", "title", "quit"]


def draw_menu_sheet(entry):
    """The in-game menu's tab sheet: 132x30 tab cells in four looks at x 0
    (tabs 1-6, the evening rest row, system buttons 1-5), then 80x30 name
    cells in four looks at x 528 (names 1-16, the blank name at row 16)."""
    width, height = entry.dimensions()
    if width < 4 * 132 + 4 * 80 or height < 17 * 30:
        entry.fail("the menu sheet is at least 848x510")
    image = Image.new("RGBA", (width, height), family_colour(entry.name))
    draw = ImageDraw.Draw(image)
    shades = [(70, 90, 150), (110, 140, 220), (90, 90, 90), (200, 120, 60)]
    for look, shade in enumerate(shades):
        for row, tab in enumerate(MENU_TABS):
            box = (132 * look, 30 * row, 132 * look + 131, 30 * row + 29)
            draw.rectangle(box, fill=shade + (255,), outline=(255, 255, 255, 255))
            shadowed_text(draw, (box[0] + 4, box[1] + 9), f"{tab} {MENU_LOOKS[look]}")
        for row in range(17):
            box = (528 + 80 * look, 30 * row, 528 + 80 * look + 79, 30 * row + 29)
            draw.rectangle(box, fill=shade + (255,), outline=(255, 255, 255, 255))
            text = "--" if row == 16 else f"name {row + 1}"
            shadowed_text(draw, (box[0] + 4, box[1] + 9), f"{text} {MENU_LOOKS[look]}")
    return image


def draw_face(width, height, frame, frames, colour):
    """A simple figure whose mouth opens further with each frame."""
    image = Image.new("RGBA", (width, height), colour)
    draw = ImageDraw.Draw(image)
    cx, cy, r = width / 2, height / 2, min(width, height) * 0.4
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(250, 220, 190, 255), outline=(0, 0, 0, 255))
    for ex in (cx - r * 0.4, cx + r * 0.4):
        draw.ellipse((ex - r * 0.1, cy - r * 0.35, ex + r * 0.1, cy - r * 0.15), fill=(0, 0, 0, 255))
    opening = r * 0.5 * frame / max(1, frames - 1)
    draw.rectangle((cx - r * 0.3, cy + r * 0.35, cx + r * 0.3, cy + r * 0.38 + opening), fill=(150, 0, 0, 255))
    draw.text((2, 0), str(frame), fill=(0, 0, 0, 255), font=font())
    return image


def grey_image(width, height, level):
    image = Image.new("RGBA", (width, height))
    image.putdata([(level(x, y),) * 3 + (level(x, y),) for y in range(height) for x in range(width)])
    return image


def mask_level(entry, width, height):
    pattern = entry.layout
    if pattern == "wipe-right":
        return lambda x, y: x * 255 // max(1, width - 1)
    if pattern == "wipe-down":
        return lambda x, y: y * 255 // max(1, height - 1)
    if pattern == "circle":
        reach = math.hypot(width / 2, height / 2)
        return lambda x, y: min(255, int(math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) * 255 / reach))
    if pattern == "noise":
        levels = random.Random(zlib.crc32(entry.name.encode())).choices(range(256), k=width * height)
        return lambda x, y: levels[y * width + x]
    entry.fail(f"mask pattern wipe-right, wipe-down, circle or noise expected, not {pattern}")


def click_region_colours(project):
    """The region colours 1..60 as the game's click-map table holds them."""
    source = (project / "game/system/click_map_colours.cpp").read_text()
    table = re.search(r"kRegionColours\[[^\]]*\]\s*=\s*\{([^}]*)\}", source)
    colours = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{6})", table[1])]
    if len(colours) != 60:
        raise ManifestError("the click-map colour table has not 60 entries")
    return colours


class Maker:
    def __init__(self, args):
        self.args = args
        self.project = Path(args.project)
        self.work = Path(args.work)
        self.scripts = Path(args.manifest).parent / "scripts"  # script sources beside the manifest
        spec = importlib.util.spec_from_file_location("make_icon", self.project / "tools/make_icon.py")
        self.icons = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(self.icons)
        self.region_colours = None

    def run(self, *command):
        result = subprocess.run([str(c) for c in command], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if result.returncode != 0:
            raise ManifestError(f"{' '.join(map(str, command))} failed:\n{result.stderr.decode(errors='replace')}")

    def raw(self, image, stem):
        path = self.work / "raw" / f"{stem}.rgba"
        path.write_bytes(image.tobytes())
        return path

    def make(self, entry, out):
        kind, _, option = entry.kind.partition(":")
        maker = getattr(self, "make_" + kind, None)
        if maker is None:
            entry.fail(f"unknown kind {entry.kind}")
        maker(entry, out, option)

    def picture_type(self, entry, option):
        if len(option) != 1 or option not in PICTURE_TYPES:
            entry.fail(f"picture type one of {' '.join(PICTURE_TYPES)} expected")
        return option

    def write_mcg(self, entry, out, image, picture_type):
        extra = ["--indexed"] if picture_type in INDEXED_TYPES else []
        if extra:
            image = image.convert("RGB").quantize(256, dither=Image.Dither.NONE).convert("RGBA")
        width, height = image.size
        self.run(self.args.picture_write, "mcg", picture_type, width, height, self.raw(image, entry.name), out, *extra)

    def make_mcg(self, entry, out, option):
        self.write_mcg(entry, out, draw_picture(entry), self.picture_type(entry, option))

    def make_mca(self, entry, out, option):
        picture_type = self.picture_type(entry, option)
        width, height = entry.dimensions()
        if not entry.layout.isdigit() or int(entry.layout) == 0:
            entry.fail("an animation's layout is its frame count")
        frames = int(entry.layout)
        arguments = []
        for frame in range(frames):
            image = draw_face(width, height, frame, frames, family_colour(entry.name))
            arguments += [width, height, 0, 0, self.raw(image, f"{entry.name}.{frame}")]
        self.run(self.args.picture_write, "mca", picture_type, out, *arguments)

    def make_alpha(self, entry, out, option):
        width, height = entry.dimensions()
        edge = max(1, min(width, height) // 8)

        def level(x, y):
            inside = min(x + 1, y + 1, width - x, height - y)
            return min(255, inside * 255 // edge)

        if entry.layout != "-":
            # A frame: opaque borders SIDExTOP wide, clear inside.
            m = re.fullmatch(r"frame@(\d+)x(\d+)", entry.layout)
            if not m:
                entry.fail(f"- or frame@SIDExTOP expected, not {entry.layout}")
            side, top = map(int, m.groups())

            def level(x, y):
                return 255 if min(x, width - 1 - x) < side or min(y, height - 1 - y) < top else 0

        self.run(self.args.picture_write, "acd", width, height, self.raw(grey_image(width, height, level), entry.name), out)

    def make_mask(self, entry, out, option):
        width, height = entry.dimensions()
        image = grey_image(width, height, mask_level(entry, width, height))
        self.run(self.args.picture_write, "acd", width, height, self.raw(image, entry.name), out)

    def make_clickmap(self, entry, out, option):
        if self.region_colours is None:
            self.region_colours = click_region_colours(self.project)
        width, height = entry.dimensions()
        image = Image.new("RGBA", (width, height), (0, 0, 0, 255))  # black: region 0
        draw = ImageDraw.Draw(image)
        for region in entry.layout.split(";"):
            m = re.fullmatch(r"(\d+)@(\d+),(\d+),(\d+),(\d+)", region)
            if not m or not 1 <= int(m[1]) <= 60:
                entry.fail(f"click region REGION@X,Y,W,H with REGION 1-60 expected, not {region}")
            number, x, y, w, h = map(int, m.groups())
            rgb = self.region_colours[number - 1]
            draw.rectangle((x, y, x + w - 1, y + h - 1), fill=(rgb >> 16, (rgb >> 8) & 255, rgb & 255, 255))
        # Type '5' keeps every colour exact.
        self.write_mcg(entry, out, image, "5")

    def make_cursor(self, entry, out, option):
        width, height = entry.dimensions()
        m = re.fullmatch(r"(\d+),(\d+)(,clear)?", entry.layout)
        if width != height or not m:
            entry.fail("a cursor is square and its layout is the hot spot X,Y, then ,clear for an invisible one")
        hot = (int(m[1]), int(m[2]))
        number = int(re.sub(r"\D", "", Path(entry.name).stem) or 0)
        fill = family_colour(f"cursor{number}")
        image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        if not m[3]:
            draw = ImageDraw.Draw(image)
            s = width / 32
            arrow = [(0, 0), (0, 22), (6, 17), (10, 26), (14, 24), (10, 16), (17, 16)]
            draw.polygon([(hot[0] + x * s, hot[1] + y * s) for x, y in arrow], fill=fill, outline=(0, 0, 0, 255))
            draw.text((int(18 * s), int(20 * s)), str(number % 10), fill=fill, font=font())
        pixels = image.load()

        def pixel(x, y):
            r, g, b, a = pixels[x, y]
            return (b, g, r, 255 if a else 0)

        self.icons.write_image_file(out, width, pixel, kind=2, hotspot=hot)

    def make_music(self, entry, out, option):
        length = entry.milliseconds()
        rng = random.Random(zlib.crc32(entry.name.encode()))
        scale = [0, 2, 4, 7, 9, 12]
        root = rng.choice([48, 50, 53, 55])
        notes = []
        for i in range(max(1, length // NOTE_MS)):
            note = root + rng.choice(scale)
            path = self.work / "raw" / f"{entry.name}.{i}.wav"
            self.run("sox", "-R", "-n", "-r", MUSIC_RATE, "-c", 2, "-b", 16, path,
                     "synth", NOTE_MS / 1000, "pluck", f"%{note - 69}", "gain", "-6")
            notes.append(path)
        melody = self.work / "raw" / f"{entry.name}.wav"
        self.run("sox", "-R", *notes, melody)
        self.run("twolame", "--quiet", "-b", 64, melody, out)

    def make_effect(self, entry, out, option):
        length = entry.milliseconds() / 1000
        if not entry.layout.isdigit():
            entry.fail("an effect's layout is its pitch in Hz")
        self.run("sox", "-R", "-n", "-r", RATE, "-c", 1, "-b", 16, out,
                 "synth", length, "sine", entry.layout, "fade", 0, length, min(0.02, length / 4), "gain", "-3")

    def make_voice(self, entry, out, option):
        if entry.layout not in ("pcm", "adpcm"):
            entry.fail("a voice's layout is pcm or adpcm")
        speech = self.work / "raw" / f"{entry.name}.speech.wav"
        self.run("espeak-ng", "-v", "ja", "-s", 190, "-w", speech, entry.label)
        encoding = ["-e", "ms-adpcm"] if entry.layout == "adpcm" else ["-e", "signed-integer", "-b", 16]
        self.run("sox", "-R", "-D", speech, *encoding, out)

    def make_movie(self, entry, out, option):
        width, height = entry.dimensions()
        m = re.fullmatch(r"(\d+)ms", entry.layout)
        if not m or int(m[1]) == 0 or width % 2 or height % 2:
            entry.fail("a movie has an even size and its layout is its length NNNms")
        frames = max(1, int(m[1]) * MOVIE_FPS // 1000)
        raw = self.work / "raw" / f"{entry.name}.rgb"
        with open(raw, "wb") as pixels:
            for frame in range(frames):
                image = Image.new("RGBA", (width, height))
                draw = ImageDraw.Draw(image)
                for bar, colour in enumerate(COLOUR_BARS):
                    draw.rectangle((width * bar // len(COLOUR_BARS), 0, width * (bar + 1) // len(COLOUR_BARS) - 1,
                                    height - 1), fill=colour)
                label_picture(draw, entry, height)
                shadowed_text(draw, (width // 2 - 10, height // 2 - 6), str(frame))
                draw.rectangle((0, height - 6, (width - 1) * (frame + 1) // frames, height - 1), fill=(255, 255, 255, 255))
                pixels.write(image.convert("RGB").tobytes())
        self.run("ffmpeg", "-loglevel", "error", "-y", "-threads", 1,
                 "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{width}x{height}", "-r", MOVIE_FPS, "-i", raw,
                 "-f", "lavfi", "-i", f"sine=frequency=330:duration={frames / MOVIE_FPS}:sample_rate=44100",
                 "-c:v", "mpeg1video", "-b:v", "600k", "-c:a", "mp2", "-b:a", "128k", "-ac", 2, "-shortest",
                 "-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", -1, "-f", "mpeg", out)

    def make_script(self, entry, out, option):
        # Sources are UTF-8; the game reads its texts in Shift-JIS.
        source = self.work / "raw" / entry.layout
        source.write_bytes((self.scripts / entry.layout).read_text(encoding="utf-8").encode("cp932"))
        self.run(self.args.mes_assemble, source, out)


def stage(args):
    entries = read_manifest(args.manifest)
    work, dist = Path(args.work), Path(args.out)
    shutil.rmtree(work, ignore_errors=True)
    (work / "raw").mkdir(parents=True)
    (work / "files").mkdir()
    dist.mkdir(parents=True, exist_ok=True)
    maker = Maker(args)
    families = {}
    for entry in entries:
        # Each file in a folder of its own, under its own name.
        out = work / "files" / str(entry.line) / entry.name
        out.parent.mkdir()
        maker.make(entry, out)
        families.setdefault(entry.archive, []).append(out)

    # Files staged by an earlier run that this one does not make again would
    # shadow archive members or mount stale archives.
    listing = Path(args.listing)
    staged = [p.name for p in families.get("loose", [])]
    for family, files in sorted(families.items()):
        if family == "loose":
            for path in files:
                shutil.copyfile(path, dist / path.name)
        else:
            archive = dist / f"{family}.mrg"
            maker.run(args.mrg_pack, "-t", ARCHIVE_TIME, archive, *files)
            staged.append(archive.name)
    if listing.exists():
        for old in listing.read_text().splitlines():
            if old not in staged:
                (dist / old).unlink(missing_ok=True)
    listing.write_text("".join(f"{name}\n" for name in sorted(staged)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--project", required=True, help="the source tree (game tables, tools/make_icon.py)")
    parser.add_argument("--work", required=True, help="a scratch folder, emptied first")
    parser.add_argument("--out", required=True, help="the program folder")
    parser.add_argument("--listing", required=True, help="the names staged into the program folder")
    parser.add_argument("--picture-write", required=True)
    parser.add_argument("--mrg-pack", required=True)
    parser.add_argument("--mes-assemble", required=True)
    args = parser.parse_args()
    try:
        stage(args)
    except ManifestError as error:
        sys.exit(f"make_demo: {error}")


if __name__ == "__main__":
    main()
