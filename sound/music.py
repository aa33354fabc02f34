"""The background music "Bgm/bgm": a calm loop in F major at 80 beats a
minute, 26 bars (78 s): a two-bar intro of chords and arpeggio, section A (a
music-box melody), section B (a flute-like melody over other chords) and A'
(the first tune again with the arpeggio under it), whose last chord leads back
into the intro. Returns the dry left and right channels; the reverb is added
by the build over two copies so the tail wraps round the loop."""
from synth import RATE, hz, midi, tone

BEAT = 0.75
BAR = 4 * BEAT

CHORDS = {  # pad voicing (around middle C) and bass root
    "F": (("F3", "A3", "C4"), "F2"),
    "Am": (("E3", "A3", "C4"), "A2"),
    "Bb": (("D3", "F3", "Bb3"), "Bb1"),
    "C": (("E3", "G3", "C4"), "C2"),
    "Dm": (("D3", "F3", "A3"), "D2"),
    "Gm": (("D3", "G3", "Bb3"), "G2"),
    "C/E": (("E3", "G3", "C4"), "E2"),
}

INTRO = ["F", "C/E"]
A_CHORDS = ["F", "Am", "Bb", "C", "F", "Am", ("Bb", "C"), "F"]
B_CHORDS = ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "C"]
# Melodies: one list of (note or None for a rest, beats) per bar.
A_TUNE = [
    [("C5", 1.5), ("A4", 0.5), ("F4", 1), ("G4", 1)],
    [("A4", 2), ("C5", 1), ("E5", 1)],
    [("D5", 1.5), ("C5", 0.5), ("Bb4", 1), ("A4", 1)],
    [("G4", 3), (None, 1)],
    [("C5", 1.5), ("A4", 0.5), ("F4", 1), ("A4", 1)],
    [("C5", 2), ("E5", 1), ("D5", 1)],
    [("D5", 1), ("C5", 1), ("Bb4", 1), ("G4", 1)],
    [("F4", 3), (None, 1)],
]
A2_TUNE = A_TUNE[:3] + [[("G4", 1), ("A4", 1), ("Bb4", 1), ("C5", 1)]] + A_TUNE[4:7] + [[("F4", 2), (None, 2)]]
B_TUNE = [
    [("F5", 2), ("E5", 1), ("D5", 1)],
    [("D5", 1.5), ("C5", 0.5), ("Bb4", 2)],
    [("A4", 1), ("C5", 1), ("F5", 2)],
    [("E5", 2), ("D5", 1), ("C5", 1)],
    [("D5", 1), ("F5", 1), ("A5", 2)],
    [("G5", 1.5), ("F5", 0.5), ("D5", 2)],
    [("Bb4", 1), ("D5", 1), ("G5", 1), ("F5", 1)],
    [("E5", 3), (None, 1)],
]

WARM = ((1, 1.0), (2, 0.22), (3, 0.06))
BOX = ((1, 1.0), (2, 0.4), (3, 0.1), (4.01, 0.04))
FLUTE = ((1, 1.0), (2, 0.18), (3, 0.05))
BELL = ((1, 1.0), (2, 0.3), (3.01, 0.08))


class Mix:
    def __init__(self, seconds):
        self.n = int(seconds * RATE)
        self.left, self.right = [0.0] * self.n, [0.0] * self.n
        self.cache = {}

    def note(self, start, seconds, freq, amp, pan, **voice):
        """Adds a note panned from -1 (left) to 1 (right); notes that repeat are rendered once."""
        key = (round(seconds, 4), round(freq, 3), tuple(sorted((k, str(v)) for k, v in voice.items())))
        samples = self.cache.get(key)
        if samples is None:
            samples = [0.0] * int(seconds * RATE)
            tone(samples, 0, seconds, freq, 1.0, **voice)
            self.cache[key] = samples
        gl, gr = amp * (1 - pan) / 2, amp * (1 + pan) / 2
        i0 = int(start * RATE)
        left, right, n = self.left, self.right, self.n
        for i, s in enumerate(samples):
            j = (i0 + i) % n  # a note ringing past the end wraps to the start of the loop
            left[j] += gl * s
            right[j] += gr * s


def bar_chords(entry):
    return [entry] if isinstance(entry, str) else list(entry)


def chords(mix, bars, start_bar):
    for k, entry in enumerate(bars):
        parts = bar_chords(entry)
        length = BAR / len(parts)
        for p, name in enumerate(parts):
            t = (start_bar + k) * BAR + p * length
            notes, root = CHORDS[name]
            for v, n in enumerate(notes):
                mix.note(t, length + 0.6, hz(n), 0.075, (-0.5, 0.0, 0.5)[v], partials=WARM, attack=0.5,
                         release=0.7, detune=0.002)
            for half in range(2 if length > 2 * BEAT else 1):
                mix.note(t + half * 2 * BEAT, 2 * BEAT, hz(root), 0.16, 0.0, partials=((1, 1.0), (2, 0.3)),
                         attack=0.02, release=0.3, decay=1.2)


def arpeggio(mix, bars, start_bar, amp):
    for k, entry in enumerate(bars):
        parts = bar_chords(entry)
        steps = 8 // len(parts)
        for p, name in enumerate(parts):
            notes = [midi(n) + 12 for n in CHORDS[name][0]]
            pattern = [notes[0], notes[1], notes[2], notes[0] + 12, notes[2], notes[1], notes[2], notes[1]]
            for s in range(steps):
                t = (start_bar + k) * BAR + (p * steps + s) * BEAT / 2
                mix.note(t, 0.9, hz(pattern[s % len(pattern)]), amp, 0.6 if s % 2 else -0.6, partials=BELL,
                         attack=0.004, release=0.4, decay=0.35)


def melody(mix, tune, start_bar, voice, amp):
    for k, bar in enumerate(tune):
        t = (start_bar + k) * BAR
        for note, beats in bar:
            if note:
                length = beats * BEAT
                if voice == "box":
                    mix.note(t, length + 0.5, hz(note), amp, 0.1, partials=BOX, attack=0.006, release=0.4,
                             decay=0.7)
                else:
                    mix.note(t, length + 0.15, hz(note), amp, -0.1, partials=FLUTE, attack=0.09, release=0.3,
                             vibrato=0.004)
            t += beats * BEAT


def render():
    bars = len(INTRO) + len(A_CHORDS) + len(B_CHORDS) + len(A_CHORDS)
    mix = Mix(bars * BAR)
    b_start, a2_start = 2 + len(A_CHORDS), 2 + len(A_CHORDS) + len(B_CHORDS)
    chords(mix, INTRO + A_CHORDS + B_CHORDS + A_CHORDS, 0)
    arpeggio(mix, INTRO, 0, 0.07)
    melody(mix, A_TUNE, 2, "box", 0.2)
    melody(mix, B_TUNE, b_start, "flute", 0.17)
    arpeggio(mix, B_CHORDS[4:], b_start + 4, 0.04)
    arpeggio(mix, A_CHORDS, a2_start, 0.05)
    melody(mix, A2_TUNE, a2_start, "box", 0.2)
    return mix.left, mix.right, bars * BAR
