"""Synthesises content/Audio. Run: python3 tools/make_audio.py (the music needs oggenc).

Everything is in C major, so effects agree with the music and with each other. A sound is a list of samples.
"""

import functools
import math
import pathlib
import random
import struct
import subprocess
import tempfile
import wave

RATE = 22050
FOLDER = pathlib.Path(__file__).resolve().parents[1] / "content/Audio"
SEMITONES = dict(zip("CDEFGAB", (0, 2, 4, 5, 7, 9, 11)))

# Partials as (ratio to the fundamental, level, decay per second).
MARIMBA = ((1, 1, 9), (4, 0.3, 32), (9.2, 0.06, 70))
BELL = ((1, 1, 5), (2, 0.32, 8), (3, 0.12, 12), (4.2, 0.07, 20))
HARP = ((1, 1, 3.5), (2, 0.4, 6), (3, 0.18, 9), (4, 0.07, 13))
BASS = ((1, 1, 3.5), (2, 0.4, 6), (3, 0.12, 10))
WOOD = ((1, 1, 42), (2.3, 0.55, 60), (3.9, 0.3, 90))
GLASS = ((1, 1, 20), (1.5, 0.6, 26), (2.3, 0.4, 34))


def pitch(name):
    return 440 * 2 ** ((SEMITONES[name[0]] + 12 * int(name[1]) - 57) / 12)


def times(seconds):
    return (i / RATE for i in range(int(seconds * RATE)))


def tapered(samples, attack=0.002, release=0.02):
    """Fades both ends, which would otherwise click."""
    last = len(samples) - 1
    return [s * min(1, i / (attack * RATE), (last - i) / (release * RATE)) for i, s in enumerate(samples)]


@functools.cache
def strike(partials, frequency):
    audible = [p for p in partials if p[0] * frequency < RATE * 0.45]
    return tapered(
        [
            sum(
                level * math.exp(-decay * t) * math.sin(math.tau * frequency * ratio * t)
                for ratio, level, decay in audible
            )
            for t in times(5 / partials[0][2])
        ]
    )


def note(partials, name):
    return strike(partials, pitch(name))


@functools.cache
def flute(name, seconds):
    def sample(t):
        phase = math.tau * pitch(name) * t + min(1, t * 2) * 0.45 * math.sin(math.tau * 5 * t)
        return (math.sin(phase) + 0.18 * math.sin(2 * phase) + 0.06 * math.sin(3 * phase)) * math.exp(-0.8 * t)

    return tapered([sample(t) for t in times(seconds)], 0.05, 0.12)


def glide(start, end, seconds, decay=0, flutter=0, rasp=0):
    samples, phase = [], 0
    for t in times(seconds):
        phase += math.tau * start * (end / start) ** (t / seconds) / RATE
        tone = math.sin(phase) + rasp * sum(math.sin(k * phase) / k for k in range(2, 7))
        samples.append(tone * math.exp(-decay * t) * (0.6 + 0.4 * math.cos(math.tau * flutter * t)))
    return tapered(samples)


def rush(start, end, seconds, decay=0):
    """Noise through a sweeping band: a burst when it decays, else a whoosh."""
    chance = random.Random(start)
    samples, low, band = [], 0, 0
    for t in times(seconds):
        tuning = 2 * math.sin(math.pi * start * (end / start) ** (t / seconds) / RATE)
        low += tuning * band
        band += tuning * (chance.uniform(-1, 1) - low - 0.6 * band)
        samples.append(band * (math.exp(-decay * t) if decay else math.sin(math.pi * t / seconds) ** 2))
    return normalised(tapered(samples), 1)


def mixed(*layers):
    """A layer is (start in seconds, level, sound)."""
    out = [0.0] * max(int(start * RATE) + len(sound) for start, _, sound in layers)
    for start, level, sound in layers:
        for i, sample in enumerate(sound, int(start * RATE)):
            out[i] += level * sample
    return out


def run(partials, names, step):
    return mixed(*((i * step, 1, note(partials, name)) for i, name in enumerate(names.split())))


def normalised(samples, peak):
    gain = peak / max(map(abs, samples))
    return [s * gain for s in samples]


def pop(name):
    return mixed(
        (0, 0.8, glide(pitch(name) * 0.6, pitch(name) * 1.5, 0.07, 30)),
        (0.015, 0.7, strike(((1, 1, 16), (4, 0.2, 40)), pitch(name))),
        (0, 0.15, rush(2400, 1200, 0.05, 60)),
    )


def boom(seconds):
    return mixed(
        (0, 1, glide(170, 42, seconds, 4 / seconds, rasp=0.25)), (0, 0.8, rush(1300, 120, seconds, 5 / seconds))
    )


def fanfare():
    tune = [
        (0, "G4", 0.14),
        (0.14, "C5", 0.14),
        (0.28, "E5", 0.14),
        (0.42, "G5", 0.3),
        (0.72, "E5", 0.14),
        (0.86, "G5", 0.16),
        (1.02, "C6", 0.9),
    ]
    return mixed(
        *((at, 0.7, flute(name, length + 0.08)) for at, name, length in tune),
        *((at, 0.6, note(MARIMBA, name)) for at, name, _ in tune),
        (0.42, 0.35, run(HARP, "G3 B3 D4", 0.02)),
        (1.02, 0.4, run(HARP, "C3 G3 C4 E4", 0.025)),
        (1.15, 0.22, run(BELL, "E6 G6 C7 E7", 0.08)),
    )


def effects():
    """Each name with its sound and its peak: frequent sounds are the quiet ones."""
    zap = mixed(
        (0, 0.8, rush(500, 3400, 0.34)), (0, 0.45, glide(330, 1700, 0.3, 7)), (0.14, 0.25, run(GLASS, "G6 C7", 0.06))
    )
    shimmer = mixed((0, 0.5, run(BELL, "C5 E5 G5 A5 C6 D6 E6 G6 A6 C7", 0.05)), (0, 0.25, rush(900, 3600, 0.7)))
    buzz = mixed((0, 0.5, tapered(glide(190, 330, 0.5, 0, 26, 0.7), 0.08, 0.2)), (0, 0.3, rush(800, 2400, 0.45)))
    coin = mixed((0, 0.7, strike(GLASS, pitch("G6"))), (0.055, 1, strike(((1, 1, 13), (2, 0.25, 22)), pitch("C7"))))
    sounds = {
        "btn_main": (pop("G5"), 0.4),
        "btn_play": (run(MARIMBA, "C5 G5 C6", 0.06), 0.5),
        "btn_settings": (mixed((0, 1, strike(WOOD, 780)), (0.06, 0.8, strike(WOOD, 1040))), 0.35),
        "btn_booster": (mixed((0, 1, pop("E5")), (0.05, 0.4, run(GLASS, "E6 A6", 0.05))), 0.45),
        "ChipDestroying": (pop("C5"), 0.4),
        "ChipLanding": (mixed((0, 1, glide(260, 140, 0.09, 38)), (0, 0.2, strike(WOOD, 520))), 0.2),
        "BombDestroying": (mixed((0, 1, boom(0.6)), (0.1, 0.1, run(GLASS, "G6 E6 C6", 0.07))), 0.7),
        "Booster1": (
            mixed((0, 0.4, rush(400, 1800, 0.13)), (0.11, 1, strike(WOOD, 300)), (0.11, 0.8, boom(0.25))),
            0.65,
        ),
        "Booster2": (mixed((0, 1, buzz), (0.12, 0.8, buzz), (0, 0.3, run(BELL, "G5 C6", 0.12))), 0.5),
        "Booster3": (mixed((0, 1, zap), (0.15, 0.6, run(BELL, "C6 E6 G6", 0.06))), 0.55),
        "GoalsCompleted": (
            mixed((0, 1, run(MARIMBA, "C5 E5 G5 C6 G5 C6", 0.085)), (0.5, 0.6, run(BELL, "C5 G5 E6", 0.015))),
            0.6,
        ),
        "WellDone": (fanfare(), 0.65),
        "YouLose": (
            mixed(
                *((i * 0.28, 1, flute(n, 0.36)) for i, n in enumerate(("E5", "D5", "B4"))),
                (0.84, 1, flute("A4", 0.9)),
                (0.84, 0.5, run(HARP, "A2 E3 C4", 0.04)),
            ),
            0.45,
        ),
        "Swap": (mixed((0, 1, rush(700, 2000, 0.14)), (0.02, 0.35, glide(420, 640, 0.1, 14))), 0.25),
        "SwapInvalid": (
            mixed((0, 1, glide(300, 250, 0.11, 16, rasp=0.2)), (0.12, 1, glide(240, 190, 0.16, 14, rasp=0.2))),
            0.35,
        ),
        "SpecialCreated": (run(BELL, "G5 C6 E6 G6", 0.045), 0.45),
        "SpecialLine": (zap, 0.5),
        "SpecialDiagonal": (mixed((0, 1, zap), (0.09, 0.8, rush(3200, 600, 0.32))), 0.5),
        "SpecialFlyer": (buzz, 0.35),
        "SpecialMulticolor": (shimmer, 0.55),
        "SpecialCombo": (mixed((0, 0.7, shimmer), (0.2, 1, boom(0.9))), 0.75),
        "HitWood": (
            mixed(
                (0, 1, strike(WOOD, 330)),
                (0.045, 0.6, strike(WOOD, 470)),
                (0.1, 0.35, strike(WOOD, 390)),
                (0, 0.6, rush(1500, 700, 0.14, 26)),
            ),
            0.45,
        ),
        "HitIce": (mixed((0, 0.7, rush(3500, 2600, 0.18, 22)), (0, 0.5, run(GLASS, "A6 E7 C7 G7", 0.032))), 0.35),
        "HitStone": (
            mixed((0, 1, boom(0.22)), (0, 0.6, strike(WOOD, 880)), (0.07, 0.5, rush(1000, 500, 0.2, 16))),
            0.5,
        ),
        "HitLeaves": (
            mixed(
                (0, 1, rush(2600, 1500, 0.12, 20)),
                (0.06, 0.7, rush(3100, 1800, 0.16, 20)),
                (0, 0.4, glide(330, 220, 0.08, 30)),
            ),
            0.3,
        ),
        "HitChain": (
            mixed((0, 1, strike(GLASS, 1130)), (0.05, 0.7, strike(GLASS, 1490)), (0.12, 0.4, strike(GLASS, 1260))),
            0.35,
        ),
        "Splash": (
            mixed(
                (0, 0.6, rush(1700, 700, 0.3, 11)),
                *((i * 0.06, 0.7, glide(f, f * 2, 0.07, 26)) for i, f in enumerate((380, 560, 470, 720))),
            ),
            0.4,
        ),
        "Frog": (mixed((0, 1, glide(210, 270, 0.12, 4, 48, 0.9)), (0.15, 1, glide(260, 380, 0.15, 6, 48, 0.9))), 0.35),
        "Grow": (tapered(glide(110, 240, 0.36, 2, 17, 0.5), 0.06, 0.12), 0.3),
        "Teleport": (glide(500, 1600, 0.26, 8, 24), 0.25),
        "Goal": (run(BELL, "E6 G6", 0.06), 0.35),
        "Reveal": (run(HARP, "G4 C5 E5 G5 C6", 0.055), 0.5),
        "Shuffle": (
            mixed((0, 0.6, rush(500, 2400, 0.7)), (0, 0.6, run(MARIMBA, "C5 G5 D5 A5 E5 C6 G5 D6", 0.075))),
            0.45,
        ),
        "Coin": (coin, 0.3),
        "Coins": (mixed(*((at, 1 - at, coin) for at in (0, 0.09, 0.16, 0.27, 0.35, 0.46))), 0.45),
        "MovesLow": (run(MARIMBA, "A5 E5 A5 E5", 0.13), 0.4),
        "Popup": (mixed((0, 0.6, rush(400, 1500, 0.18)), (0.08, 0.7, pop("E5"))), 0.3),
        "Unlock": (mixed((0, 0.8, strike(WOOD, 620)), (0.08, 0.6, run(BELL, "C6 G6 C7", 0.07))), 0.45),
    }
    for step, name in enumerate("C5 D5 E5 G5 A5 C6 D6 E6".split(), 1):
        sounds[f"Match{step}"] = (pop(name), 0.45)
    return sounds


CHORDS = {
    "C": "C3 G3 C4 E4",
    "F": "F2 A3 C4 F4",
    "G": "G2 G3 B3 D4",
    "Am": "A2 A3 C4 E4",
    "Dm": "D3 A3 D4 F4",
    "Em": "E3 G3 B3 E4",
}

# A bar is a chord, then one entry a step: a note, "-" to hold it or "." to rest.
MAP_TUNE = """C E5 - G5 - C6 - | Em B5 - - A5 G5 - | F A5 - F5 - A5 - | C G5 - - - . . | Dm F5 - E5 - D5 - | Am E5 - - G5 C5 - |
F D5 - E5 - F5 - | G D5 - - - . . | C E5 - G5 - C6 - | Em B5 - - C6 D6 - | F C6 - A5 - F5 - | C G5 - - - E5 - |
F F5 - A5 - G5 F5 | C E5 - G5 - C5 - | G D5 - - E5 D5 - | C C5 - - - . . | Am A4 - C5 - E5 - | Em G5 - - - E5 - |
F F5 - E5 - C5 - | C E5 - - - . . | Dm D5 - F5 - A5 - | Am C6 - - B5 A5 - | F A5 - G5 - F5 - | G G5 - - - . ."""
LEVEL_TUNE = """C E5 . G5 . . E5 D5 . | Am C5 . . . A4 . C5 . | F A4 . C5 . F5 . E5 . | G D5 . . . . . . . |
C E5 . G5 . . A5 G5 . | Am E5 . . . C5 . E5 . | Dm D5 . F5 . E5 . D5 . | G G4 . . . . . . . |
F A5 . . G5 F5 . C5 . | Em G5 . . E5 B4 . . . | Dm F5 . . E5 D5 . A4 . | C E5 . . . . . G5 . |
F A5 . C6 . A5 . F5 . | C G5 . . . E5 . C5 . | G D5 . E5 . D5 . B4 . | C C5 . . . . . . . |
Am . . . . E5 . . . | F . . . . C5 . . . | C . . . . G5 . E5 . | G D5 . . . . . . ."""


def music(tune, step, picking, voice):
    layers, now = [], 0
    for chord_name, *entries in (bar.split() for bar in tune.split("|")):
        chord = CHORDS[chord_name].split()
        for i, (entry, string) in enumerate(zip(entries, picking, strict=True)):
            layers.append((now, 0.3, note(HARP, chord[string])) if string else (now, 0.55, note(BASS, chord[0])))
            if entry not in "-.":
                held = next((n for n, later in enumerate(entries[i + 1 :]) if later != "-"), len(entries) - i - 1)
                layers.append((now, 0.42, voice(entry, (held + 1) * step)))
            now += step
    dry = mixed(*layers)
    wet = mixed((0, 1, dry), (0.083, 0.16, dry), (0.191, 0.13, dry), (step * 1.5, 0.12, dry), (step * 3, 0.05, dry))
    # What rings on past the end is folded into the start, so that the loop has no joint.
    length = int(now * RATE)
    return normalised(mixed((0, 1, wet[:length]), (0, 1, wet[length:])), 0.32)


def write_wave(path, samples):
    with wave.open(str(path), "wb") as file:
        file.setparams((1, 2, RATE, 0, "NONE", ""))
        file.writeframes(struct.pack(f"<{len(samples)}h", *(round(s * 32767) for s in samples)))


def write_ogg(path, samples):
    with tempfile.NamedTemporaryFile(suffix=".wav") as source:
        write_wave(source.name, samples)
        subprocess.run(["oggenc", "--quiet", "--quality=3", "--serial=1", "-o", path, source.name], check=True)


def main():
    FOLDER.mkdir(parents=True, exist_ok=True)
    for name, (samples, peak) in effects().items():
        write_wave(FOLDER / f"{name}.wav", normalised(samples, peak))
    write_ogg(
        FOLDER / "MusicMap.ogg",
        music(MAP_TUNE, 0.3, (0, 1, 2, 3, 2, 1), lambda name, seconds: flute(name, seconds + 0.06)),
    )
    write_ogg(
        FOLDER / "MusicLevel.ogg", music(LEVEL_TUNE, 0.32, (0, 1, 3, 2, 0, 2, 3, 1), lambda name, _: note(BELL, name))
    )


if __name__ == "__main__":
    main()
