"""A small additive synthesiser: notes are summed into float buffers and
written as 16-bit WAV. Standard library only; every sound is a function of
its score, so a rebuild gives the same samples.
"""
import array
import math
import random
import wave

RATE = 44100
TAU = 2 * math.pi


def midi(name):
    """"A4" -> 69; sharps with '#', flats with 'b' ("Bb4")."""
    steps = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    n = steps[name[0]]
    rest = name[1:]
    if rest[0] in "#b" and len(rest) > 1:
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def hz(note):
    if isinstance(note, str):
        note = midi(note)
    return 440.0 * 2 ** ((note - 69) / 12)


def buffer(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(n, attack, release, decay=None):
    """Per-sample gains: a linear attack, then an exponential decay (time
    constant `decay` seconds, or held when None) and a linear release over the
    last `release` seconds."""
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    k = math.exp(-1 / (decay * RATE)) if decay else 1.0
    out, g = [0.0] * n, 1.0
    for i in range(n):
        if i < a:
            v = i / a
        else:
            g *= k
            v = g
        if i >= n - r:
            v *= (n - i) / r
        out[i] = v
    return out


def tone(buf, start, seconds, freq, amp, partials=((1, 1.0),), attack=0.01, release=0.05, decay=None,
         vibrato=0.0, glide_to=None, detune=0.0):
    """Adds a note of summed harmonics `partials` ((multiple, weight), ...)."""
    i0, n = int(start * RATE), int(seconds * RATE)
    n = min(n, len(buf) - i0)
    if n <= 0:
        return
    env = envelope(n, attack, min(release, seconds / 2), decay)
    phase = [0.0] * len(partials)
    total = sum(w for _, w in partials)
    for i in range(n):
        f = freq if glide_to is None else freq * (glide_to / freq) ** (i / n)
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.0 * i / RATE)
        s = 0.0
        for p, (mult, weight) in enumerate(partials):
            phase[p] += TAU * f * mult * (1 + detune * p) / RATE
            s += weight * math.sin(phase[p])
        buf[i0 + i] += amp * env[i] * s / total


def noise(buf, start, seconds, amp, attack=0.005, release=0.05, decay=None, smooth=0.5, seed=1):
    """Adds low-passed white noise; `smooth` near 1 is darker."""
    rng = random.Random(seed)
    i0, n = int(start * RATE), int(seconds * RATE)
    n = min(n, len(buf) - i0)
    env = envelope(n, attack, min(release, seconds / 2), decay)
    y = 0.0
    sm = smooth if callable(smooth) else (lambda _t, s=smooth: s)
    for i in range(n):
        a = sm(i / n)
        y = a * y + (1 - a) * rng.uniform(-1, 1)
        buf[i0 + i] += amp * env[i] * y


def lowpass(buf, cutoff):
    a = math.exp(-TAU * cutoff / RATE)
    y = 0.0
    for i, x in enumerate(buf):
        y = (1 - a) * x + a * y
        buf[i] = y


def echo(buf, delay, feedback, wet):
    """A soft feedback delay, kept inside the buffer."""
    d = int(delay * RATE)
    out = list(buf)
    for i in range(d, len(out)):
        out[i] += feedback * out[i - d]
    for i in range(len(buf)):
        buf[i] = (1 - wet) * buf[i] + wet * out[i]


def peak(buf):
    return max(abs(x) for x in buf) or 1.0


def normalise(buf, peak_db):
    g = 10 ** (peak_db / 20) / peak(buf)
    for i in range(len(buf)):
        buf[i] *= g


def write_wav(path, channels):
    """Writes one or two equal-length float channels in [-1, 1] as 16-bit PCM."""
    n = len(channels[0])
    data = array.array("h", [0] * (n * len(channels)))
    for c, ch in enumerate(channels):
        for i in range(n):
            v = ch[i]
            data[i * len(channels) + c] = int(max(-1.0, min(1.0, v)) * 32767)
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
