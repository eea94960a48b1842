"""The map and the backgrounds. Props stand on their origin."""

import random
from dataclasses import dataclass

from blockers import basket, frog, hive, lily_pad, mushroom
from board import gnome, hedgehog
from paint import BARK, BLUE, CREAM, GOLD, LEAF, LEAF_SHAPE, NIGHT, ORANGE, PINK, PURPLE, Picture, RED, STONE, TEAL
from paint import WHITE, WOOD, YELLOW
from paint import around, at, ball, box, dark, fade, fill, flower, gloss, glow, leaf, light, line, linear, mirrored
from paint import mix, oval, put, radial, rounded, shadow, slab, solid, sparkle, star, tube
from pieces import butterfly, pumpkin

MAP_WIDTH, MAP_HEIGHT = 1080, 1920


@dataclass(frozen=True)
class Season:
    grass: str
    crowns: tuple
    fruit: tuple
    blooms: tuple
    night: bool = False


ORCHARD = Season("#9bd84e", ("#4fb83c", "#6cc63a", "#3fa648"), (RED, RED, GOLD), (WHITE, YELLOW, PINK))
MEADOW = Season("#74d186", ("#ffa3c8", "#3fb877", "#ffc2d9"), (), (WHITE, PINK, "#b9a3ff"))
AUTUMN = Season("#e6b955", ("#f5852a", "#e2502e", "#f7b62e"), (), (ORANGE, CREAM, RED))
MOONLIT = Season("#47659e", ("#3f7fa6", "#6a5cb8", "#35879a"), ("#ffe98a",), ("#bfe6ff", "#d9b8ff"), True)


def crown(puffs, color):
    body = line("".join(oval(*p) for p in puffs), dark(color, 0.48), 7)
    for x, y, r in puffs:
        tone = mix(light(color, 0.12), dark(color, 0.14), min(1, max(0, (y + 250 + x * 0.3) / 150)))
        body += fill(
            oval(x, y, r),
            radial(x - r * 0.25, y - r * 0.45, r * 1.5, (0, light(tone, 0.28)), (0.55, tone), (1, dark(tone, 0.2))),
        )
    return body


def tree(chance, season):
    color = chance.choice(season.crowns)
    bark = mix(BARK, NIGHT, 0.55) if season.night else BARK
    places = (
        (0, -232, 56),
        (-56, -206, 50),
        (58, -204, 50),
        (-82, -152, 45),
        (84, -150, 45),
        (-38, -128, 47),
        (40, -126, 47),
        (0, -176, 54),
    )
    puffs = [(x + chance.randint(-6, 6), y + chance.randint(-6, 6), r) for x, y, r in places]
    body = (
        shadow(14, 0, 130, 38, 0.4)
        + solid("M-34 4Q-14 -20 -17 -110L17 -110Q14 -20 36 4Q14 0 2 10Q-12 0 -34 4Z", bark)
        + line("M-3 -12Q2 -40 -4 -70", dark(bark), 3)
    )
    body += crown(puffs, color)
    body += line(
        "".join(
            f"M{x - 20} {y - 10}Q{x - 13} {y - 1} {x - 5} {y - 10}Q{x + 2} {y - 1} {x + 10} {y - 12}"
            for x, y, _ in puffs
        ),
        light(color, 0.5),
        3,
        0.55,
    )
    fruit = chance.choice(season.fruit) if season.fruit else None
    for x, y, _ in chance.sample(puffs, 6):
        if fruit:
            body += at(
                x * 1.1 + 6,
                y + 12,
                (glow(0, 0, 34, fruit, 0.7) if season.night else "")
                + ball(0, 0, 9 if season.night else 13, fruit, 1.8),
            )
        elif season is MEADOW:
            body += at(x * 1.1 + 6, y + 14, flower(0, 0, 11, WHITE, 0))
    return body


def pine(chance, season):
    color = "#2f6f8f" if season.night else "#3a9a58"
    tier = solid("M0 -110Q34 -46 88 -8Q66 10 44 0Q22 20 0 6Q-22 20 -44 0Q-66 10 -88 -8Q-34 -46 0 -110Z", color)
    return (
        shadow(10, 0, 100, 30, 0.4)
        + solid(box(-14, -50, 28, 54, 6), dark(BARK))
        + "".join(at(0, y, tier, s) for y, s in ((-44, 1), (-108, 0.82), (-168, 0.6)))
    )


def bush(chance, season):
    puffs = [(0, -196, 36), (-40, -176, 29), (42, -175, 28), (0, -170, 28)]
    blooms = "".join(at(x, y, flower(0, 0, 9, season.blooms[0], 0)) for x, y in ((-38, -30), (4, -54), (34, -24)))
    return shadow(6, 0, 84, 22, 0.35) + at(0, 150, crown(puffs, chance.choice(season.crowns))) + blooms


def blooms(chance, season):
    color = chance.choice(season.blooms)
    halo = glow(0, -24, 60, color, 0.35) if season.night else ""
    return halo + "".join(
        at(x, y, line("M0 26Q-4 12 0 0", dark(season.grass, 0.4), 3.5) + flower(0, 0, 13, color))
        for x, y in ((0, -38), (-24, -22), (22, -18))
    )


def rock(chance, season):
    color = mix(STONE, season.grass, 0.55 if season.night else 0.12)
    return (
        shadow(4, 0, 56, 16)
        + solid("M-40 0Q-44 -34 -14 -44Q26 -50 36 -4Q0 10 -40 0Z", color, 2.5)
        + gloss(-14, -30, 14, 6, -20, 0.4)
        + solid(oval(38, -2, 16, 12), color, 2)
    )


def toadstools(chance, season):
    color = TEAL if season.night else RED
    halo = glow(0, -30, 90, "#8ffff0", 0.5) if season.night else shadow(6, 0, 50, 13)
    return halo + put(-6, -28, mushroom(color), 0.52, -6) + put(30, -12, mushroom(color), 0.32, 12)


def pumpkins(chance, season):
    return shadow(10, 0, 76, 18) + put(-8, -34, pumpkin(), 0.72) + put(44, -14, pumpkin(), 0.46, 10)


def fence():
    posts = "".join(
        slab(rounded([(x - 10, 0), (x - 10, -62), (x, -78), (x + 10, -62), (x + 10, 0)], 4), CREAM, 2.2, 2)
        for x in range(-80, 81, 40)
    )
    return shadow(0, 2, 120, 14, 0.3) + tube("M-98 -50L98 -50M-98 -22L98 -22", "#ecd2a3", 8, 2) + posts


def window(x, y, radius):
    return (
        glow(x, y, radius * 2.4, YELLOW, 0.4)
        + solid(oval(x, y, radius), "#ffe98a", 3)
        + line(f"M{x - radius} {y}L{x + radius} {y}M{x} {y - radius}L{x} {y + radius}", BARK, 3.5)
    )


def door():
    return (
        solid("M-24 0L-24 -50C-24 -86 24 -86 24 -50L24 0Z", TEAL)
        + ball(12, -36, 4, GOLD, 1.2)
        + slab(box(-34, -2, 68, 10, 5), STONE, 2, 4)
    )


def cottage():
    roof = "M-128 -104Q-104 -150 -84 -226L84 -226Q104 -150 128 -104Q0 -84 -128 -104Z"
    tiles = "".join(
        line(f"M{x - 14} {y}Q{x} {y + 20} {x + 14} {y}", dark(RED, 0.4), 2.5, 0.7)
        for y, half in ((-208, 56), (-180, 70), (-152, 84), (-126, 98))
        for x in range(-half, half + 1, 28)
    )
    return (
        shadow(10, 0, 170, 40)
        + slab(box(-102, -120, 204, 118, 8), CREAM, 3.5, 4)
        + mirrored(tube("M-97 -100L-97 -4", BARK, 9, 1.5), 0)
        + window(-60, -56, 19)
        + window(60, -56, 19)
        + door()
        + slab(box(38, -262, 32, 50, 4), STONE)
        + solid(roof, "#e8553f", 4)
        + tiles
        + glow(66, -292, 26, WHITE, 0.9)
        + glow(88, -326, 34, WHITE, 0.7)
    )


def windmill():
    sail = (
        tube("M0 0L0 -136", BARK, 6, 2)
        + slab(box(4, -136, 38, 100, 4), CREAM, 2.4, 0)
        + line("M6 -111L40 -111M6 -86L40 -86M6 -61L40 -61M23 -134L23 -38", WOOD, 2)
    )
    return (
        shadow(10, 0, 130, 32)
        + solid("M-78 0L-48 -200L48 -200L78 0Q0 18 -78 0Z", "#fbe6c2", 3.5)
        + door()
        + window(0, -120, 15)
        + solid("M-62 -194Q-40 -256 0 -274Q40 -256 62 -194Q0 -180 -62 -194Z", BLUE, 3.5)
        + around(0, -210, sail, 4, 35)
        + ball(0, -210, 13, GOLD)
    )


def toadstool_house():
    spots = (
        oval(-60, -186, 22, 17)
        + oval(16, -222, 24, 15)
        + oval(76, -166, 19, 17)
        + oval(-4, -158, 17, 13)
        + oval(-102, -142, 11)
    )
    return (
        shadow(10, 0, 140, 34)
        + solid("M-58 -130L58 -130Q92 -20 72 2Q0 16 -72 2Q-92 -20 -58 -130Z", "#ffe9c4", 3.5)
        + door()
        + window(48, -76, 13)
        + solid("M-132 -128C-126 -296 126 -296 132 -128C130 -92 -130 -92 -132 -128Z", RED, 4)
        + fill(spots, CREAM)
        + gloss(-48, -222, 30, 8, -28, 0.5)
    )


def tower():
    stone = "#9c9bd0"
    bricks = line(
        "M-40 -96L-16 -96M22 -122L46 -122M-46 -40L-34 -40M30 -70L50 -70M-38 -210L-20 -210", dark(stone, 0.25), 9
    )
    return (
        shadow(10, 0, 120, 30)
        + solid("M-66 0L-52 -240L52 -240L66 0Q0 18 -66 0Z", stone, 3.5)
        + bricks
        + door()
        + window(0, -170, 22)
        + solid("M-82 -232Q-24 -290 6 -390Q28 -290 82 -232Q0 -208 -82 -232Z", PURPLE, 3.5)
        + glow(6, -398, 50, YELLOW, 0.7)
        + solid(star(6, -398, 22, 11, 5, 2), GOLD, 2)
    )


def lantern():
    return (
        glow(0, 0, 34, YELLOW, 0.35, 3)
        + tube("M0 0L0 -130Q2 -164 36 -150", "#54436b", 8)
        + glow(36, -118, 84, YELLOW, 0.7)
        + solid(box(21, -138, 30, 40, 10), "#ffeea0", 2.5)
        + solid("M16 -134Q36 -164 56 -134Z", "#54436b", 2)
    )


def pond(water="#43b9ee"):
    shape = "M-170 0C-180 -90 -70 -130 20 -112C120 -130 180 -60 160 10C176 100 60 136 -20 116C-110 130 -166 80 -170 0Z"
    reeds = "".join(
        line(f"M{x} 0Q{x} -40 {x * 1.8} -70", dark(LEAF), 4)
        + tube(f"M{x * 1.6} {-62 - x % 7}L{x * 2} {-86 - x % 7}", BARK, 8, 1.5)
        for x in (-14, 1, 15)
    )
    return (
        line(shape, dark(water, 0.5), 40, 0.2)
        + line(shape, mix("#f2dda4", water, 0.2), 28)
        + line(shape, dark(water, 0.35), 6)
        + fill(shape, radial(0, 24, 180, (0, light(water, 0.45)), (0.7, water), (1, dark(water, 0.18))))
        + line("M-40 -50L20 -50M-10 -34L50 -34M-110 50L-60 50M30 84L70 84", WHITE, 4, 0.55)
        + lily_pad(-80, -30)
        + flower(-84, -38, 15, PINK)
        + lily_pad(60, 40, 1.3)
        + put(58, 14, frog(), 0.46)
        + lily_pad(-24, 70, 0.8)
        + at(110, -84, reeds)
        + at(-120, -70, reeds)
    )


def cloud(color=WHITE):
    puffs = ((-150, 20, 52), (-80, -14, 72), (14, -34, 86), (104, 0, 64), (162, 26, 44))
    paint = linear(0, -110, 0, 74, (0, color), (0.55, color), (1, mix(color, "#8fb4f0", 0.38)))
    return fill("".join(oval(*p) for p in puffs) + box(-160, 10, 330, 62, 20), paint)


def moon(x, y, radius):
    craters = fill(oval(-20, -12, 13) + oval(22, 18, 16) + oval(16, -30, 7) + oval(-18, 30, 6), "#e3cf94", 0.55)
    return at(
        x,
        y,
        glow(0, 0, 220, "#dfe6ff", 0.55)
        + fill(oval(0, 0, 60), radial(-16, -18, 84, (0, WHITE), (1, "#ffe9a0")))
        + craters,
        radius / 60,
    )


def stars(chance, width, height, count):
    return "".join(
        sparkle(chance.uniform(0, width), chance.uniform(0, height), chance.uniform(3, 11), CREAM) for _ in range(count)
    )


def ground_detail(chance, season):
    kind = chance.random()
    if kind < 0.55:
        return line("M-9 0L-14 -12M0 0L0 -17M9 0L14 -12", dark(season.grass, 0.2), 4, 0.7)
    if season.night:
        return glow(0, 0, 20, "#f4ff9a", 0.7) + fill(oval(0, 0, 3), WHITE)
    if season is AUTUMN:
        return at(0, 0, fill(LEAF_SHAPE, chance.choice(season.crowns)), 0.6, chance.randint(0, 359))
    return flower(0, 0, 8, chance.choice(season.blooms), 0)


def map_props():
    """Every prop as (layer, y, drawing) on one tall sheet, so that whatever crosses a seam is on both sides of it."""
    chance = random.Random(7)
    sights = {
        ORCHARD: [
            (135, 1500, cottage(), 0.95),
            (950, 1130, fence(), 1),
            (950, 1200, at(-64, -118, basket(4), 0.5), 1),
            (120, 640, put(0, -56, hive()), 1),
            (120, 720, fence(), 1),
            (950, 420, at(-38, -148, gnome(), 0.6), 1),
        ],
        MEADOW: [
            (50, 1400, pond(), 1),
            (945, 1080, windmill(), 1),
            (1030, 480, pond(), 1),
            (140, 620, put(0, -60, butterfly(BLUE), 0.55, -20), 1),
        ],
        AUTUMN: [
            (950, 1420, toadstool_house(), 0.92),
            (120, 900, at(-66, -120, hedgehog(), 0.52), 1),
            (950, 560, fence(), 1),
            (940, 620, pumpkins(chance, AUTUMN), 1.2),
        ],
        MOONLIT: [
            (125, 880, tower(), 1),
            (1030, 1250, pond("#4f7fd6"), 1),
            (150, 1500, lantern(), 1),
            (900, 720, lantern(), 1),
        ],
    }
    small = {
        ORCHARD: (bush, blooms, blooms, rock),
        MEADOW: (blooms, blooms, bush, rock),
        AUTUMN: (toadstools, pumpkins, bush, rock),
        MOONLIT: (toadstools, blooms, rock, bush),
    }
    props = []
    for index, season in enumerate((MOONLIT, AUTUMN, MEADOW, ORCHARD)):
        top, start = index * MAP_HEIGHT, 470 if season.night else 0
        props += [(2, top + y, at(x, top + y, body, scale)) for x, y, body, scale in sights[season]]

        def free(x, y, above, below):
            return all(abs(x - sx) > 400 or not sy - above < y < sy + below for sx, sy, _, _ in sights[season])

        for _ in range(26):
            x, y = chance.uniform(0, MAP_WIDTH), top + chance.uniform(start, MAP_HEIGHT)
            tone = chance.choice((light(season.grass, 0.2 if season.night else 0.5), dark(season.grass, 0.2)))
            props.append((0, y, glow(x, y, chance.uniform(60, 130), tone, 0.4, 2.2)))
        for _ in range(190):
            x, y = chance.uniform(0, MAP_WIDTH), top + chance.uniform(start, MAP_HEIGHT)
            props.append((1, y, at(x, y, ground_detail(chance, season))))
        for edge, inward in ((0, 1), (MAP_WIDTH, -1)):
            for row, y in enumerate(range(start + 40 + 25 * inward, MAP_HEIGHT, 137)):
                x = edge + inward * ((85 if row % 2 else -5) + chance.uniform(-18, 18))
                kind = pine if season in (MOONLIT, AUTUMN) and chance.random() < 0.35 else tree
                if free(x, y, 130, 290):
                    props.append((2, top + y, at(x, top + y, kind(chance, season), chance.uniform(0.8, 1.02))))
                elif free(x, y, 100, 150):
                    props.append((2, top + y, at(x, top + y, bush(chance, season), 1.15)))
                if not free(x, y, 130, 290) and row % 2 == 0:
                    props.append((2, top + y - 90, at(edge - inward * 36, top + y - 90, tree(chance, season), 0.85)))
                x, y = edge + inward * chance.uniform(150, 205), y + 60
                if free(x, y, 170, 110):
                    props.append(
                        (
                            2,
                            top + y,
                            at(x, top + y, chance.choice(small[season])(chance, season), chance.uniform(0.7, 0.95)),
                        )
                    )
    return sorted(props, key=lambda prop: prop[:2])


def map_locations():
    grass = [season.grass for season in (MOONLIT, AUTUMN, MEADOW, ORCHARD)]
    seams = [dark(grass[0], 0.1), "#a58a80", mix(grass[1], grass[2], 0.5), mix(grass[2], grass[3], 0.5), grass[3]]
    sky = fill("M0 0L1080 0L1080 420Q540 -60 0 420Z", linear(0, 0, 0, 420, (0, "#191848"), (1, "#6a55b0")))
    sky += (
        stars(random.Random(3), MAP_WIDTH, 170, 40)
        + moon(890, 130, 68)
        + line("M1080 420Q540 -60 0 420", light(grass[0], 0.25), 7)
    )
    props = map_props()
    for index, name in reversed(list(enumerate(("MoonlitHill", "AutumnWood", "PondMeadow", "Orchard")))):
        top = index * MAP_HEIGHT
        ground = fill(
            box(0, 0, MAP_WIDTH, MAP_HEIGHT),
            linear(
                0,
                0,
                0,
                MAP_HEIGHT,
                (0, seams[index]),
                (0.16, grass[index]),
                (0.84, grass[index]),
                (1, seams[index + 1]),
            ),
        )
        seen = "".join(body for _, y, body in props if top - 200 < y < top + MAP_HEIGHT + 320)
        yield Picture(
            f"Map/{name}",
            ground + ("" if index else sky) + at(0, -top, seen),
            "stacked upwards in this order; keep the path between x 300 and 780, and below y 300 on MoonlitHill",
            (MAP_WIDTH, MAP_HEIGHT),
        )


def hill(y, lean, color):
    shape = f"M0 {y - lean}C360 {y - lean * 2.4} 900 {y + lean * 1.6} 1440 {y + lean * .3}L1440 1920L0 1920Z"
    return fill(shape, linear(0, y - 120, 0, y + 460, (0, light(color, 0.2)), (1, dark(color, 0.1))))


def landscape(season, zenith, horizon, landmark):
    chance = random.Random(zenith)
    body = fill(box(0, 0, 1440, 1300), linear(0, 0, 0, 1100, (0, zenith), (1, horizon)))
    if season.night:
        body += stars(chance, 1440, 900, 90) + moon(1030, 400, 90)
    else:
        body += (
            at(
                1030,
                420,
                around(0, 0, fill("M0 0L-90 -900L90 -900Z", radial(0, 0, 900, (0, WHITE, 0.22), (1, WHITE, 0))), 12, 8),
            )
            + glow(1030, 420, 330, "#fff8cf", 0.95)
            + fill(oval(1030, 420, 74), "#fffbe6")
        )
    tint = mix(horizon, zenith if season.night else WHITE, 0.3 if season.night else 0.8)
    body += "".join(
        at(x, y, cloud(tint), s) for x, y, s in ((360, 470, 0.9), (1230, 680, 0.75), (720, 190, 0.5), (170, 790, 0.55))
    )
    peaks = "M0 1000Q150 800 290 900Q440 1000 600 900Q760 780 930 920Q1060 1000 1200 870Q1330 780 1440 900L1440 1400L0 1400Z"
    body += fade(peaks, mix(horizon, zenith, 0.55), horizon) + hill(1070, -60, mix(season.grass, horizon, 0.5))
    far = mix(dark(season.crowns[0], 0.1), horizon, 0.5)
    body += "".join(
        at(
            x,
            1120 - x * 0.1 + chance.uniform(0, 40),
            line("M0 0L0 26", dark(far), 7) + solid([oval(0, -22, 22), oval(-16, -4, 19), oval(16, -4, 19)], far, 0),
        )
        for x in range(520, 1440, 78)
    )
    body += hill(1230, 70, mix(season.grass, horizon, 0.22)) + at(340, 1190, landmark, 0.8)
    body += "".join(
        at(x, y, tree(chance, season), s) for x, y, s in ((130, 1190, 0.7), (1130, 1320, 0.6), (1290, 1340, 0.75))
    )
    body += hill(1470, -60, season.grass)
    track = mix("#f7dfa6", season.grass, 0.7 if season.night else 0.15)
    body += fill(
        "M760 1478Q900 1540 720 1640Q480 1780 520 1920L960 1920Q800 1800 930 1660Q1030 1530 830 1466Z",
        linear(0, 1466, 0, 1640, (0, track, 0), (1, track, 1)),
    )
    body += "".join(
        at(x, chance.uniform(1590, 1910), ground_detail(chance, season), 1.4)
        for x in range(20, 1440, 22)
        if not 500 < x < 970
    )
    body += (
        at(1110, 1560, fence(), 1.2)
        + at(110, 1680, tree(chance, season), 1.9)
        + at(1370, 1700, tree(chance, season), 2)
    )
    for x, y, prop, scale in (
        (380, 1740, toadstools, 1.3),
        (1090, 1760, blooms, 1.6),
        (60, 1930, bush, 2.8),
        (300, 1950, bush, 2),
        (1380, 1940, bush, 3),
        (1140, 1960, bush, 2),
        (440, 1900, blooms, 1.6),
    ):
        body += at(x, y, prop(chance, season), scale)
    boughs = crown(
        [(x, y - 170, r) for x, y, r in ((330, -24, 66), (230, 14, 80), (116, 50, 88), (0, 150, 80), (10, 30, 100))],
        season.crowns[0],
    )
    sprigs = "".join(
        leaf(x, y, 1.5, turn, season.crowns[0])
        for x, y, turn in ((290, 50, 50), (180, 100, 70), (64, 190, 50), (380, 10, 20))
    )
    return body + mirrored(sprigs + at(0, 170, boughs), 720)


def pictures():
    yield from map_locations()
    pebbles = "".join(
        fill(oval(x, y, r, r * 0.75), "#d9b273") + fill(oval(x - 1, y - 1.5, r * 0.8, r * 0.55), "#fff0c8")
        for x, y, r in ((18, 44, 7), (52, 82, 9), (80, 50, 5), (108, 74, 7), (28, 92, 4), (102, 34, 4))
    )
    earth = linear(
        0,
        0,
        0,
        128,
        (0, BARK, 0),
        (0.09, BARK, 0.4),
        (0.11, "#c48f4f"),
        (0.17, "#edcb8a"),
        (0.5, "#fae3ad"),
        (0.83, "#edcb8a"),
        (0.89, "#c48f4f"),
        (0.91, BARK, 0.4),
        (1, BARK, 0),
    )
    path = fill(box(0, 0, 128, 128), earth) + pebbles
    yield Picture("Map/Path", path, "repeats along x")
    yield Picture("Map/PathVertical", put(64, 64, path, turn=90), "repeats along y")
    yield Picture(
        "Map/PathStone", slab(oval(32, 29, 26, 21), "#fae3ad", 2.5, 6), "stepping stone, for a dotted path", (64, 64)
    )
    yield Picture("Map/Cloud1", at(256, 150, cloud(), 1.2), "drifting cloud", (512, 256))
    yield Picture(
        "Map/Cloud2", at(300, 120, cloud(), 0.9, stretch=-1) + at(170, 180, cloud(), 0.75), "drifting cloud", (512, 256)
    )
    chance = random.Random(5)
    puffs = [
        (x + chance.uniform(-30, 30), y + chance.uniform(-35, 35), chance.uniform(85, 125))
        for y in (340, 200, 50)
        for x in range(y % 140 - 60, 1180, 140)
    ]
    bank = "".join(fill(oval(x, y, r), linear(0, y, 0, y + r, (0, WHITE), (1, "#d3e2fa"))) for x, y, r in puffs)
    yield Picture("Map/CloudBank", fill(box(0, 0, 1080, 330), WHITE) + bank, "covers the map's upper end", (1080, 512))
    views = {
        "Easy": (ORCHARD, "#45aef5", "#d9f5ff", cottage()),
        "Normal": (MEADOW, "#3fb4ee", "#f3f0ff", windmill()),
        "Hard": (AUTUMN, "#c9609a", "#ffd98a", toadstool_house()),
        "SuperHard": (MOONLIT, "#191848", "#8468c4", tower()),
        "Loading": (ORCHARD, "#3f9cf0", "#fff0c2", windmill()),
    }
    for name, view in views.items():
        yield Picture(f"Backgrounds/{name}", landscape(*view), "fill the height and crop the sides", (1440, 1920))
