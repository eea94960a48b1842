"""Frames, buttons and bars. Ornaments stay inside the nine-slice borders so that they never stretch."""

from paint import BARK, BLUE, CREAM, GOLD, GREEN, INK, LEAF, ORANGE, PINK, PURPLE, Picture, RED, STONE, TEAL, WHITE
from paint import WOOD
from paint import around, at, ball, box, dark, fade, fill, flower, gloss, glow, leaf, light, line, linear, mirrored
from paint import oval, polar, put, radial, rounded, shadow, slab, solid, sparkle, star
from pieces import apple, blueberry, grapes, pear, strawberry

BUTTON_COLORS = {"Green": "#58c228", "Blue": BLUE, "Orange": ORANGE, "Red": RED, "Grey": STONE}
DIFFICULTY_COLORS = {"Easy": "#58c228", "Normal": BLUE, "Hard": RED, "SuperHard": PURPLE}


def inset(x, y, width, height, radius, color):
    shape = box(x, y, width, height, radius)
    return (
        at(0, 2, line(shape, WHITE, 4, 0.55))
        + line(shape, dark(color, 0.3), 3)
        + fill(shape, linear(0, y, 0, y + 18, (0, dark(color, 0.2)), (1, color)))
    )


def sprig(x, y, scale=1, turn=0, color=WHITE):
    return at(
        x,
        y,
        leaf(4, 0, 1.3, -8) + leaf(0, 4, 1.3, 98) + leaf(0, 0, 0.9, 45, GREEN) + flower(0, 0, 21, color),
        scale,
        turn,
    )


def popup():
    body = fill(box(10, 28, 492, 482, 84), "#1c1430", 0.3) + slab(box(14, 12, 484, 472, 76), WOOD, 6, 12)
    body += line(box(29, 27, 454, 442, 62), dark(WOOD, 0.2), 2, 0.6) + inset(44, 42, 424, 412, 48, CREAM)
    return body + mirrored(sprig(40, 38, 1.1, 0, PINK) + ball(43, 455, 8, GOLD, 2), 256)


def ribbon(color):
    tail = solid(rounded([(6, 46), (130, 46), (130, 150), (6, 150), (36, 98)], 7), dark(color, 0.2), 4) + fill(
        "M76 118L130 118L130 150Z", dark(color, 0.6)
    )
    return (
        mirrored(tail, 320)
        + slab(box(72, 8, 496, 112, 20), color, 4, 7)
        + line("M94 23L546 23M94 107L546 107", light(GOLD), 3.5, 0.9)
    )


def button(color):
    return (
        fill(box(4, 22, 280, 121, 56), "#1c1430", 0.25)
        + slab(box(7, 6, 274, 114, 52), color, 4, 11)
        + fill(box(26, 14, 236, 46, 26), linear(0, 14, 0, 60, (0, WHITE, 0.5), (1, WHITE, 0.04)))
        + gloss(38, 30, 13, 6)
    )


def round_button(color):
    return (
        shadow(72, 124, 64, 20)
        + slab(oval(72, 68, 63), GOLD, 3.5, 7)
        + solid(oval(72, 68, 53), color, 2)
        + gloss(72, 40, 37, 21, 0, 0.45)
        + gloss(43, 39, 9, 4, -45)
    )


def level_button(color, rim):
    return (
        shadow(96, 152, 94, 38)
        + slab(oval(96, 92, 82, 74), rim, 4, 14)
        + solid(oval(96, 88, 66, 60), color, 2.5)
        + gloss(96, 54, 44, 21, 0, 0.45)
        + gloss(58, 56, 12, 5, -42)
    )


def bubble(shape, color):
    return at(0, 6, fill(shape, "#1c1430", 0.25)) + line(shape, BARK, 10) + fade(shape, WHITE, color)


def pointer(color):
    return line("M8 8L32 38L56 8", BARK, 10) + fill("M2 0L62 0L32 38Z", color)


def emblem():
    wreath = "".join(
        leaf(*polar(320, 270, 178, a), 2.3, a - 130 + 75 * (i % 2), (LEAF, GREEN)[i % 2])
        for i, a in enumerate(range(-22, -140, -10))
    )
    body = glow(320, 256, 256, "#fff2a8", 0.9) + mirrored(wreath, 320) + slab(oval(320, 256, 176), WOOD, 6, 9)
    body += line(oval(320, 256, 150), dark(WOOD, 0.5), 7) + fill(
        oval(320, 256, 150), radial(320, 256, 150, (0, "#fffbe0"), (0.6, "#8fdcff"), (1, BLUE))
    )
    body += around(320, 256, fill("M0 0L-17 -147L17 -147Z", WHITE, 0.3), 12) + put(320, 238, apple(GOLD), 2.15)
    body += (
        put(176, 368, pear(), 1.15, -24)
        + put(466, 368, grapes(), 1.15, 20)
        + put(378, 418, blueberry(), 0.9)
        + put(268, 416, strawberry(), 1.1, -10)
    )
    return (
        body
        + flower(200, 436, 26)
        + flower(444, 440, 26, PINK)
        + flower(196, 136, 28, PINK)
        + flower(446, 138, 25)
        + sparkle(392, 196, 30)
        + sparkle(546, 76, 22)
        + sparkle(92, 96, 16)
    )


def pictures():
    yield Picture("UI/PopupFrame", popup(), "popup; content starts 64 inside", (512, 512), (128,) * 4)
    for name, color in {"Title": TEAL, **DIFFICULTY_COLORS}.items():
        yield Picture(
            f"UI/Ribbon{name}",
            ribbon(color),
            "title or difficulty; text is centred 64 from the top",
            (640, 160),
            (150, 0, 150, 0),
        )
    yield Picture(
        "UI/InnerPanel", inset(4, 4, 184, 182, 36, "#f5dcaa"), "sunken area of a popup", (192, 192), (52,) * 4
    )
    yield Picture("UI/Card", slab(box(5, 5, 182, 174, 32), CREAM, 3, 7), "raised row or cell", (192, 192), (52,) * 4)
    yield Picture(
        "UI/CardGold", slab(box(5, 5, 182, 174, 32), "#ffd970", 3, 7), "raised row or cell", (192, 192), (52,) * 4
    )
    yield Picture("UI/Pill", slab(box(4, 4, 184, 68, 34), CREAM, 3, 4), "counter", (192, 80), (42, 0, 42, 0))
    yield Picture("UI/PillDark", inset(4, 4, 184, 70, 35, "#7a4a2c"), "counter", (192, 80), (42, 0, 42, 0))
    for name, color in BUTTON_COLORS.items():
        yield Picture(
            f"UI/Button{name}", button(color), "label is centred 9 above the middle", (288, 144), (68, 62, 68, 78)
        )
    for name, color in BUTTON_COLORS.items():
        yield Picture(f"UI/RoundButton{name}", round_button(color), "takes an icon of about 76", (144, 144))
    yield Picture(
        "UI/BoosterSlot",
        shadow(88, 152, 82, 22) + slab(oval(88, 84, 78), WOOD, 4, 7) + solid(oval(88, 84, 66), "#ffedc2", 2),
        "holds a booster icon",
        (176, 176),
    )
    yield Picture(
        "UI/HudPanel",
        slab(box(6, 6, 244, 232, 48), WOOD, 4, 9) + inset(22, 22, 212, 200, 34, CREAM),
        "goals or moves",
        (256, 256),
        (72,) * 4,
    )
    yield Picture(
        "UI/HudBar",
        slab(box(6, 6, 372, 168, 48), WOOD, 4, 9)
        + line(box(20, 20, 344, 140, 36), dark(WOOD, 0.22), 3)
        + mirrored(ball(40, 40, 6, GOLD, 2) + ball(40, 140, 6, GOLD, 2), 192),
        "wooden bar along the top or bottom",
        (384, 192),
        (72,) * 4,
    )
    yield Picture("UI/ProgressTrack", inset(3, 3, 186, 48, 24, "#7a4a2c"), "progress bar", (192, 56), (30, 0, 30, 0))
    yield Picture(
        "UI/ProgressFill",
        slab(box(7, 7, 178, 39, 20), GREEN, 1.5, 2) + fill(box(18, 12, 156, 11, 6), WHITE, 0.5),
        "progress bar",
        (192, 56),
        (30, 0, 30, 0),
    )
    yield Picture(
        "UI/ToggleOn", inset(5, 8, 166, 78, 39, BUTTON_COLORS["Green"]) + ball(130, 47, 40, CREAM), "switch", (176, 96)
    )
    yield Picture("UI/ToggleOff", inset(5, 8, 166, 78, 39, "#b5a493") + ball(46, 47, 40, CREAM), "switch", (176, 96))
    yield Picture(
        "UI/SpeechBubble", bubble(box(7, 7, 242, 236, 56), CREAM), "the mentor's words", (256, 256), (76,) * 4
    )
    yield Picture("UI/Tooltip", bubble(box(7, 7, 114, 108, 26), CREAM), "tooltip or toast", border=(44,) * 4)
    yield Picture("UI/BubbleTail", pointer(CREAM), "overlaps a bubble's lower edge by 14", (64, 48))
    for name, color in (("Badge", RED), ("BadgeGreen", BUTTON_COLORS["Green"])):
        yield Picture(
            f"UI/{name}",
            solid(oval(32, 32, 29), WHITE, 1.5) + solid(oval(32, 32, 25), color, 0) + gloss(32, 18, 15, 8, 0, 0.45),
            "count on a button",
            (64, 64),
        )
    yield Picture(
        "UI/Rosette",
        solid(star(96, 96, 92, 74, 14, 6), RED, 4) + line(oval(96, 96, 64), light(GOLD), 4),
        "offer sticker",
        (192, 192),
    )
    yield Picture("UI/RoundedRect", fill(box(0, 0, 96, 96, 32), WHITE), "white, to be tinted", (96, 96), (36,) * 4)
    awning = "".join(
        fill(
            shape,
            linear(0, 0, 0, 150, (0, dark(color, 0.3)), (0.55, color), (0.7, light(color, 0.3)), (1, dark(color, 0.1))),
        )
        for x, color in ((0, RED), (128, CREAM))
        for shape in [f"M{x} 0L{x + 128} 0L{x + 128} 100C{x + 128} 166 {x} 166 {x} 100Z"]
    )
    yield Picture(
        "UI/Awning",
        fill(oval(64, 112, 64, 46) + oval(192, 112, 64, 46), INK, 0.3) + awning,
        "top of the store; repeats along x",
        (256, 160),
    )
    yield Picture("UI/Sprig", sprig(34, 34, 1.4), "ornament")
    yield Picture("UI/Emblem", emblem(), "logo; the title is set under it as text", (640, 512))
    leaves = mirrored(leaf(46, 150, 1.05, 170) + leaf(54, 158, 0.9, 132, GREEN), 96)
    states = {
        "Locked": level_button(STONE, "#cfd0da"),
        "Open": level_button(BLUE, CREAM),
        "Current": glow(96, 96, 96, "#fff2a8")
        + level_button(ORANGE, GOLD)
        + sparkle(164, 34, 18)
        + sparkle(22, 48, 11),
        "Completed": level_button(BUTTON_COLORS["Green"], GOLD) + leaves + flower(96, 164, 19),
        "Hard": level_button(RED, CREAM),
        "SuperHard": level_button(PURPLE, CREAM),
    }
    for name, body in states.items():
        yield Picture(f"Map/Level{name}", body, "level button; the number is centred at (96, 88)", (192, 192))
