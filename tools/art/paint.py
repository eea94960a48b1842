"""The palette, the shapes and the shading that every picture shares.

A shape is SVG path data in absolute M, L, Q, C and Z commands; a drawing is a string of SVG elements.
Light always falls from the upper left.
"""

import colorsys
import hashlib
import math
import re
from dataclasses import dataclass

RED, GREEN, BLUE = "#f5334a", "#74cf2b", "#2f95f5"
YELLOW, PURPLE, ORANGE = "#ffd426", "#a94ae8", "#ff8a1c"
LEAF, WOOD, BARK, GOLD = "#45b13c", "#d8924a", "#94572e", "#ffbf26"
CREAM, WHITE, STONE, ICE = "#fff3d6", "#ffffff", "#a5a9bd", "#9fe2ff"
PINK, TEAL, NIGHT, INK = "#ff82b4", "#2cc7bc", "#3b3a78", "#4a2617"
PIECE_COLORS = {"Red": RED, "Green": GREEN, "Blue": BLUE, "Yellow": YELLOW, "Purple": PURPLE, "Orange": ORANGE}


@dataclass
class Picture:
    """One file of the art folder. A border is left, top, right, bottom."""

    name: str
    body: str
    use: str
    size: tuple = (128, 128)
    border: tuple = ()

    def svg(self):
        gradient = re.compile(r"<(?:linear|radial)Gradient.*?Gradient>")
        defs = "".join(dict.fromkeys(gradient.findall(self.body)))
        width, height = self.size
        text = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}" stroke-linejoin="round" stroke-linecap="round">'
            f'<defs>{defs}</defs>{gradient.sub("", self.body)}</svg>'
        )
        return re.sub(r"(/>|</g>|</defs>)(?!<stop|</linear|</radial)", "\\1\n", text) + "\n"


def channels(color):
    return [int(color[i : i + 2], 16) / 255 for i in (1, 3, 5)]


def from_channels(values):
    return "#" + "".join(f"{round(255 * min(1, max(0, v))):02x}" for v in values)


def mix(first, second, amount):
    return from_channels(a + (b - a) * amount for a, b in zip(channels(first), channels(second)))


def light(color, amount=0.45):
    return mix(color, "#fffbe0", amount)


def dark(color, amount=0.25):
    """Shade gains saturation and turns away from yellow, so that it never looks muddy."""
    hue, saturation, value = colorsys.rgb_to_hsv(*channels(color))
    if saturation < 0.04:
        hue = 0.62
    turn = -0.09 if hue < 0.18 or hue > 0.9 else 0.08
    is_cream = hue < 0.18 and saturation < 0.4
    saturation = min(1, saturation + amount * (0.95 if is_cream else 0.45))
    value *= 1 - amount * (0.3 + amount if is_cream else 0.9)
    return from_channels(colorsys.hsv_to_rgb((hue + turn * amount) % 1, saturation, value))


def num(value, digits=1):
    return f"{round(value, digits) + 0:g}"


def polar(x, y, radius, degrees):
    """Angles run clockwise from straight up."""
    return x + radius * math.sin(math.radians(degrees)), y - radius * math.cos(math.radians(degrees))


def command(letter, *values):
    return letter + " ".join(num(v) for v in values)


def polygon(points):
    return "".join(command("L" if i else "M", *p) for i, p in enumerate(points)) + "Z"


def oval(x, y, rx, ry=None):
    ry = rx if ry is None else ry
    kx, ky = rx * 0.5523, ry * 0.5523
    return (
        command("M", x, y - ry)
        + command("C", x + kx, y - ry, x + rx, y - ky, x + rx, y)
        + command("C", x + rx, y + ky, x + kx, y + ry, x, y + ry)
        + command("C", x - kx, y + ry, x - rx, y + ky, x - rx, y)
        + command("C", x - rx, y - ky, x - kx, y - ry, x, y - ry)
        + "Z"
    )


def rounded(points, radius):
    """A polygon with its corners rounded off."""

    def towards(corner, other, reach):
        length = math.dist(corner, other)
        part = min(radius, length / 2) / length * reach
        return corner[0] + (other[0] - corner[0]) * part, corner[1] + (other[1] - corner[1]) * part

    shape = ""
    for i, corner in enumerate(points):
        before, after = points[i - 1], points[(i + 1) % len(points)]
        shape += command("L" if i else "M", *towards(corner, before, 1))
        shape += command("C", *towards(corner, before, 0.45), *towards(corner, after, 0.45), *towards(corner, after, 1))
    return shape + "Z"


def box(x, y, width, height, radius=0):
    corners = [(x, y), (x + width, y), (x + width, y + height), (x, y + height)]
    return rounded(corners, min(radius, width / 2, height / 2)) if radius else polygon(corners)


def star(x, y, outer, inner, points=5, radius=6):
    return rounded([polar(x, y, inner if i % 2 else outer, i * 180 / points) for i in range(points * 2)], radius)


def arc(x, y, radius, start, end):
    return polygon([polar(x, y, radius, start + (end - start) * i / 24) for i in range(25)])[:-1]


def flatten(shape):
    points = []
    for letter, text in re.findall(r"([MLQC])([^MLQCZ]*)", shape):
        values = [float(v) for v in re.findall(r"-?[\d.]+", text)]
        given = list(zip(values[::2], values[1::2]))
        if letter in "ML":
            points += given
            continue
        controls = [points[-1]] + given
        for step in range(1, 11):
            row = controls
            while len(row) > 1:
                row = [
                    (a[0] + (b[0] - a[0]) * step / 10, a[1] + (b[1] - a[1]) * step / 10) for a, b in zip(row, row[1:])
                ]
            points.append(row[0])
    return points


def bounds(shape):
    xs, ys = zip(*flatten(shape))
    return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)


def band(shape, axis, low, high):
    """The slice of a shape between two lines: the rasteriser has no clip paths."""
    points = flatten(shape)
    for limit, sign in ((low, 1), (high, -1)):
        kept = []
        for a, b in zip(points, points[1:] + points[:1]):
            depth_a, depth_b = sign * (a[axis] - limit), sign * (b[axis] - limit)
            if depth_a >= 0:
                kept.append(a)
            if depth_a * depth_b < 0:
                part = depth_a / (depth_a - depth_b)
                kept.append((a[0] + (b[0] - a[0]) * part, a[1] + (b[1] - a[1]) * part))
        points = kept
    return polygon(points) if points else ""


def gradient(kind, geometry, stops):
    """A stop is (offset, colour) or (offset, colour, opacity)."""
    inner = "".join(
        f'<stop offset="{num(s[0], 3)}" stop-color="{s[1]}"'
        + (f' stop-opacity="{num(s[2], 2)}"' if len(s) > 2 else "")
        + "/>"
        for s in stops
    )
    name = "g" + hashlib.sha1((geometry + inner).encode()).hexdigest()[:8]
    return f"url(#{name})", (
        f'<{kind}Gradient id="{name}" gradientUnits="userSpaceOnUse" {geometry}>' f"{inner}</{kind}Gradient>"
    )


def linear(x1, y1, x2, y2, *stops):
    return gradient("linear", f'x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}"', stops)


def radial(x, y, radius, *stops):
    return gradient("radial", f'cx="{num(x)}" cy="{num(y)}" r="{num(radius)}"', stops)


def element(shape, paint, attributes, opacity):
    value, definition = (paint, "") if isinstance(paint, str) else paint
    faded = f' opacity="{num(opacity, 2)}"' if opacity < 1 else ""
    return f'{definition}<path d="{shape}" {attributes.format(value)}{faded}/>'


def fill(shape, paint, opacity=1):
    return element(shape, paint, 'fill="{}"', opacity)


def line(shape, paint, width, opacity=1):
    return element(shape, paint, f'fill="none" stroke="{{}}" stroke-width="{num(width)}"', opacity)


def at(x, y, body, scale=1, turn=0, stretch=1):
    """Places a drawing's origin; `stretch` scales it once more across, and mirrors it when negative."""
    return (
        f'<g transform="translate({num(x)} {num(y)}) rotate({num(turn)}) '
        f'scale({num(scale * stretch, 3)} {num(scale, 3)})">{body}</g>'
    )


def put(x, y, body, scale=1, turn=0, stretch=1):
    """Places the centre of a drawing that was made for one cell."""
    return at(x, y, at(-64, -64, body), scale, turn, stretch)


def mirrored(body, axis=64):
    return body + at(2 * axis, 0, body, stretch=-1)


def around(x, y, body, count, start=0):
    return "".join(at(x, y, body, turn=start + 360 * i / count) for i in range(count))


def fade(shape, top, bottom):
    _, y, _, height = bounds(shape)
    return fill(shape, linear(0, y, 0, y + height, (0, top), (1, bottom)))


def glow(x, y, radius, color=WHITE, opacity=1, stretch=1):
    paint = radial(
        0, 0, radius, (0, color, opacity), (0.35, color, opacity * 0.62), (0.7, color, opacity * 0.17), (1, color, 0)
    )
    return at(x, y, fill(oval(0, 0, radius), paint), stretch=stretch)


def shadow(x, y, rx, ry, opacity=0.45):
    return glow(x, y, ry, "#1c1430", opacity, rx / ry)


def gloss(x, y, rx, ry, turn=-35, opacity=0.9):
    paint = linear(0, -ry, 0, ry, (0, WHITE, opacity), (1, WHITE, opacity * 0.2))
    return at(x, y, fill(oval(0, 0, rx, ry), paint), turn=turn)


def outline(shapes, color, width):
    return "".join(line(shape, dark(color, 0.6), width * 2) for shape in shapes) if width else ""


def solid(shapes, color, edge=3):
    """A plump body of one or several shapes: outlined, lit from the upper left, with light bounced from below."""
    shapes = [shapes] if isinstance(shapes, str) else shapes
    x, y, width, height = bounds("".join(shapes))
    reach = math.hypot(width, height) * 0.62
    paint = radial(
        x + width * 0.38,
        y + height * 0.28,
        reach,
        (0, light(color)),
        (0.42, color),
        (0.8, dark(color, 0.2)),
        (0.95, dark(color, 0.22)),
        (1, dark(color, 0.12)),
    )
    return outline(shapes, color, edge) + "".join(fill(shape, paint) for shape in shapes)


def slab(shape, color, edge=3, depth=5):
    """A flat-faced body with thickness below and a bright upper rim."""
    _, y, _, height = bounds(shape)
    side = at(0, depth, outline([shape], color, edge)) + outline([shape], color, edge)
    side += at(0, depth, fill(shape, dark(color, 0.3)))
    face = linear(0, y, 0, y + height, (0, light(color, 0.35)), (0.5, color), (1, dark(color, 0.08)))
    rim = linear(0, y, 0, y + height, (0, light(color, 0.8)), (0.6, light(color, 0.2)), (1, color))
    return side + fill(shape, face) + line(shape, rim, min(3, edge * 0.7) or 2)


def ball(x, y, radius, color, edge=3):
    return solid(oval(x, y, radius), color, edge) + gloss(
        x - radius * 0.33, y - radius * 0.48, radius * 0.36, radius * 0.21
    )


def tube(shape, color, width, edge=2.5):
    return (
        line(shape, dark(color, 0.6), width + edge * 2)
        + line(shape, dark(color, 0.12), width)
        + at(-width * 0.06, -width * 0.1, line(shape, color, width * 0.7))
        + at(-width * 0.12, -width * 0.2, line(shape, light(color, 0.55), width * 0.22))
    )


def sparkle(x, y, radius, color=WHITE):
    return at(x, y, fill("M0 -10Q1.5 -1.5 10 0Q1.5 1.5 0 10Q-1.5 1.5 -10 0Q-1.5 -1.5 0 -10Z", color), radius / 10)


LEAF_SHAPE = "M0 0C4 -14 24 -17 40 0C26 14 6 13 0 0Z"


def leaf(x, y, scale=1, turn=0, color=LEAF):
    body = line(LEAF_SHAPE, dark(color, 0.58), 4.5) + fade(LEAF_SHAPE, light(color, 0.4), dark(color, 0.12))
    return at(x, y, body + line("M3 0Q18 -3 32 0", dark(color, 0.3), 1.8), scale, turn)


def flower(x, y, radius, color=WHITE, edge=1.2):
    petals = "".join(oval(*polar(0, 0, 11, 72 * i), 8) for i in range(5))
    body = line(petals, dark(color, 0.4), edge * 2) if edge else ""
    body += fill(petals, radial(0, 0, 19, (0.2, dark(color, 0.14)), (0.6, color), (1, light(color, 0.4))))
    return at(x, y, body + fill(oval(0, 0, 6), ORANGE) + fill(oval(-0.6, -0.8, 4.6), YELLOW), radius / 19)


def eye(x, y, radius, white=True):
    body = line(oval(0, 0, 10), INK, 2.4) + fade(oval(0, 0, 10), "#dfe6f5", WHITE) if white else ""
    body += fill(oval(0, 0.8, 6.4, 7), "#2d1812") + fill(oval(-2.2, -2.2, 2.5) + oval(2.4, 3.6, 1.1), WHITE)
    return at(x, y, body, radius / 10)


def arrowhead(color, edge=2.5):
    """Points up from the origin."""
    return solid(rounded([(0, -13), (16, 8), (-16, 8)], 5), color, edge)
