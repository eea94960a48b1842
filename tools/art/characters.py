"""Hazel the fox, who keeps the orchard."""

from paint import CREAM, GOLD, INK, PINK, Picture, RED, TEAL, WHITE, YELLOW
from paint import at, ball, box, dark, fade, fill, flower, gloss, glow, leaf, light, line, mirrored, oval, put
from paint import radial, shadow, slab, solid, sparkle, tube
from pieces import apple

FUR, BIB, PAW, STRAW = "#ff8f33", "#fff4e0", "#7a4228", "#f5cd6b"


def eyes(mood):
    if mood == "happy":
        return mirrored(line("M172 262Q196 228 220 262", INK, 9), 256)
    pair = "".join(
        solid(oval(x, 252, 27, 32), WHITE, 2)
        + fill(oval(x + shift, 255, 20, 25), radial(x + shift, 270, 34, (0, "#8fdc55"), (1, "#1f6b34")))
        + fill(oval(x + shift, 254, 12, 16), "#21120e")
        + fill(oval(x + shift - 8, 242, 7.5) + oval(x + shift + 8, 266, 3.5), WHITE)
        for x, shift in ((197, 4), (315, -4))
    )
    brow = "M174 214Q198 212 216 196" if mood == "sad" else "M178 206Q196 194 214 202"
    return pair + mirrored(
        line("M162 236Q168 242 172 238Q192 208 220 234", INK, 5.5) + line(brow, dark(FUR, 0.45), 6), 256
    )


def mouth(mood):
    if mood == "sad":
        return line("M256 304L256 322M232 340Q256 316 280 340", INK, 5)
    return (
        solid("M222 320Q242 328 256 316Q270 328 290 320Q282 358 256 358Q230 358 222 320Z", "#8a2436", 1.5)
        + fill("M238 348Q256 330 274 348Q256 364 238 348Z", PINK)
        + mirrored(line("M256 302L256 314Q236 332 214 314", INK, 5), 256)
    )


def head(mood):
    ear = (
        solid("M130 210C96 150 92 80 108 34C160 52 206 100 222 150Z", FUR, 5)
        + fade("M142 180C122 140 118 100 124 70C156 88 182 118 194 150Z", "#ffb3a0", BIB)
        + fill("M108 34Q134 43 154 60Q124 56 102 84Q101 56 108 34Z", PAW)
    )
    face = "M256 126C340 126 388 180 394 240Q408 268 434 282Q420 292 406 294L418 312C370 344 320 374 256 374C192 374 142 344 94 312L106 294Q92 292 78 282Q104 268 118 240C124 180 172 126 256 126Z"
    muzzle = "M256 282C280 282 286 296 320 292C360 286 390 268 434 282Q420 292 406 294L418 312C370 344 320 374 256 374C192 374 142 344 94 312L106 294Q92 292 78 282C122 268 152 286 192 292C226 296 232 282 256 282Z"
    hat = (
        solid(oval(0, 0, 116, 30), STRAW, 4)
        + line(oval(0, 0, 96, 21), dark(STRAW, 0.2), 2)
        + solid("M-64 -4C-70 -98 70 -98 64 -4Q0 18 -64 -4Z", STRAW, 4)
        + solid("M-63 -28Q0 -8 63 -28L65 -4Q0 18 -65 -4Z", RED, 2)
        + gloss(-26, -54, 20, 7, -25, 0.6)
        + leaf(46, -14, 1.2, -35)
        + flower(42, -12, 25)
    )
    return (
        mirrored(ear, 256)
        + solid(face, FUR, 5)
        + fade(muzzle, WHITE, "#ffe2bd")
        + mirrored(glow(160, 304, 26, PINK, 0.8, 1.3), 256)
        + eyes(mood)
        + mouth(mood)
        + solid("M236 286Q256 276 276 286Q274 304 256 308Q238 304 236 286Z", "#54301f", 2)
        + gloss(250, 287, 8, 3.5, 0)
        + at(262, 140, hat, turn=7)
    )


def arm(shape, x, y):
    return (
        line(shape, dark(FUR, 0.6), 52)
        + line(shape, dark(FUR, 0.08), 43)
        + at(-3, -4, line(shape, light(FUR, 0.12), 27))
        + ball(x, y, 27, PAW, 4)
    )


def fox(mood, stride=0):
    tail = solid(
        "M310 620C430 660 512 570 492 470Q484 420 452 388C450 440 400 450 380 490Q360 540 310 540Z", FUR, 5
    ) + fade(
        "M492 470Q484 420 452 388C450 424 426 438 406 458L428 462L430 490L454 474L474 504L480 480L494 494Z",
        WHITE,
        "#ffe2bd",
    )
    legs = "".join(
        at(
            0,
            -lift,
            solid(box(x - 27, 590, 54, 90, 22), FUR, 4)
            + solid(f"M{x - 30} 654L{x + 30} 654L{x + 32} 690Q{x + 52} 726 {x} 724Q{x - 52} 726 {x - 32} 690Z", RED, 4)
            + gloss(x - 14, 690, 15, 5, -70, 0.7),
        )
        for x, lift in ((212, max(0, stride)), (300, max(0, -stride)))
    )
    body = solid("M200 350L312 350C350 420 364 520 346 600Q256 650 166 600C148 520 162 420 200 350Z", FUR, 5) + fill(
        oval(256, 400, 54, 60), BIB
    )
    apron = (
        mirrored(tube("M212 440L200 372", TEAL, 14, 3), 256)
        + solid(
            "M204 428L308 428Q312 480 354 506Q366 570 364 618Q256 662 148 618Q146 570 158 506Q200 480 204 428Z", TEAL, 4
        )
        + line("M162 606Q256 644 350 606", CREAM, 5)
        + mirrored(ball(216, 444, 9, GOLD, 2), 256)
        + leaf(262, 530, 1.1, -60)
        + flower(238, 514, 19, PINK)
        + solid("M212 526L300 526C304 606 208 606 212 526Z", light(TEAL, 0.3), 3)
    )
    scarf = (
        solid("M190 356Q256 386 322 356Q316 396 256 404Q196 396 190 356Z", YELLOW, 3)
        + leaf(256, 400, 1.1, 60, YELLOW)
        + leaf(256, 400, 1.1, 125, YELLOW)
        + ball(256, 398, 12, YELLOW, 2.5)
    )
    left = arm("M184 410Q146 470 150 520", 152, 528) if mood == "sad" else arm("M184 414Q110 440 66 380", 60, 368)
    right = arm("M328 414Q402 440 446 380", 452, 368) if mood == "happy" else arm("M328 408Q388 460 362 504", 352, 512)
    prize = put(62, 306, apple(GOLD), 0.8, -10) + sparkle(28, 250, 15) if mood == "calm" else ""
    return shadow(256, 720, 190, 36) + tail + legs + (left + body + right) + apron + scarf + head(mood) + prize


def pictures():
    for name, mood in (("Mentor", "calm"), ("MentorHappy", "happy"), ("MentorSad", "sad")):
        yield Picture(f"Characters/{name}", fox(mood), "Hazel explaining, cheering and sorry", (512, 768))
    portrait = (
        slab(oval(128, 124, 118), GOLD, 4, 6)
        + solid(oval(128, 124, 104), "#8fdcff", 2)
        + at(-3, 14, head("calm"), 0.51)
    )
    yield Picture("Characters/MentorPortrait", portrait, "her face in a medallion", (256, 256))
    for name, stride in (("Walker", 0), ("WalkerStep1", 34), ("WalkerStep2", -34)):
        yield Picture(
            f"Characters/{name}",
            at(80, 226, at(-256, -724, fox("calm", stride)), 0.3, stride / 14),
            "on the map; her feet are at (80, 226)",
            (160, 240),
        )
