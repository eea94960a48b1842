"""Blockers. The number that ends a name is the hits that remain."""

import random

from paint import BARK, BLUE, CREAM, GOLD, ICE, INK, LEAF, NIGHT, ORANGE, PINK, Picture, RED, STONE, TEAL, WHITE, WOOD
from paint import around, at, ball, band, box, dark, eye, fade, fill, flower, gloss, glow, leaf, light, line, linear
from paint import mirrored, mix, oval, polygon, put, radial, rounded, shadow, slab, solid, sparkle, star, tube
from pieces import GROUND, apple, bee

CELL = box(3, 3, 122, 122, 16)


def moss(layers):
    color = "#9fdc55" if layers == 1 else "#3a9a3f"
    chance = random.Random(layers)
    tufts = [oval(x, y, 10) for k in range(14, 115, 20) for x, y in ((k, 13), (k, 115), (13, k), (115, k))]
    shapes = tufts + [box(10, 10, 108, 108)]
    paint = linear(0, 0, 0, 128, (0, light(color, 0.2)), (1, dark(color, 0.1)))
    body = line("".join(tufts), dark(color, 0.35), 4) + "".join(fill(s, paint) for s in shapes)
    for x, y in ((x, y) for x in range(18, 120, 23) for y in range(22, 120, 23)):
        body += at(
            x + chance.uniform(-5, 5),
            y + chance.uniform(-5, 5),
            line("M-5 -4L-2 2M0 -7L0 2M5 -4L2 2", chance.choice((light(color), dark(color, 0.22))), 2.2),
        )
    if layers == 2:
        body += "".join(flower(x, y, 10) for x, y in ((16, 16), (112, 16), (16, 112), (112, 112)))
    return body


def ice(layers):
    cover = (0.14, 0.24, 0.34)[layers - 1]
    body = fill(
        CELL,
        linear(
            0, 0, 128, 128, (0, WHITE, cover + 0.4), (0.35, ICE, cover), (0.65, ICE, cover), (1, "#58b6f5", cover + 0.4)
        ),
    )
    bevel = 4 + 4 * layers
    body += fill(
        polygon(
            [(8, 6), (120, 6), (124 - bevel, 4 + bevel), (4 + bevel, 4 + bevel), (4 + bevel, 124 - bevel), (6, 120)]
        ),
        WHITE,
        0.6,
    )
    body += fill(
        polygon(
            [
                (122, 8),
                (122, 120),
                (8, 122),
                (4 + bevel, 124 - bevel),
                (124 - bevel, 124 - bevel),
                (124 - bevel, 4 + bevel),
            ]
        ),
        BLUE,
        0.35,
    )
    body += fill("M18 58L58 18L76 18L18 76Z M18 86L86 18L91 18L18 91Z", WHITE, 0.35) + line(CELL, "#3f94d6", 3)
    cracks = [
        "M122 40L98 52L90 72L72 78M98 52L84 44M90 72L100 90",
        "M30 122L38 100L28 84M38 100L58 96M50 5L56 26L44 38",
    ]
    for crack in cracks[: 3 - layers]:
        body += at(1, 1, line(crack, "#3f94d6", 2.4)) + line(crack, WHITE, 2.2)
    if layers == 3:
        body += solid(
            "M4 20Q4 3 22 3L106 3Q124 3 124 20Q122 34 112 26Q104 44 94 26Q80 34 68 25Q58 40 48 25Q36 32 28 26Q14 42 4 20Z",
            "#f0faff",
            1.2,
        )
    return body + sparkle(104, 104, 10)


def vines(layers):
    strand = (
        tube("M10 12C50 26 36 62 64 64C92 66 80 104 118 116", LEAF, 8)
        + leaf(30, 24, 0.6, -30)
        + leaf(42, 44, 0.55, 140)
        + leaf(86, 82, 0.55, -35)
        + leaf(100, 107, 0.55, 160)
    )
    return strand if layers == 1 else mirrored(strand) + flower(64, 64, 15, PINK)


def padlock(color=GOLD):
    return (
        tube("M42 60L42 42C42 10 86 10 86 42L86 60", "#cdd3e6", 11, 3)
        + slab(box(24, 54, 80, 58, 16), color)
        + fill(oval(64, 77, 9) + "M60 80L68 80L71 99L57 99Z", dark(color, 0.65))
        + gloss(40, 64, 10, 4, -15)
    )


def chain(length=128):
    rings = "".join(tube(box(x - 12, 55, 24, 18, 9), "#c3cadd", 5, 2) for x in range(16, length, 32))
    return rings + "".join(tube(f"M{x - 7} 64L{x + 7} 64", STONE, 6, 2) for x in range(0, length + 1, 32))


def nail(x, y):
    return ball(x, y, 3.2, "#dfe3ee", 1.2)


def crate(layers):
    color = ("#eeb469", WOOD, "#b06c38")[layers - 1]
    body = slab(box(7, 6, 114, 111, 10), dark(color, 0.2))
    for y in (12, 46, 80):
        body += slab(box(12, y, 104, 29, 4), color, 1.2, 2)
        body += line(f"M30 {y + 10}Q52 {y + 6} 72 {y + 11}M56 {y + 21}Q78 {y + 24} 98 {y + 19}", dark(color, 0.2), 1.5)
    brace = put(64, 62, slab(box(2, 53, 124, 21, 3), light(color, 0.15), 1.8, 2), 1, -45)
    body += ("", brace, mirrored(brace))[layers - 1]
    body += mirrored(slab(box(7, 6, 19, 111, 6), light(color, 0.12), 1.8, 2))
    if layers == 3:
        bracket = slab(rounded([(6, 5), (44, 5), (44, 21), (23, 21), (23, 43), (6, 43)], 5), STONE, 2, 1)
        body += around(64, 63, at(-64, -63, bracket), 4) + ball(64, 62, 10, STONE, 2)
    return body + mirrored(nail(16, 16) + nail(16, 109))


def stone(layers):
    body = GROUND + solid(
        rounded([(8, 50), (30, 12), (88, 8), (120, 40), (121, 100), (98, 119), (26, 119), (7, 98)], 12), STONE
    )
    body += fill(rounded([(20, 50), (36, 20), (85, 16), (104, 40), (84, 66), (42, 70)], 7), WHITE, 0.3)
    body += fill(rounded([(88, 72), (116, 46), (117, 98), (96, 115), (76, 115)], 6), NIGHT, 0.2)
    body += fill(oval(34, 94, 5, 3.5) + oval(50, 104, 3) + oval(100, 84, 3), dark(STONE, 0.3), 0.6)
    if layers == 1:
        crack = "M70 9L60 36L76 54L56 80L64 118M76 54L104 64M56 80L28 74"
        return body + at(1.5, 1.5, line(crack, WHITE, 3, 0.6)) + line(crack, dark(STONE, 0.62), 3.6)
    return (
        body + solid("M18 34L30 11L74 7Q82 22 66 24Q62 38 48 31Q42 46 32 37Q22 44 18 34Z", LEAF, 2) + flower(44, 19, 9)
    )


def basket(apples):
    body = shadow(128, 228, 124, 26) + tube("M34 130C30 -20 226 -20 222 130", WOOD, 13, 4)
    body += solid(oval(128, 126, 108, 26), BARK, 4)
    places = [(128, 104), (70, 108), (186, 108), (128, 58)][:apples]
    body += "".join(put(x, y, apple(RED), 0.7, (x - 128) / 5) for x, y in reversed(places))
    tub = "M18 136L238 136C236 190 222 240 190 242L66 242C34 240 20 190 18 136Z"
    body += solid(tub, WOOD, 4)
    for row, y in enumerate((166, 189, 212, 231)):
        count = (6, 5, 6, 5)[row]
        step = (34, 36, 29, 27)[row]
        body += "".join(
            slab(box(128 + (i - count / 2) * step + 2, y - 9, step - 4, 15, 7), "#eeb469", 1.2, 2) for i in range(count)
        )
    return body + tube("M20 138Q128 158 236 138", "#eeb469", 20, 4)


def clock_face(color):
    ticks = around(64, 68, line("M0 -30L0 -26", BARK, 3), 12)
    return (
        solid(oval(64, 68, 48), color)
        + line(oval(64, 68, 37), dark(color, 0.5), 3)
        + fade(oval(64, 68, 36), "#ffe3ad", WHITE)
        + ticks
        + gloss(36, 37, 11, 3.5, -45)
    )


def alarm_clock(hands):
    bell = at(32, 27, solid("M-20 6C-20 -20 20 -20 20 6Z", GOLD) + gloss(-6, -6, 7, 3, -20), turn=-38)
    return mirrored(bell + tube("M40 104L30 117", GOLD, 7)) + clock_face(RED) + hands


CLOCK_HANDS = line("M64 46L64 68L80 77", INK, 5.5) + ball(64, 68, 4.5, RED, 1.2)


def mushroom(color=RED):
    spots = oval(42, 38, 10, 8) + oval(78, 28, 9, 6) + oval(96, 54, 8) + oval(62, 58, 8, 6) + oval(24, 60, 5, 6)
    return (
        solid("M46 66L82 66Q94 112 84 116Q64 122 44 116Q34 112 46 66Z", "#ffe9c4")
        + solid("M8 66C8 -6 120 -6 120 66C120 86 8 86 8 66Z", color)
        + fill(spots, CREAM)
        + gloss(46, 22, 14, 4, -22, 0.6)
    )


def bramble():
    color = "#7b3f96"
    body = GROUND + solid(star(64, 64, 63, 46, 14, 2), dark(color, 0.15), 2) + solid(oval(64, 64, 48), color, 1.5)
    body += around(
        64, 64, tube("M-34 -30Q0 -58 36 -22", "#a562b8", 6, 1.8) + solid("M-4 -45L2 -58L8 -43Z", CREAM, 1.2), 5, 10
    )
    face = eye(49, 62, 11) + line("M37 47L59 55", "#2d1238", 5)
    return body + mirrored(face) + line("M52 87Q64 78 76 87", "#2d1238", 4)


def frog():
    skin = "#52c95a"
    leg = solid(oval(25, 94, 17, 20), dark(skin, 0.08)) + solid(oval(24, 113, 18, 7), skin, 2.5)
    return (
        GROUND
        + mirrored(leg)
        + solid(oval(64, 88, 35, 29), skin)
        + solid(oval(64, 96, 21, 19), "#f4f7b5", 0)
        + solid([oval(64, 56, 48, 29), oval(39, 30, 18), oval(89, 30, 18)], skin)
        + mirrored(glow(30, 60, 12, PINK, 0.9) + solid(oval(48, 114, 11, 6), skin, 2.2))
        + eye(39, 30, 12)
        + eye(89, 30, 12)
        + fill("M42 58Q64 66 86 58Q80 78 64 78Q48 78 42 58Z", "#6b1e2b")
        + fill(oval(64, 73, 10, 4.5), PINK)
    )


def hive():
    rings = "".join(
        solid(box(64 - half, y, half * 2, 27, 13), GOLD, 2.4) + gloss(64 - half * 0.5, y + 8, half * 0.3, 3, -4, 0.7)
        for half, y in ((46, 92), (54, 71), (51, 50), (41, 29), (25, 11))
    )
    return (
        GROUND
        + rings
        + solid(oval(64, 88, 16, 17), "#5b2a0e", 1.5)
        + solid("M52 100Q64 108 76 100Q78 114 71 113Q68 126 62 120Q60 110 56 112Q50 110 52 100Z", ORANGE, 1.4)
        + put(104, 24, bee(), 0.34, -15)
    )


def lily_pad(x, y, scale=1):
    return at(
        x,
        y,
        solid("M0 0L26 -12C14 -26 -30 -22 -30 0C-30 24 26 24 30 2Z", LEAF, 1.6)
        + line("M0 0L-18 -8M0 0L-14 11M0 0L10 13", light(LEAF), 1.4),
        scale,
    )


def pool():
    body = line(box(14, 14, 228, 228, 40), dark(STONE, 0.5), 16)
    body += fill(box(14, 14, 228, 228, 40), radial(128, 140, 150, (0, "#8be9f5"), (0.6, "#38aee8"), (1, "#1c66b8")))
    body += "".join(line(oval(136, 140, r, r * 0.7), WHITE, 3, 1 - r / 80) for r in (18, 40, 62))
    side = "".join(
        solid(box(x - 23, -123 + (7 if x < -80 else 0), 46, 27, 13), mix(STONE, CREAM, x % 3 * 0.2), 2.4)
        for x in (-94, -47, 0, 47)
    )
    return (
        body
        + around(128, 128, side + solid(oval(104, -104, 20), STONE, 2.4), 4)
        + lily_pad(76, 78, 1.1)
        + flower(72, 70, 18, PINK)
        + lily_pad(186, 190, 0.8)
    )


def wall():
    return "".join(
        slab(box(x, 4, 40, 19, 6), mix("#d9764e", CREAM, i % 2 * 0.18), 2.2, 5) for i, x in enumerate((3, 44, 85))
    )


def cloth():
    body = fill(box(0, 8, 128, 112), CREAM)
    body += "".join(fill(box(x, 8, 16, 112), RED, 0.45) for x in range(8, 128, 32))
    body += "".join(fill(box(0, y, 128, 16), RED, 0.45) for y in range(24, 112, 32))
    return body + fill(box(0, 6, 128, 5) + box(0, 117, 128, 6), dark(RED, 0.45))


def cloth_spread():
    return "".join(at(x, 0, cloth()) for x in range(0, 384, 128))


def cloth_roll():
    shape = box(36, 5, 56, 118, 16)
    body = shadow(64, 64, 52, 62) + line(shape, dark(RED, 0.55), 6) + fill(shape, CREAM)
    body += "".join(fill(band(shape, 1, y, y + 16), RED, 0.5) for y in range(24, 112, 32))
    body += fill(band(shape, 0, 42, 54) + band(shape, 0, 70, 84), RED, 0.45)
    body += fill(shape, linear(36, 0, 92, 0, (0, INK, 0.3), (0.3, WHITE, 0.4), (0.55, WHITE, 0), (1, INK, 0.5)))
    return (
        body
        + solid(oval(64, 112, 26, 11), CREAM, 1.6)
        + line("M64 112C76 108 76 118 62 117C44 116 48 105 68 106", RED, 2.4)
    )


def watering_can():
    return (
        GROUND
        + tube("M84 56C124 40 128 100 90 100", TEAL, 8)
        + tube("M46 98L20 54", TEAL, 11)
        + at(
            17,
            48,
            solid(oval(0, 0, 15, 8), GOLD, 2.4) + fill(oval(-7, 0, 1.6) + oval(0, 0, 1.6) + oval(7, 0, 1.6), INK),
            turn=-30,
        )
        + solid(rounded([(46, 38), (94, 38), (102, 116), (38, 116)], 10), TEAL)
        + solid(oval(70, 39, 24, 8), dark(TEAL, 0.35), 2)
        + gloss(52, 68, 16, 3.5, -84)
        + flower(72, 82, 17)
        + ball(12, 24, 4.5, ICE, 1.5)
        + ball(28, 18, 5.5, ICE, 1.5)
    )


def pictures():
    for name, draw, count, use in (
        ("Moss", moss, 2, "under a piece"),
        ("Ice", ice, 3, "over a piece, translucent"),
        ("Vines", vines, 2, "holds a piece"),
        ("Crate", crate, 3, "fills a cell"),
        ("Stone", stone, 2, "fills a cell"),
    ):
        for layers in range(1, count + 1):
            yield Picture(f"Blockers/{name}{layers}", draw(layers), use)
    for apples in range(1, 5):
        yield Picture(f"Blockers/Basket{apples}", basket(apples), "2x2; an apple for each hit left", (256, 256))
    cross = put(64, 64, chain(), 1, 45) + put(64, 64, chain(), 1, -45)
    yield Picture("Blockers/Lock", cross + put(64, 64, padlock(), 0.45), "holds a piece")
    yield Picture("Blockers/Chain", put(64, 64, padlock(), 0.85), "a chained blocker")
    yield Picture("Blockers/ChainLink", chain(), "joins two cell centres; turn it for a column")
    yield Picture("Blockers/Timed", GROUND + alarm_clock(CLOCK_HANDS), "timed blocker")
    yield Picture("Blockers/TimedBlank", GROUND + alarm_clock(""), "timed blocker with room for a count at (64, 68)")
    yield Picture("Blockers/Growing", bramble(), "a spreading bramble")
    yield Picture("Blockers/Mushroom", GROUND + mushroom(), "a second growing or one-hit blocker")
    yield Picture("Blockers/Frog", frog(), "jumping blocker")
    yield Picture("Blockers/Hive", hive(), "piece spawner")
    yield Picture("Blockers/Pool", pool(), "pool, 2x2 or scaled to a cell", (256, 256))
    yield Picture("Blockers/WallHorizontal", wall(), "on the line between two rows", (128, 32))
    yield Picture("Blockers/WallVertical", at(32, 0, wall(), turn=90), "on the line between two columns", (32, 128))
    yield Picture("Blockers/TowelCloth", cloth(), "one cell of picnic cloth; repeats along x")
    yield Picture("Blockers/TowelSpread", cloth_spread(), "three cells of it, to be stretched", (384, 128))
    yield Picture("Blockers/TowelRoll", cloth_roll(), "the cloth's rolled end")
    yield Picture("Blockers/Targeting", watering_can(), "fires at other cells: a watering can")
