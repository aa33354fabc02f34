#!/usr/bin/env python3
"""Fills the fuzz corpora from the shipped and test files: fuzz_seeds.py SOURCE_DIR CORPUS_DIR ESCAPE_TOOL."""
import hashlib, json, pathlib, subprocess, sys

src, out, tool = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), sys.argv[3]
KEY = "com.rz.escape"

def put(target, data):
    if isinstance(data, str):
        data = data.encode()
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)

def walk(node, found):
    if isinstance(node, dict):
        if node.get("class") == "StateMachine":
            found["fsm"].append({k: v for k, v in node.items() if k != "class"})
        if "tracks" in node or "length" in node and "events" in node:
            found["anim"].append(node)
        for v in node.values():
            walk(v, found)
    elif isinstance(node, list):
        for v in node:
            walk(v, found)

json_files = sorted(p for base in ("assets", "tests") for p in (src / base).rglob("*.json"))
for path in json_files:
    text = path.read_text(encoding="utf-8", errors="replace")
    try:
        doc = json.loads(text)
    except ValueError:
        continue
    if path.parts[-2] == "Configs" or isinstance(doc, list):
        put("tables", text)
    if isinstance(doc, dict) and ("objects" in doc or "root" in doc):
        put("scene", text)
    found = {"fsm": [], "anim": []}
    walk(doc, found)
    for machine in found["fsm"]:
        put("fsm", json.dumps(machine))
    for clip in found["anim"]:
        put("anim", json.dumps(clip))

for path in sorted(src.rglob("*.script")):
    if "build" not in path.parts:
        put("script", path.read_bytes())
for path in sorted((src / "fuzz" / "seeds" / "anim").glob("*.json")):
    put("anim", path.read_bytes())

# Save files: the text, the enciphered file and its Base64, told apart by the first byte.
for path in sorted((src / "fuzz" / "seeds" / "save").glob("*.json")):
    text = path.read_bytes().strip()
    cipher = subprocess.run([tool, "encrypt", "--key", KEY], input=text, capture_output=True, check=True).stdout
    b64 = subprocess.run([tool, "encrypt", "--key", KEY, "--base64"], input=text, capture_output=True, check=True).stdout
    put("save", b"j" + text)
    put("save", b"\0" + cipher)
    put("save", b"\1" + b64.strip())
    put("save", b"\2" + cipher)
