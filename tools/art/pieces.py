"""The fruit, the specials made from it, and the boosters."""

from paint import BARK, BLUE, CREAM, GOLD, GREEN, ICE, INK, LEAF, NIGHT, ORANGE, PIECE_COLORS, PURPLE, Picture, RED
from paint import TEAL, WHITE, WOOD, YELLOW
from paint import arc, around, arrowhead, at, ball, band, box, dark, eye, fade, fill, flower, gloss, glow, leaf
from paint import light, line, mirrored, outline, oval, polar, polygon, put, rounded, shadow, slab, solid, sparkle
from paint import star, tube

STRAWBERRY = "M64 27C88 19 113 30 111 56C109 82 82 117 64 117C46 117 19 82 17 56C15 30 40 19 64 27Z"
PEAR = "M64 19C80 19 84 32 87 46C90 59 105 66 105 86C105 108 85 118 64 118C43 118 23 108 23 86C23 66 38 59 41 46C44 32 48 19 64 19Z"
BLUEBERRY = oval(64, 67, 50, 48)
STARFRUIT = star(64, 69, 66, 34, 5, 14)
PUMPKIN = "M64 33C92 20 119 38 119 72C119 104 92 119 64 113C36 119 9 104 9 72C9 38 36 20 64 33Z"
GRAPES = [(64, 101), (47, 75), (81, 75), (32, 46), (96, 46), (64, 49)]
APPLE = "M64 36C84 20 114 32 113 66C112 96 92 122 64 114C36 122 16 96 15 66C14 32 44 20 64 36Z"
OUTLINES = {
    "Red": [STRAWBERRY],
    "Green": [PEAR],
    "Blue": [BLUEBERRY],
    "Yellow": [STARFRUIT],
    "Purple": [oval(x, y, 19) for x, y in GRAPES],
    "Orange": [PUMPKIN],
}
GROUND = shadow(64, 113, 50, 14)


def strawberry(marks=""):
    seeds = [(33, 62), (54, 59), (76, 59), (96, 60), (44, 80), (65, 78), (85, 79), (55, 97), (74, 97)]
    body = solid(STRAWBERRY, RED)
    body += "".join(
        fill(oval(x, y + 1, 3.4, 4.8), dark(RED, 0.3)) + fill(oval(x, y, 2.2, 3.4), "#ffe9a0") for x, y in seeds
    )
    cap = "M64 18Q84 8 98 24Q88 25 84 28Q90 35 88 43Q77 41 72 35Q70 44 64 49Q58 44 56 35Q51 41 40 43Q38 35 44 28Q40 25 30 24Q44 8 64 18Z"
    return body + marks + gloss(30, 46, 12, 6, -62) + solid(cap, LEAF, 2.5) + tube("M64 24Q63 14 68 8", LEAF, 5, 2)


def pear(marks=""):
    return (
        tube("M63 22Q62 13 57 8", BARK, 5, 2)
        + solid(PEAR, GREEN)
        + glow(78, 92, 24, YELLOW, 0.55)
        + marks
        + fill(oval(86, 88, 1.8) + oval(79, 98, 1.6) + oval(91, 97, 1.4), dark(GREEN, 0.35))
        + gloss(55, 37, 11, 5, -70)
        + gloss(40, 78, 14, 7, -58)
        + leaf(66, 19, 0.85, -12)
    )


def blueberry(marks=""):
    crown = solid(star(0, 0, 20, 11, 5, 4), dark(BLUE, 0.18), 2.2) + fill(oval(0, 1, 7), dark(BLUE, 0.65))
    return (
        solid(BLUEBERRY, BLUE)
        + line(arc(64, 66, 42, 115, 200), ICE, 4, 0.5)
        + marks
        + gloss(37, 47, 17, 9, -52)
        + fill(oval(26, 70, 3.4), WHITE, 0.7)
        + at(72, 35, crown, 0.8, 14, 1.35)
    )


def starfruit(marks=""):
    facets = "".join(
        fill(polygon([(64, 69), polar(64, 69, 55, 72 * i), polar(64, 69, 34, 72 * i + 36)]), ORANGE, 0.28)
        for i in range(5)
    )
    seeds = around(64, 69, fill("M0 -6Q6 -14 0 -21Q-6 -14 0 -6Z", "#c9700f"), 5)
    return (
        solid(STARFRUIT, YELLOW)
        + facets
        + glow(64, 69, 28, CREAM, 0.8)
        + seeds
        + marks
        + gloss(57, 32, 12, 4, -62)
        + gloss(30, 54, 11, 3.5, -10)
    )


def grapes(marks=""):
    return (
        tube("M63 34Q63 18 54 10", BARK, 6, 2)
        + outline(OUTLINES["Purple"], PURPLE, 3)
        + fill(oval(64, 62, 30), dark(PURPLE, 0.6))
        + "".join(ball(x, y, 19, PURPLE, 1.3) for x, y in GRAPES)
        + marks
        + leaf(64, 26, 0.9, -22)
    )


def pumpkin(marks=""):
    ribs = solid(oval(64, 73, 40, 41), ORANGE, 0) + line(oval(64, 73, 40, 41), dark(ORANGE, 0.35), 2, 0.7)
    ribs += solid(oval(64, 74, 18, 40), ORANGE, 0) + line(oval(64, 74, 18, 40), dark(ORANGE, 0.35), 2, 0.7)
    return (
        solid(PUMPKIN, ORANGE)
        + ribs
        + marks
        + gloss(37, 55, 13, 5, -62)
        + gloss(58, 54, 11, 4, -80)
        + leaf(62, 32, 0.75, -160)
        + solid("M55 37Q60 24 59 15Q68 8 77 15Q70 24 73 37Q64 42 55 37Z", LEAF, 2.5)
    )


FRUIT = {"Red": strawberry, "Green": pear, "Blue": blueberry, "Yellow": starfruit, "Purple": grapes, "Orange": pumpkin}


def apple(color):
    return (
        tube("M64 38Q62 22 56 13", BARK, 6, 2)
        + solid(APPLE, color)
        + line("M52 40Q64 48 76 40", dark(color, 0.35), 2.5)
        + line(arc(64, 70, 41, 105, 155), CREAM, 3.5, 0.45)
        + gloss(36, 54, 16, 8, -58)
        + leaf(65, 27, 1, -24)
    )


def acorn():
    scales = "".join(
        line(f"M{x - 7} {y}Q{x} {y + 10} {x + 7} {y}", dark(BARK, 0.4), 2)
        for y, xs in ((36, (50, 64, 78)), (47, (29, 43, 57, 71, 85, 99)))
        for x in xs
    )
    return (
        solid("M28 54L100 54C104 88 84 108 70 113L64 121L58 113C44 108 24 88 28 54Z", "#f2a93b")
        + gloss(43, 80, 13, 5, 68)
        + tube("M64 26Q64 14 72 9", BARK, 7)
        + solid("M18 56C18 14 110 14 110 56C110 70 18 70 18 56Z", BARK)
        + scales
        + gloss(42, 34, 11, 4, -25, 0.5)
        + sparkle(104, 92, 11)
        + sparkle(20, 22, 8)
    )


def striped(name, vertical):
    axis, middle = (0, 64) if vertical else (1, 70)
    slices = "".join(
        band(shape, axis, middle + offset - 5.5, middle + offset + 5.5)
        for shape in OUTLINES[name]
        for offset in (-23, 0, 23)
    )
    marks = at(1.5 * vertical, 1.5 * (not vertical), fill(slices, dark(PIECE_COLORS[name], 0.35))) + fill(slices, WHITE)
    tips = around(64, 64, at(0, -51, arrowhead(light(PIECE_COLORS[name], 0.6)), 0.92), 2, 0 if vertical else 90)
    return glow(64, 64, 64, CREAM, 0.9) + put(64, 62, FRUIT[name](marks), 0.8 if vertical else 0.86) + tips


def bomb(color, emblem):
    return (
        solid(rounded([(76, 18), (99, 31), (88, 50), (65, 37)], 4), GOLD, 2.5)
        + tube("M88 23Q94 10 106 15", CREAM, 4, 1.8)
        + solid(oval(60, 73, 47), color)
        + tube(oval(60, 75, 28), GOLD, 4, 1.6)
        + fade(oval(60, 75, 25), "#ffdf9e", WHITE)
        + put(60, 75, emblem, 0.37)
        + gloss(34, 45, 14, 6, -45)
        + glow(109, 17, 17, YELLOW)
        + fill(star(109, 17, 17, 7, 7, 1), ORANGE)
        + fill(star(109, 17, 11, 5, 7, 1), CREAM)
    )


def diagonal(color, centre):
    blade = solid(rounded([(0, -80), (23, -50), (9, -52), (11, 0), (-11, 0), (-9, -52), (-23, -50)], 4), color, 2.5)
    return glow(64, 64, 62, CREAM, 0.8) + around(64, 64, blade + line("M0 -68L0 -30", WHITE, 4, 0.8), 4, 45) + centre


def butterfly(color):
    wings = (
        solid("M62 68C40 62 16 76 22 98C30 120 60 112 62 68Z", dark(color, 0.08))
        + solid("M62 64C54 26 22 8 10 24C0 42 14 74 62 70Z", color)
        + fill("M54 60C46 38 28 26 21 33C16 44 28 60 54 60Z", light(color, 0.65), 0.85)
        + ball(30, 42, 5, WHITE, 0)
        + fill(oval(39, 93, 8), light(color, 0.7))
        + line("M61 36Q58 22 50 16", INK, 2.6)
        + ball(50, 15, 3.6, GOLD, 1.4)
    )
    return (
        glow(64, 64, 62, CREAM, 0.6)
        + mirrored(wings)
        + solid(oval(64, 76, 8, 26), BARK, 2)
        + solid(oval(64, 45, 12), "#ffd9a0", 2)
        + mirrored(eye(59.5, 44, 4, False))
        + line("M61 50Q64 53 67 50", INK, 1.5)
    )


def resting_butterfly(color):
    """A butterfly at rest on a honeycomb, seen from the side with its wings shut: unlike the flying one of a special,
    it shows its colour on one tall shape, and the comb under it says where it came from."""
    comb = polygon([polar(64, 84, 40, 30 + 60 * i) for i in range(6)])
    cells = "".join(
        line(polygon([polar(x, y, 9, 30 + 60 * i) for i in range(6)]), dark(GOLD, 0.35), 2.2, 0.8)
        for x, y in ((48, 82), (64, 91), (80, 82), (64, 73), (48, 100), (80, 100))
    )
    back_wing = "M60 86C52 58 60 22 86 14C104 10 110 30 100 52C92 70 78 82 60 86Z"
    front_wing = "M56 88C38 64 34 30 54 18C72 8 88 26 84 50C80 70 70 82 56 88Z"
    spots = fill(oval(62, 36, 9, 12), light(color, 0.6), 0.9) + fill(oval(66, 62, 6, 7), light(color, 0.7), 0.85)
    return (
        GROUND
        + slab(comb, GOLD, 3, 4)
        + cells
        + solid(back_wing, dark(color, 0.22), 2.6)
        + solid(front_wing, color)
        + spots
        + line("M58 84C52 66 52 44 60 26", dark(color, 0.4), 2, 0.7)
        + gloss(50, 34, 7, 4, -70)
        + solid(oval(60, 90, 24, 7), BARK, 2)
        + solid(oval(36, 86, 9), "#ffd9a0", 2)
        + eye(33, 85, 3.6, False)
        + line("M33 78Q26 64 16 62M38 78Q36 62 28 54", INK, 2.4)
        + ball(16, 62, 3.4, GOLD, 1.3)
        + ball(28, 54, 3.4, GOLD, 1.3)
    )


def bee():
    shape = oval(62, 78, 46, 35)
    wings = "".join(
        at(x, 50, solid(oval(0, -20, 15, 23), "#d9f4ff", 2.4) + gloss(-4, -27, 8, 4, -70), turn=turn)
        for x, turn in ((52, -32), (62, 12))
    )
    return (
        wings
        + solid("M22 70L5 81L22 88Z", NIGHT, 2)
        + line("M88 50Q88 34 96 28M98 54Q104 42 114 40", INK, 3)
        + ball(96, 27, 4, ORANGE, 1.5)
        + ball(115, 40, 4, ORANGE, 1.5)
        + solid(shape, YELLOW)
        + fill(band(shape, 0, 26, 38) + band(shape, 0, 50, 63), INK)
        + gloss(52, 55, 22, 6, -8, 0.7)
        + eye(79, 72, 9, False)
        + eye(98, 72, 8, False)
        + glow(73, 87, 9, RED, 0.6)
        + line("M83 87Q90 94 97 86", INK, 2.6)
    )


def rocket():
    shape = box(32, 43, 64, 42, 7)
    nose = solid("M36 36Q14 44 4 64Q14 84 36 92Q41 64 36 36Z", RED) + gloss(24, 53, 10, 3.5, -42)
    return (
        glow(64, 64, 62, CREAM, 0.6)
        + slab(shape, CREAM, 3, 0)
        + fill(band(shape, 0, 45, 53) + band(shape, 0, 75, 83), TEAL)
        + fill(band(shape, 1, 74, 86), INK, 0.2)
        + fill(box(38, 48, 52, 7, 3), WHITE, 0.7)
        + mirrored(nose)
        + solid(star(64, 65, 17, 9, 5, 3), GOLD, 1.8)
    )


def rainbow_bloom():
    shape = "M0 0C-30 -18 -30 -56 0 -58C30 -56 30 -18 0 0Z"
    petals = "".join(
        at(64, 64, solid(shape, color, 2.6) + gloss(-6, -45, 9, 5, -25), turn=60 * i)
        for i, color in enumerate((RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE))
    )
    return (
        glow(64, 64, 64)
        + petals
        + ball(64, 64, 22, GOLD, 2.5)
        + glow(64, 64, 22)
        + sparkle(64, 64, 17)
        + sparkle(110, 16, 11)
        + sparkle(15, 110, 8)
    )


def melon():
    stripes = "".join(
        line(
            f"M64 22C{64 + d * .7} 26 {64 + d} 50 {64 + d} 70C{64 + d} 90 {64 + d * .7} 112 64 117", dark(LEAF, 0.35), 7
        )
        for d in (-40, -16, 16, 40)
    )
    return (
        solid(oval(64, 70, 56, 51), GREEN, 2)
        + stripes
        + gloss(36, 42, 19, 9, -42, 0.8)
        + leaf(64, 22, 0.8, -14)
        + tube("M64 24Q58 6 48 12Q44 18 52 18", LEAF, 3, 1.3)
        + flower(76, 28, 9, YELLOW)
    )


def hammer():
    head = slab(box(22, 16, 84, 42, 10), RED, 3, 3) + fill(box(36, 22, 56, 8, 4), WHITE, 0.55)
    head += mirrored(slab(box(15, 12, 17, 50, 7), GOLD, 2.5, 3)) + solid(star(64, 41, 14, 7, 5, 2), GOLD, 1.4)
    return put(62, 66, tube("M64 50L64 116", WOOD, 14, 3) + tube("M64 98L64 118", TEAL, 17, 3) + head, 0.9, 35)


def swap_booster(first, second):
    turn = tube(arc(0, 0, 48, 12, 66), GREEN, 8) + at(*polar(0, 0, 48, 72), arrowhead(GREEN), 0.9, 166)
    return around(64, 64, turn, 2) + put(40, 41, first, 0.6) + put(88, 87, second, 0.6)


def pictures():
    for name, fruit in FRUIT.items():
        yield Picture(f"Pieces/{name}", GROUND + fruit(), "strawberry, pear, blueberry, starfruit, grapes, pumpkin")
    yield Picture("Pieces/Big", at(0, 0, GROUND + melon(), 2), "2x2 piece: a melon", (256, 256))
    yield Picture("Pieces/Collectable", GROUND + acorn(), "falls to a collector: an acorn")
    yield Picture("Pieces/GoldenApple", GROUND + apple(GOLD) + sparkle(102, 44, 13), "a second colourless piece")
    for name, color in PIECE_COLORS.items():
        yield Picture(f"Pieces/Butterfly{name}", resting_butterfly(color), "a butterfly at rest on its hive: a goal")

    plain_bomb = bomb("#5a5aa0", solid(star(64, 68, 62, 32), ORANGE, 5))
    families = [
        ("LineHorizontal", lambda n: striped(n, False), rocket(), "clears its row"),
        ("LineVertical", lambda n: striped(n, True), put(64, 64, rocket(), 1, 90), "clears its column"),
        ("Bomb", lambda n: GROUND + bomb(PIECE_COLORS[n], FRUIT[n]()), GROUND + plain_bomb, "clears a radius"),
        (
            "Diagonal",
            lambda n: diagonal(light(PIECE_COLORS[n], 0.3), put(64, 62, FRUIT[n](), 0.68)),
            diagonal(TEAL, ball(64, 64, 24, GOLD) + sparkle(64, 64, 15)),
            "clears both diagonals",
        ),
        ("Flyer", lambda n: butterfly(PIECE_COLORS[n]), bee(), "flies to a target: butterflies, and a bee"),
    ]
    for family, colored, colorless, use in families:
        yield Picture(f"Specials/{family}", colorless, use)
        for name in FRUIT:
            yield Picture(f"Specials/{family}{name}", colored(name), use)
    yield Picture("Specials/Multicolor", rainbow_bloom(), "clears one colour")

    boosters = {
        "Hammer": hammer(),
        "DoubleTargeted": put(86, 42, butterfly(BLUE), 0.62, 15) + put(46, 82, butterfly(RED), 0.7, -15),
        "SwapMulticolor": swap_booster(rainbow_bloom(), rainbow_bloom()),
        "SwapLinearRadius": swap_booster(put(64, 64, rocket(), 1, -40), plain_bomb),
        "Line": put(64, 64, rocket(), 1, -40),
        "Bomb": plain_bomb,
        "Multicolor": rainbow_bloom(),
    }
    for name, body in boosters.items():
        yield Picture(f"Boosters/{name}", at(0, 0, body, 1.5), "booster icon", (192, 192))
