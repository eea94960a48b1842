"""Icons: cream glyphs that sit on buttons, and coloured objects that stand alone."""

from blockers import CLOCK_HANDS, alarm_clock, padlock
from paint import BARK, BLUE, CREAM, GOLD, GREEN, INK, LEAF, ORANGE, PURPLE, Picture, RED, TEAL, WOOD
from paint import arc, at, ball, box, dark, fade, fill, gloss, glow, leaf, light, line, linear, mirrored, mix, oval
from paint import polar, put, rounded, shadow, slab, solid, sparkle, star, tube

HEART = "M64 34C76 6 119 12 119 50C119 80 84 102 64 117C44 102 9 80 9 50C9 12 52 6 64 34Z"


def glyph(shapes=(), strokes=(), width=16, color=CREAM, ink=INK):
    """Filled shapes and strokes merged under one outline."""
    edge = "".join(line(s, ink, 9) + fill(s, ink) for s in shapes) + "".join(line(s, ink, width + 9) for s in strokes)
    paint = linear(
        0, 14, 0, 114, (0, light(color, 0.9 if color == CREAM else 0.5)), (0.55, color), (1, dark(color, 0.08))
    )
    return (
        at(0, 3.5, edge)
        + edge
        + "".join(fill(s, paint) for s in shapes)
        + "".join(line(s, paint, width) for s in strokes)
    )


def tip(radius, degrees, size=22):
    """The head of an arrow that runs clockwise round the icon's centre."""
    x, y = polar(64, 64, radius, degrees)
    return rounded(
        [polar(x, y, size, degrees), polar(x, y, size * 1.15, degrees + 98), polar(x, y, size, degrees + 180)], 4
    )


def struck(body):
    return body + glyph(strokes=["M22 20L106 104"], width=10, color=RED)


def coin():
    stamp = "".join(oval(*polar(64, 61, 17, 72 * i), 12) for i in range(5))
    return (
        slab(oval(64, 61, 53), GOLD, 3, 6)
        + line(oval(64, 61, 41), dark(GOLD, 0.28), 3)
        + fade(oval(64, 61, 40), "#f59e14", "#ffd84d")
        + at(1, 2.5, fill(stamp, dark(GOLD, 0.35)))
        + fade(stamp, "#fffbd0", "#ffdf5c")
        + fill(oval(64, 61, 8), GOLD)
        + gloss(32, 28, 13, 4, -45)
    )


def coin_stack(x, y, count):
    discs = "".join(at((i * 7 % 5) - 2, -13 * i, slab(oval(0, 0, 34, 14), GOLD, 2, 10)) for i in range(count))
    return at(x, y, discs + line(oval(((count - 1) * 7 % 5) - 2, -13 * (count - 1), 23, 8), dark(GOLD, 0.2), 2.4))


def heap(x, y, rows):
    return "".join(
        put(x + (i - (row - 1) / 2) * 34, y - (rows - row) * 19 + i % 2 * 4, coin(), 0.4, (i * 53 + row * 31) % 80 - 40)
        for row in range(1, rows + 1)
        for i in range(row)
    )


def sack():
    return (
        solid("M92 92L70 52Q128 30 186 52L164 92Z", "#c98d52", 4)
        + heap(128, 62, 3)
        + solid("M72 60Q128 84 184 60L164 100L92 100Z", "#d9a566", 3)
        + solid("M94 96C20 150 26 228 128 228C230 228 236 150 162 96Z", "#d9a566", 4)
        + tube("M90 98Q128 112 166 98M150 106Q170 120 168 138", RED, 9)
        + gloss(78, 148, 24, 8, -60, 0.5)
        + put(126, 168, coin(), 0.62)
    )


def chest(is_open):
    if is_open:
        top = (
            slab(box(44, 28, 168, 100, 30), GOLD, 4, 0)
            + solid(box(56, 40, 144, 90, 22), dark(BARK), 2)
            + glow(128, 100, 100, "#fff2a8")
            + heap(128, 130, 5)
        )
    else:
        top = solid("M30 140L30 104Q30 56 80 56L176 56Q226 56 226 104L226 140Z", "#c06a34", 4) + line(
            "M34 98L222 98", dark(BARK), 2.5
        )
        top += mirrored(slab(box(56, 52, 24, 88, 8), GOLD, 2.5, 0), 128) + gloss(122, 73, 32, 6, 0, 0.5)
    body = slab(box(32, 136, 192, 82, 14), "#c06a34", 4, 6) + line("M36 172L220 172M36 196L220 196", dark(BARK), 2.5)
    body += mirrored(slab(box(56, 140, 24, 82, 6), GOLD, 2.5, 2), 128) + slab(box(24, 130, 208, 19, 8), GOLD, 3, 3)
    return (
        top
        + body
        + slab(box(106, 126, 44, 52, 14), GOLD, 3, 3)
        + fill(oval(128, 147, 7) + "M125 150L131 150L133 166L123 166Z", INK)
    )


def heart():
    return solid(HEART, RED, 3.5) + gloss(35, 37, 15, 8)


def broken_heart():
    left = "M62 34C50 8 9 14 9 50C9 80 44 102 62 115L54 90L70 72L52 56Z"
    right = "M66 34C78 8 119 14 119 50C119 80 84 102 66 115L58 90L74 72L56 56Z"
    return put(58, 66, solid(left, RED, 3.5) + gloss(33, 38, 13, 7), 0.9, -9) + put(
        71, 66, solid(right, RED, 3.5), 0.9, 9
    )


def gift():
    bow = solid("M64 40C50 4 18 12 28 32Q36 44 64 40Z", GOLD) + fill(
        "M56 36Q42 18 36 26Q38 35 56 36Z", dark(GOLD, 0.35)
    )
    return (
        slab(box(22, 58, 84, 54, 8), PURPLE)
        + slab(box(14, 40, 100, 22, 7), PURPLE, 3, 4)
        + slab(box(54, 40, 20, 75, 2), GOLD, 1.6, 1)
        + mirrored(bow)
        + ball(64, 37, 9, GOLD, 2)
    )


def store():
    stripes = "".join(
        solid(
            f"M{22 + 17 * i} 16L{39 + 17 * i} 16L{31 + 22 * i} 52C{31 + 22 * i} 70 {9 + 22 * i} 70 {9 + 22 * i} 52Z",
            CREAM if i % 2 else RED,
            2,
        )
        for i in range(5)
    )
    return (
        slab(box(20, 48, 88, 62, 6), WOOD)
        + fill(box(30, 56, 68, 36, 4), dark(BARK, 0.45))
        + ball(44, 86, 10, RED, 1.5)
        + ball(64, 86, 10, GREEN, 1.5)
        + ball(84, 86, 10, ORANGE, 1.5)
        + slab(box(14, 90, 100, 10, 4), "#eeb469", 2, 2)
        + stripes
    )


def trophy():
    return (
        mirrored(tube("M34 26C4 22 8 64 44 66", GOLD, 7))
        + solid(box(56, 70, 16, 32), GOLD)
        + slab(box(34, 98, 60, 16, 6), BARK, 3, 4)
        + solid("M28 12L100 12C102 100 26 100 28 12Z", GOLD)
        + gloss(41, 36, 16, 4, 80)
        + fill(star(66, 42, 19, 9, 5, 2), CREAM)
    )


def hand():
    parts = [
        box(40, 6, 22, 74, 11),
        box(60, 42, 19, 40, 9),
        box(77, 47, 18, 38, 9),
        box(93, 54, 17, 38, 8),
        "M40 64L110 72Q112 98 96 108L52 108Q34 96 16 72C10 58 26 52 40 72Z",
    ]
    return (
        glyph(parts, color="#fff8ec")
        + line("M61 50L61 68M78 52L78 70M94 58L94 73", "#c9a583", 2.6)
        + slab(box(48, 104, 52, 13, 6), TEAL, 3, 3)
    )


def glyphs():
    speaker = glyph([rounded([(14, 46), (36, 46), (66, 18), (66, 106), (36, 78), (14, 78)], 6)])
    sound = speaker + glyph(strokes=[arc(62, 62, 25, 55, 125), arc(62, 62, 47, 50, 130)], width=9)
    music = glyph([oval(34, 94, 18, 15), oval(88, 84, 18, 15), "M42 26L106 12L106 84L96 84L96 38L52 48L52 94L42 94Z"])
    cog = rounded(
        [polar(64, 62, r, 45 * i + a) for i in range(8) for r, a in ((39, -15), (54, -10), (54, 10), (39, 15))], 4
    )
    return {
        "Plus": glyph(strokes=["M64 24L64 100M26 62L102 62"], width=24),
        "Close": glyph(strokes=["M32 30L96 94M96 30L32 94"], width=22),
        "Tick": glyph(strokes=["M24 66L52 94L104 30"], width=22),
        "Gear": glyph([cog]) + fill(oval(64, 62, 17), INK),
        "Pause": glyph([box(26, 18, 28, 88, 10), box(74, 18, 28, 88, 10)]),
        "Play": glyph([rounded([(30, 8), (118, 62), (30, 116)], 16)]),
        "Replay": glyph([tip(37, 20, 24)], [arc(64, 64, 37, 100, 380)], 17),
        "Home": glyph(
            [
                rounded(
                    [
                        (64, 10),
                        (120, 62),
                        (102, 62),
                        (102, 110),
                        (76, 110),
                        (76, 74),
                        (52, 74),
                        (52, 110),
                        (26, 110),
                        (26, 62),
                        (8, 62),
                    ],
                    6,
                )
            ]
        ),
        "Mail": glyph([box(12, 26, 104, 76, 12)])
        + line("M18 33L64 72L110 33M18 96L48 60M110 96L80 60", BARK, 4)
        + ball(64, 70, 11, RED, 1.5),
        "Sound": sound,
        "SoundOff": struck(sound),
        "Music": music,
        "MusicOff": struck(music),
        "Bell": glyph([oval(64, 102, 13), oval(64, 17, 8), "M16 94Q30 78 30 56C30 8 98 8 98 56Q98 78 112 94Z"])
        + line("M44 96L84 96", INK, 4),
        "Help": glyph([oval(62, 104, 11)], ["M38 40C40 10 92 12 90 42C88 58 62 58 62 75"], 17),
        "Sync": glyph([tip(39, 50, 19), tip(39, 230, 19)], [arc(64, 64, 39, -60, 50), arc(64, 64, 39, 120, 230)], 14),
        "Back": glyph(strokes=["M80 22L40 62L80 102"], width=22),
        "Infinite": glyph(
            strokes=["M64 62C40 24 14 40 14 62C14 84 40 100 64 62C88 24 114 40 114 62C114 84 88 100 64 62Z"], width=13
        ),
    }


def objects():
    land = "M34 26Q52 18 60 30Q50 40 56 50Q44 54 46 62Q62 64 60 80Q54 98 46 102Q42 84 34 74Q18 60 18 50Q22 34 34 26ZM84 22Q106 32 112 56Q102 56 106 76Q98 96 88 96Q88 78 76 68Q70 52 84 48Q74 34 84 22Z"
    five_points = star(64, 68, 64, 33, 5, 10)
    return {
        "Coin": coin(),
        "Heart": heart(),
        "HeartBroken": broken_heart(),
        "HeartInfinite": heart() + put(64, 60, glyphs()["Infinite"], 0.62),
        "Clock": alarm_clock(CLOCK_HANDS),
        "Lock": padlock(),
        "Star": solid(five_points, GOLD, 3.5)
        + fill(star(64, 67, 38, 20, 5, 6), "#fff2a8", 0.6)
        + gloss(55, 36, 12, 4, -60),
        "StarEmpty": line(five_points, dark(BARK, 0.4), 7) + fade(five_points, "#8a6446", "#c9a583"),
        "TickGreen": glyph(strokes=["M24 66L52 94L104 30"], width=22, color=GREEN, ink=dark(LEAF, 0.6)),
        "Gift": gift(),
        "Store": store(),
        "Score": trophy(),
        "Moves": glyph(
            [rounded([(14, 28), (78, 28), (78, 10), (118, 39), (78, 68), (78, 50), (14, 50)], 5)], color=ORANGE
        )
        + glyph([rounded([(114, 76), (50, 76), (50, 58), (10, 87), (50, 116), (50, 98), (114, 98)], 5)], color=BLUE),
        "Globe": solid(oval(64, 64, 53), BLUE) + fade(land, light(GREEN, 0.2), LEAF) + gloss(42, 32, 18, 8, -35, 0.7),
        "Warning": slab(rounded([(64, 2), (126, 112), (2, 112)], 18), GOLD, 3.5)
        + line("M64 42L64 74", INK, 12)
        + fill(oval(64, 94, 7), INK),
        "Arrow": slab(rounded([(42, 8), (86, 8), (86, 56), (118, 56), (64, 120), (10, 56), (42, 56)], 8), GOLD, 3.5, 4)
        + gloss(54, 36, 20, 4, 90),
        "Hand": hand(),
        "Spinner": "".join(
            leaf(*polar(64, 64, 24, 45 * i), 0.62 + 0.04 * i, 45 * i - 90, mix(CREAM, LEAF, i / 7)) for i in range(8)
        ),
        "MapPin": solid("M64 121C50 98 23 78 23 49C23 -6 105 -6 105 49C105 78 78 98 64 121Z", RED)
        + solid(oval(64, 49, 18), CREAM, 2)
        + gloss(42, 26, 11, 5, -45),
    }


def pictures():
    for name, body in glyphs().items():
        yield Picture(f"Icons/{name}", body, "cream glyph for a button")
    for name, body in objects().items():
        yield Picture(f"Icons/{name}", body, "Arrow points down; Hand's fingertip is at (51, 4)")
    ground, shine = shadow(128, 222, 124, 26), sparkle(206, 70, 18) + sparkle(40, 100, 12)
    piles = [
        at(98, 178, coin_stack(0, 0, 4), 1.55) + put(166, 172, coin(), 0.9, 12),
        at(
            -32,
            -52,
            coin_stack(128, 172, 6)
            + coin_stack(76, 196, 3)
            + coin_stack(180, 194, 4)
            + put(130, 196, coin(), 0.6, -10),
            1.25,
        ),
        coin_stack(96, 160, 7)
        + coin_stack(160, 160, 9)
        + coin_stack(48, 196, 4)
        + coin_stack(208, 196, 5)
        + coin_stack(128, 200, 5)
        + put(84, 206, coin(), 0.52, -14)
        + put(174, 208, coin(), 0.52, 14),
        sack() + coin_stack(44, 214, 3) + put(208, 208, coin(), 0.54, 14),
        chest(True) + coin_stack(42, 220, 3) + put(216, 214, coin(), 0.5, 14),
    ]
    for size, pile in enumerate(piles, 1):
        yield Picture(f"Icons/Coins{size}", ground + pile + shine, "store goods and rewards", (256, 256))
    yield Picture("Icons/Chest", ground + chest(False), "store goods and rewards", (256, 256))
