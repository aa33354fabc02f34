"""The sound effects: short, soft and in the key of the music (F major), so
they sit over it without clashing. Each function returns a mono buffer."""
from synth import buffer, hz, noise, tone, echo, lowpass

BELL = ((1, 1.0), (2, 0.35), (3.01, 0.12), (4.2, 0.05))   # music-box bell
WOOD = ((1, 1.0), (2.76, 0.3), (5.4, 0.08))               # marimba-like knock
SOFT = ((1, 1.0), (2, 0.15))                              # near-sine


def click():
    b = buffer(0.12)
    tone(b, 0, 0.1, 1400, 0.7, WOOD, attack=0.001, release=0.03, decay=0.018, glide_to=900)
    noise(b, 0, 0.02, 0.15, attack=0.0005, release=0.01, smooth=0.2)
    return b


def panel_open():
    b = buffer(0.55)
    noise(b, 0, 0.3, 0.25, attack=0.12, release=0.15, smooth=lambda t: 0.95 - 0.5 * t, seed=3)
    tone(b, 0.12, 0.4, hz("C6"), 0.4, BELL, attack=0.003, release=0.2, decay=0.12)
    tone(b, 0.2, 0.35, hz("F6"), 0.35, BELL, attack=0.003, release=0.2, decay=0.12)
    return b


def pickup():
    b = buffer(0.6)
    for k, n in enumerate(("C6", "F6", "A6")):
        tone(b, 0.06 * k, 0.45, hz(n), 0.45, BELL, attack=0.002, release=0.2, decay=0.1)
    echo(b, 0.09, 0.3, 0.3)
    return b


def combine():
    b = buffer(1.0)
    tone(b, 0, 0.25, hz("F4"), 0.4, SOFT, attack=0.01, release=0.1, glide_to=hz("C5"))
    tone(b, 0, 0.25, hz("A5"), 0.3, SOFT, attack=0.01, release=0.1, glide_to=hz("C5"))
    for k, n in enumerate(("F5", "A5", "C6", "F6")):
        tone(b, 0.22 + 0.05 * k, 0.7, hz(n), 0.3, BELL, attack=0.002, release=0.35, decay=0.25)
    noise(b, 0.22, 0.5, 0.05, attack=0.01, release=0.3, smooth=0.1, seed=5)
    echo(b, 0.11, 0.3, 0.25)
    return b


def drop_ok():
    b = buffer(0.5)
    tone(b, 0, 0.12, 180, 0.6, WOOD, attack=0.001, release=0.05, decay=0.04)
    tone(b, 0.06, 0.4, hz("A5"), 0.35, BELL, attack=0.002, release=0.2, decay=0.12)
    tone(b, 0.12, 0.35, hz("D6"), 0.3, BELL, attack=0.002, release=0.2, decay=0.12)
    return b


def drop_refused():
    b = buffer(0.45)
    tone(b, 0, 0.16, hz("D4"), 0.5, ((1, 1.0), (3, 0.2), (5, 0.08)), attack=0.005, release=0.06)
    tone(b, 0.17, 0.24, hz("Bb3"), 0.5, ((1, 1.0), (3, 0.2), (5, 0.08)), attack=0.005, release=0.12)
    lowpass(b, 2500)
    return b


def win():
    b = buffer(2.2)
    for k, n in enumerate(("C5", "F5", "A5", "C6")):
        tone(b, 0.13 * k, 0.5, hz(n), 0.35, BELL, attack=0.003, release=0.2, decay=0.2)
    for n in ("F4", "A4", "C5", "F5"):
        tone(b, 0.55, 1.6, hz(n), 0.22, SOFT, attack=0.03, release=0.9, decay=0.8)
    tone(b, 0.55, 1.5, hz("A6"), 0.2, BELL, attack=0.003, release=0.8, decay=0.5)
    echo(b, 0.14, 0.35, 0.3)
    return b


def lose():
    b = buffer(1.8)
    for k, n in enumerate(("A4", "G4", "E4")):
        tone(b, 0.28 * k, 0.45, hz(n), 0.35, SOFT, attack=0.02, release=0.2, decay=0.35, vibrato=0.004)
    tone(b, 0.84, 0.9, hz("D4"), 0.35, SOFT, attack=0.02, release=0.5, decay=0.5, vibrato=0.006, glide_to=hz("C#4"))
    tone(b, 0.84, 0.9, hz("F3"), 0.2, SOFT, attack=0.05, release=0.5, decay=0.6)
    lowpass(b, 3000)
    return b


def achievement():
    b = buffer(1.8)
    for k, n in enumerate(("F5", "A5", "C6", "F6", "A6", "C7")):
        tone(b, 0.07 * k, 0.6, hz(n), 0.25, BELL, attack=0.002, release=0.3, decay=0.2)
    for n in ("F5", "A5", "C6"):
        tone(b, 0.45, 1.2, hz(n), 0.2, BELL, attack=0.003, release=0.7, decay=0.45)
    noise(b, 0.4, 0.8, 0.04, attack=0.05, release=0.5, smooth=0.05, seed=9)
    echo(b, 0.12, 0.35, 0.3)
    return b


def page_turn():
    b = buffer(0.35)
    noise(b, 0, 0.32, 0.5, attack=0.06, release=0.2, smooth=lambda t: 0.6 + 0.35 * t, seed=11)
    noise(b, 0.18, 0.1, 0.2, attack=0.005, release=0.06, smooth=0.3, seed=12)
    return b


def unlock():
    b = buffer(0.7)
    tone(b, 0, 0.06, 2400, 0.45, WOOD, attack=0.0005, release=0.02, decay=0.01)
    noise(b, 0, 0.03, 0.2, attack=0.0005, release=0.015, smooth=0.1, seed=13)
    tone(b, 0.09, 0.07, 1700, 0.5, WOOD, attack=0.0005, release=0.03, decay=0.015)
    noise(b, 0.09, 0.04, 0.25, attack=0.0005, release=0.02, smooth=0.2, seed=14)
    tone(b, 0.18, 0.5, hz("C6"), 0.3, BELL, attack=0.002, release=0.25, decay=0.18)
    tone(b, 0.24, 0.45, hz("G6"), 0.25, BELL, attack=0.002, release=0.25, decay=0.18)
    return b


# Clip name (under Sound/) -> its maker.
EFFECTS = {
    "click": click, "panel_open": panel_open, "pickup": pickup, "combine": combine, "drop_ok": drop_ok,
    "drop_refused": drop_refused, "win": win, "lose": lose, "achievement": achievement,
    "page_turn": page_turn, "unlock": unlock,
}
