#!/usr/bin/env python3
"""Synthesises the game's music and sound effects from sound/*.py and encodes
them to Ogg Vorbis under assets/Resources (Bgm/bgm, Sound/NAME).

Levels: every effect is scaled so its loudest 100 ms reach the same RMS
(EFFECT_LOUD_DB, with the peak kept at or below -3 dBFS), so a long chime and
a short click sound alike; the music is scaled to a peak of -12 dBFS, which
leaves its average well under the effects. Every encoded clip must decode
with its peak below -1 dBFS or the build fails. sound/built.json keeps
the hashes of sources and outputs and the measured levels; --check tells,
without sox, whether the outputs are up to date.
"""
import argparse
import hashlib
import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCES = os.path.join(ROOT, "sound")
RESOURCES = os.path.join(ROOT, "assets", "Resources")
MANIFEST = os.path.join(SOURCES, "built.json")
sys.path.insert(0, SOURCES)

EFFECT_LOUD_DB = -15.0
EFFECT_PEAK_DB = -3.0
MUSIC_PEAK_DB = -12.0
MUSIC_UNDER_DB = 6.0  # the music's RMS stays this far under every effect's loudest 100 ms
CEILING_DB = -1.0


def sha(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def rel(path):
    return os.path.relpath(path, ROOT).replace(os.sep, "/")


def source_hashes():
    files = sorted(os.path.join(SOURCES, f) for f in os.listdir(SOURCES) if f.endswith(".py"))
    return {rel(f): sha(f) for f in files + [os.path.abspath(__file__)]}


def levels(path):
    """Peak and RMS level in dBFS of the decoded clip, by sox."""
    result = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True, check=True)
    found = {}
    for key, label in (("peak", "Pk lev dB"), ("rms", "RMS lev dB")):
        m = re.search(re.escape(label) + r"\s+(-?[\d.]+|-inf)", result.stderr)
        found[key] = float(m.group(1)) if m else None
    return found


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def loudest(buf, rate):
    """RMS level in dBFS of the loudest 100 ms of a buffer."""
    w = rate // 10
    sq = [x * x for x in buf] + [0.0] * w
    run = sum(sq[:w])
    best = run
    for i in range(w, len(sq)):
        run += sq[i] - sq[i - w]
        best = max(best, run)
    return db(math.sqrt(best / w))


def encode(wav, ogg):
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "1", "-o", ogg, wav], check=True)


def build():
    import effects
    import music
    import synth

    outputs, figures, loud = {}, {}, {}
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in effects.EFFECTS.items():
            buf = make()
            synth.normalise(buf, min(EFFECT_PEAK_DB, EFFECT_LOUD_DB - loudest(buf, synth.RATE) + db(synth.peak(buf))))
            loud[f"Sound/{name}"] = loudest(buf, synth.RATE)
            wav = os.path.join(tmp, name + ".wav")
            synth.write_wav(wav, [buf])
            outputs[f"Sound/{name}"] = wav
        left, right, seconds = music.render()
        both = left + right
        g = 10 ** (-6 / 20) / synth.peak(both)
        dry = os.path.join(tmp, "bgm_dry.wav")
        synth.write_wav(dry, [[x * g for x in left], [x * g for x in right]])
        # The reverb runs over two copies and the second is kept: its start
        # carries the tail of the end, so the loop has no seam.
        wet = os.path.join(tmp, "bgm.wav")
        subprocess.run(["sox", "-R", dry, wet, "repeat", "1", "reverb", "45", "50", "85", "50", "20",
                        "trim", str(seconds), str(seconds), "gain", "-n", str(MUSIC_PEAK_DB)], check=True)
        outputs["Bgm/bgm"] = wet
        for clip, wav in sorted(outputs.items()):
            ogg = os.path.join(RESOURCES, clip + ".ogg")
            encode(wav, ogg)
            figures[clip] = levels(ogg)
            if clip in loud:
                figures[clip]["loudest100ms"] = round(loud[clip], 1)
            if figures[clip]["peak"] is None or figures[clip]["peak"] >= CEILING_DB:
                raise SystemExit(f"{clip}: decoded peak {figures[clip]['peak']} dBFS is not below {CEILING_DB}")
            print(f"{clip}: peak {figures[clip]['peak']:.1f} dBFS, RMS {figures[clip]['rms']:.1f} dBFS"
                  + (f", loudest 100 ms {loud[clip]:.1f} dBFS" if clip in loud else ""))
    manifest = {"sources": source_hashes(),
                "outputs": {rel(os.path.join(RESOURCES, c + ".ogg")): sha(os.path.join(RESOURCES, c + ".ogg"))
                            for c in sorted(outputs)},
                "levels": figures}
    with open(MANIFEST, "w") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
        f.write("\n")


def check():
    if not os.path.isfile(MANIFEST):
        return ["sound: never built (no sound/built.json): run scripts/build_sound.sh"]
    with open(MANIFEST) as f:
        manifest = json.load(f)
    problems = []
    if source_hashes() != manifest.get("sources"):
        problems.append("sound: sources changed since the last build: run scripts/build_sound.sh")
    for out, digest in manifest.get("outputs", {}).items():
        path = os.path.join(ROOT, out)
        if not os.path.isfile(path):
            problems.append(f"{out}: missing")
        elif sha(path) != digest:
            problems.append(f"{out}: changed by hand since the last build")
    for clip, level in manifest.get("levels", {}).items():
        if level.get("peak") is None or level["peak"] >= CEILING_DB:
            problems.append(f"{clip}: peak {level.get('peak')} dBFS is not below {CEILING_DB}")
    music = manifest.get("levels", {}).get("Bgm/bgm", {}).get("rms")
    quietest = min((v.get("loudest100ms", 0) for c, v in manifest.get("levels", {}).items() if c != "Bgm/bgm"),
                   default=None)
    if music is None or quietest is None or music > quietest - MUSIC_UNDER_DB:
        problems.append(f"sound: the music (RMS {music} dBFS) is not {MUSIC_UNDER_DB} dB under every effect"
                        f" (quietest {quietest} dBFS)")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="only tell whether the outputs are up to date")
    if parser.parse_args().check:
        problems = check()
        for p in problems:
            print(p, file=sys.stderr)
        print(f"sound: {'up to date' if not problems else f'{len(problems)} problem(s)'}")
        return 1 if problems else 0
    build()
    return 0


if __name__ == "__main__":
    sys.exit(main())
