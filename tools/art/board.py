"""The board's cells and frame, what is laid on its cells, and the white effect sprites."""

from paint import BARK, BLUE, CREAM, GOLD, GREEN, ICE, INK, LEAF, LEAF_SHAPE, ORANGE, PINK, PURPLE, Picture, RED
from paint import STONE, TEAL, WHITE, WOOD, YELLOW
from paint import around, at, ball, box, dark, eye, fade, fill, flower, gloss, glow, leaf, line, linear, mirrored
from paint import mix, oval, polar, polygon, put, radial, rounded, slab, solid, sparkle, star, tube
from pieces import acorn

RIM = 16
RIM_STOPS = (
    (0, "#5b3018"),
    (0.16, "#7a4220"),
    (0.22, "#ffe2a0"),
    (0.45, "#eeb469"),
    (0.78, "#c47a38"),
    (0.85, "#5b3018"),
    (1, "#5b3018"),
)
CORNER_TURNS = {"UpLeft": 0, "UpRight": 90, "DownRight": 180, "DownLeft": 270}


def tile(color):
    return (
        fill(box(0, 0, 128, 128), dark(color, 0.12), 0.92)
        + fade(box(2, 2, 124, 124, 12), mix(color, WHITE, 0.05), color)
        + line("M14 4L114 4", WHITE, 2, 0.1)
    )


def frame():
    """Named as the board asks for them: after the side on which the cells lie."""
    for side, size, ends in (
        ("Up", (64, RIM), (0, 0, 0, RIM)),
        ("Down", (64, RIM), (0, RIM, 0, 0)),
        ("Left", (RIM, 64), (0, 0, RIM, 0)),
        ("Right", (RIM, 64), (RIM, 0, 0, 0)),
    ):
        yield Picture(
            f"Board/Inner{side}",
            fill(box(0, 0, *size), linear(*ends, *RIM_STOPS)),
            "half a cell of straight frame",
            size,
        )
    hollow = fill(box(0, 0, 64, RIM), linear(0, 0, 0, RIM, *RIM_STOPS)) + fill(
        polygon([(0, 0), (RIM, RIM), (RIM, 64), (0, 64)]), linear(0, 0, RIM, 0, *RIM_STOPS)
    )
    for corner, turn in CORNER_TURNS.items():
        yield Picture(
            f"Board/Inner{corner}",
            at(32, 32, at(-32, -32, hollow), turn=turn),
            "concave corner: a quarter of the missing cell",
            (64, 64),
        )
    for corner, (x, y) in zip(CORNER_TURNS, ((RIM, RIM), (0, RIM), (0, 0), (RIM, 0))):
        yield Picture(
            f"Board/Outer{corner}", fill(oval(x, y, RIM), radial(x, y, RIM, *RIM_STOPS)), "convex corner", (RIM, RIM)
        )


def chevron(x, y, color, scale=1, turn=0):
    """Points down."""
    return at(x, y, tube("M-16 -7L0 8L16 -7", color, 7, 2), scale, turn)


def generator(color, emblem):
    return (
        solid("M22 30L106 30L98 58L30 58Z", dark(color, 0.3))
        + slab(box(8, 6, 112, 36, 14), color)
        + leaf(34, 26, 0.55, 195)
        + leaf(94, 26, 0.55, -15)
        + ball(64, 28, 20, CREAM, 2)
        + emblem
    )


def belt():
    body = fill(box(0, 8, 128, 112), linear(0, 8, 0, 120, (0, "#4c4468"), (0.5, "#6f6893"), (1, "#4c4468")))
    body += "".join(
        fill(box(x, 8, 2, 112), "#302a48") + fill(box(x + 2, 8, 2, 112), WHITE, 0.15) for x in range(0, 128, 16)
    )
    rails = "".join(fill(box(0, y, 128, 12), linear(0, y, 0, y + 12, *RIM_STOPS)) for y in (0, 116))
    return body + rails


def conveyor():
    return belt() + chevron(32, 64, GOLD, 1.4, -90) + chevron(96, 64, GOLD, 1.4, -90)


def conveyor_end():
    return belt() + fill(box(116, 0, 12, 128), linear(116, 0, 128, 0, *RIM_STOPS))


def conveyor_corner():
    body = fill(oval(0, 128, 122), radial(0, 128, 122, (0, "#4c4468"), (0.5, "#6f6893"), (1, "#4c4468")))
    body += "".join(line(polygon([(0, 128), polar(0, 128, 120, a)]), "#302a48", 2) for a in range(0, 91, 10))
    outer = [((116 + 12 * offset) / 128, color) for offset, color in RIM_STOPS]
    body += line(oval(0, 128, 122), radial(0, 128, 128, *outer), 12) + fill(
        oval(0, 128, 12), radial(0, 128, 12, *RIM_STOPS)
    )
    return body + chevron(47, 81, GOLD, 1.4, -45)


def portal(color):
    return (
        glow(64, 24, 24, color, 1, 2.6)
        + fill(oval(64, 24, 52, 13), dark(color, 0.55))
        + glow(64, 24, 12, WHITE, 0.9, 3.6)
        + tube(oval(64, 24, 53, 13), color, 5, 1.6)
        + sparkle(24, 14, 9)
        + sparkle(104, 34, 7)
    )


def honey():
    body = fill(box(1, 1, 126, 126, 14), linear(0, 0, 0, 128, (0, "#ffd45c"), (1, "#ee9418")))
    for x, y in ((64, 64), (64, 26), (64, 102), (31, 45), (97, 45), (31, 83), (97, 83)):
        body += line(rounded([polar(x, y, 20, 30 + 60 * i) for i in range(6)], 4), "#fff0b0", 2.4, 0.55)
    return body + line(box(2.5, 2.5, 123, 123, 13), "#c96f10", 3) + gloss(22, 14, 13, 4, -15)


def gnome():
    return (
        mirrored(solid(oval(44, 240, 21, 11), BARK))
        + solid("M26 150L102 150Q118 200 104 232L24 232Q10 200 26 150Z", BLUE)
        + slab(box(19, 202, 90, 12, 4), BARK, 2, 1)
        + tube(box(54, 199, 20, 18, 3), GOLD, 3, 1.2)
        + mirrored(ball(17, 192, 10, "#ffc9a0", 2.4))
        + solid("M22 110C10 160 46 180 64 198C82 180 118 160 106 110Z", "#f4f6ff")
        + solid(oval(64, 116, 34, 24), "#ffc9a0", 2)
        + mirrored(solid("M64 130Q44 124 30 142Q52 152 64 138Z", WHITE, 1.6))
        + eye(49, 114, 7, False)
        + eye(79, 114, 7, False)
        + ball(64, 126, 9, "#ff9f8a", 1.6)
        + solid("M18 106C30 60 50 20 80 7C76 40 102 70 110 106Q64 90 18 106Z", RED)
        + gloss(50, 56, 24, 4, -62, 0.6)
        + flower(88, 88, 12)
    )


def hedgehog():
    spines = solid(star(112, 134, 106, 84, 17, 5), dark(BARK, 0.1), 4) + solid(
        star(112, 134, 80, 60, 13, 5), "#b5763f", 0
    )
    return (
        spines
        + solid(oval(96, 232, 24, 13), "#f0b984")
        + solid(oval(168, 230, 24, 13), "#f0b984")
        + solid(
            "M110 170C106 110 170 96 196 136Q214 156 238 158C240 200 190 226 156 224Q112 220 110 170Z", "#ffddb0", 4
        )
        + ball(236, 160, 12, INK)
        + solid(oval(128, 124, 15), "#f0b984")
        + fill(oval(129, 125, 7), PINK)
        + eye(178, 156, 15, False)
        + glow(160, 184, 20, PINK, 0.9)
        + line("M188 192Q202 200 214 188", INK, 4)
        + put(84, 66, acorn(), 0.7, -25)
    )


def caterpillar_segment():
    return (
        solid(oval(44, 113, 11, 8), ORANGE, 2.4)
        + solid(oval(84, 113, 11, 8), ORANGE, 2.4)
        + solid(oval(64, 64, 61, 47), GREEN)
        + gloss(42, 36, 20, 8, -20)
    )


def caterpillar():
    spots = ball(66, 62, 11, YELLOW, 1.5) + ball(92, 76, 6, YELLOW, 1.5) + ball(38, 78, 6, YELLOW, 1.5)
    head = (
        mirrored(line("M50 30Q46 16 36 12", INK, 3.5) + ball(34, 12, 7, PINK, 2))
        + solid(oval(64, 70, 60, 48), GREEN)
        + gloss(34, 42, 15, 6)
        + eye(46, 64, 14)
        + eye(84, 64, 14)
        + mirrored(glow(26, 86, 14, PINK, 0.9))
        + line("M50 90Q65 105 80 90", INK, 4)
    )
    tail = (
        solid("M125 64C125 10 60 18 40 44Q24 54 8 40C8 90 50 111 84 111Q125 108 125 64Z", GREEN)
        + gloss(70, 40, 17, 6, -20)
        + ball(84, 70, 9, YELLOW, 1.5)
    )
    return {"Head": head, "Body": caterpillar_segment() + spots, "Tail": tail}


def modifiers():
    yield Picture(
        "Modifiers/Generator", generator(WOOD, chevron(64, 29, LEAF, 0.7)), "above a spawning cell", (128, 64)
    )
    yield Picture(
        "Modifiers/GeneratorSequence",
        generator(PURPLE, chevron(64, 22, PURPLE, 0.55) + chevron(64, 34, PURPLE, 0.55)),
        "above a spawning cell",
        (128, 64),
    )
    yield Picture(
        "Modifiers/GeneratorCollectable",
        generator(TEAL, put(64, 28, acorn(), 0.28)),
        "above a spawning cell",
        (128, 64),
    )
    yield Picture(
        "Modifiers/Collector",
        glow(64, 24, 24, YELLOW, 0.9, 2.6)
        + solid("M12 24L116 24Q112 58 88 59L40 59Q16 58 12 24Z", WOOD)
        + tube("M12 24L116 24", "#eeb469", 9)
        + ball(64, 38, 19, LEAF, 2.4)
        + chevron(64, 39, WHITE, 0.65),
        "below a collecting cell",
        (128, 64),
    )
    yield Picture("Modifiers/Spread", honey(), "the spread layer: honey")
    yield Picture("Modifiers/Conveyor", conveyor(), "runs to the right; repeats along x")
    yield Picture("Modifiers/ConveyorEnd", conveyor_end(), "either end of a belt, open to the left")
    yield Picture("Modifiers/ConveyorCorner", conveyor_corner(), "enters from the left, leaves downwards")
    yield Picture(
        "Modifiers/TeleportIn", portal(PURPLE), "on the entry's lower edge or the exit's upper one", (128, 48)
    )
    yield Picture("Modifiers/TeleportOut", portal(TEAL), "on the entry's lower edge or the exit's upper one", (128, 48))
    planks = "".join(
        slab(box(4, y, 120, 26, 6), "#e6b877", 1.6, 3) + mirrored(ball(13, y + 13, 2.6, STONE, 1))
        for y in (3, 34, 65, 96)
    )
    yield Picture(
        "Modifiers/MovingPanel", fill(box(0, 0, 128, 128, 8), dark(BARK)) + planks, "one cell of a moving raft"
    )
    waves = "".join(
        line(f"M{x} {y}Q{x + 9} {y + 8} {x + 18} {y}Q{x + 27} {y + 8} {x + 36} {y}", ICE, 3, 0.6)
        for x, y in ((12, 24), (76, 52), (28, 96))
    )
    yield Picture(
        "Modifiers/PanelWater", fill(box(0, 0, 128, 128), "#2f8fd6") + waves, "fill of the raft's path; repeats"
    )
    ties = "".join(slab(box(x, 36, 16, 53, 3), BARK, 1.5, 2) for x in range(8, 128, 32))
    yield Picture(
        "Modifiers/PanelRail",
        ties + tube("M-8 48L136 48M-8 80L136 80", STONE, 6, 1.6),
        "the raft's track; repeats along x",
    )
    yield Picture("Modifiers/Reveal1x2", gnome(), "hidden object: a gnome", (128, 256))
    yield Picture("Modifiers/Reveal2x2", hedgehog(), "hidden object: a hedgehog", (256, 256))
    parts = caterpillar()
    for name, body in parts.items():
        yield Picture(f"Modifiers/Caterpillar{name}", body, "moving hidden object, heading right")
    yield Picture(
        "Modifiers/Caterpillar",
        put(28, 78, parts["Tail"], 0.42) + put(58, 72, parts["Body"], 0.45) + put(92, 56, parts["Head"], 0.55),
        "its goal icon",
    )
    area = box(6, 6, 116, 116, 20)
    yield Picture(
        "Modifiers/GoalArea",
        fill(area, WHITE, 0.22) + line(area, WHITE, 7) + around(64, 64, fill(star(-44, -44, 9, 4, 4, 1), WHITE), 4),
        "white, to be tinted",
        border=(36,) * 4,
    )
    yield Picture("Modifiers/GravityArrow", chevron(64, 46, CREAM, 1.7) + chevron(64, 82, CREAM, 1.7), "points down")


def effects():
    puffs = ((44, 72, 32), (82, 74, 32), (62, 48, 34))
    sprites = {
        "Spark": glow(64, 64, 44) + sparkle(64, 64, 62),
        "Star": fill(star(64, 68, 64, 30, 5, 9), WHITE),
        "Glow": glow(64, 64, 64),
        "Dot": fill(oval(64, 64, 60), WHITE),
        "Ring": fill(
            oval(64, 64, 64),
            radial(64, 64, 64, (0, WHITE, 0), (0.55, WHITE, 0), (0.8, WHITE, 0.4), (0.9, WHITE, 1), (1, WHITE, 0)),
        ),
        "Leaf": at(14, 100, fade(LEAF_SHAPE, WHITE, "#cfcfcf") + line("M2 0Q18 -3 33 0", "#a8a8a8", 1.3), 3.1, -38),
        "Shard": fill("M58 6L108 54L78 122L22 78Z", "#d4d4d4") + fill("M58 6L108 54L62 68L22 78Z", WHITE),
        "Confetti": fade("M34 14Q64 26 92 12Q78 62 98 110Q68 122 38 112Q20 62 34 14Z", WHITE, "#d8d8d8"),
        "Drop": fade("M64 8C76 40 102 58 102 84C102 132 26 132 26 84C26 58 52 40 64 8Z", WHITE, "#d8d8d8"),
        "Smoke": "".join(
            fill(oval(x, y, r + 10), radial(x, y, r + 10, (0, WHITE, 1), (0.6, WHITE, 0.85), (1, WHITE, 0)))
            for x, y, r in puffs
        ),
    }
    for name, body in sprites.items():
        yield Picture(f"Effects/{name}", body, "white particle, to be tinted")
    yield Picture(
        "Effects/Beam",
        glow(256, 32, 32, WHITE, 1, 8) + fill("M0 32Q256 14 512 32Q256 50 0 32Z", WHITE),
        "white streak along x",
        (512, 64),
    )
    ray = fill("M0 0L-34 -254L34 -254Z", radial(0, 0, 254, (0, WHITE, 0.9), (1, WHITE, 0)))
    yield Picture(
        "Effects/Rays", around(256, 256, ray, 12) + glow(256, 256, 150), "white sunburst behind a reward", (512, 512)
    )
    yield Picture(
        "Effects/TransitionMask",
        fill(box(0, 0, 512, 512), radial(256, 256, 363, (0, WHITE), (1, "#000000"))),
        "grey ramp for an iris wipe",
        (512, 512),
    )


def pictures():
    yield Picture("Board/CellLight", tile("#46628c"), "cells, laid as a chequer")
    yield Picture("Board/CellDark", tile("#3a537c"), "cells, laid as a chequer")
    yield from frame()
    cell = box(9, 9, 110, 110, 20)
    yield Picture(
        "Board/Selection",
        fill(cell, CREAM, 0.2) + around(64, 64, tube("M-55 -26L-55 -38Q-55 -55 -38 -55L-26 -55", GOLD, 7, 2), 4),
        "the picked cell",
    )
    yield Picture(
        "Board/HintGlow",
        glow(64, 64, 64, CREAM, 0.7)
        + "".join(line(cell, "#fff2a8", w, 0.2) for w in (17, 13, 9, 6))
        + line(cell, WHITE, 3),
        "a suggested move",
        border=(40,) * 4,
    )
    yield from modifiers()
    yield from effects()
