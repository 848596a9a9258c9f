"""Puts the browser build's page together in one folder, ready to serve:

    python3 scripts/web_dist.py --program DIR --page DIR --licences DIR OUT

- the program (starwisp.js, .wasm, .data from DIR) under names that carry a hash of their bytes
  (starwisp.0123456789ab.wasm), so that a cache may keep them for ever and a new build can never
  be mixed with an old one; the references between the files are rewritten to match;
- the page's own files (index.html, shell.js, the worker's registration, the web manifest, the SVG
  icon) under their names, index.html naming the apple-touch-icon and the registration, and the PNG
  icons drawn from the SVGs (192 and 512 px, a maskable one, the apple-touch-icon);
- service-worker.js: the page's worker with this build's file list and the SHA-256 of each file;
- beside each file that compresses, NAME.gz and NAME.br (what scripts/web_server.py sends to a
  browser that accepts them).

OUT is emptied first. Needs rsvg-convert (librsvg2-bin) and brotli."""

import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

PROGRAM = ["starwisp.wasm", "starwisp.data", "starwisp.js"]  # in this order: the js names the others
PAGE = ["index.html", "shell.js", "register-worker.js", "manifest.webmanifest", "icon.svg"]
# (output name, source SVG, size in px)
ICONS = [("icon-192.png", "icon.svg", 192), ("icon-512.png", "icon.svg", 512),
         ("icon-maskable-512.png", "icon-maskable.svg", 512), ("apple-touch-icon.png", "icon-maskable.svg", 180)]
WORKER = "service-worker.js"
COMPRESSED_SUFFIXES = (".wasm", ".data", ".js", ".html", ".webmanifest", ".svg", ".json", ".txt")
HASH_LENGTH = 12


def digest(data):
    return hashlib.sha256(data).hexdigest()


def versioned(name, data):
    stem, dot, suffix = name.rpartition(".")
    return f"{stem}.{digest(data)[:HASH_LENGTH]}.{suffix}"


def replace_once(text, old, new, where):
    count = text.count(old)
    if count != 1:
        raise SystemExit(f"web_dist: expected {old} once in {where}, found it {count} times")
    return text.replace(old, new)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def draw_icons(page, out):
    files = {}
    for name, source, size in ICONS:
        path = os.path.join(out, name)
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png",
                        "--output", path, os.path.join(page, source)], check=True)
        files[name] = read(path)
    return files


def compress(out, name):
    path = os.path.join(out, name)
    raw = read(path)
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(raw, 9, mtime=0))
    subprocess.run(["brotli", "--quality=11", "--force", "--output=" + path + ".br", path], check=True)
    # A copy that saves next to nothing only costs the server a choice.
    for packed in (path + ".gz", path + ".br"):
        if os.path.getsize(packed) > 0.95 * len(raw):
            os.remove(packed)


def build(program, page, licences, out):
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    files = {}  # name in OUT -> bytes
    renamed = {}
    js = None
    for name in PROGRAM:
        data = read(os.path.join(program, name))
        if name == "starwisp.js":
            text = data.decode("utf-8")
            text = replace_once(text, '"starwisp.wasm"', f'"{renamed["starwisp.wasm"]}"', name)
            text = replace_once(text, '"starwisp.data"', f'"{renamed["starwisp.data"]}"', name)
            # The packer draws a random id for its data file each link: the data's own hash in its
            # place keeps the same build the same bytes.
            text, count = re.subn(r'"package_uuid":"[0-9a-f-]+"', f'"package_uuid":"{digest(files[renamed["starwisp.data"]])[:32]}"', text)
            if count != 1:
                raise SystemExit(f"web_dist: expected one package_uuid in {name}, found {count}")
            data = text.encode("utf-8")
        renamed[name] = versioned(name, data)
        files[renamed[name]] = data
    for name in PAGE:
        data = read(os.path.join(page, name))
        if name == "index.html":
            html = replace_once(data.decode("utf-8"), '"starwisp.js"', f'"{renamed["starwisp.js"]}"', name)
            # The home-screen icon of Safari, and the worker's registration.
            html = replace_once(html, "</head>", '<link rel="apple-touch-icon" href="apple-touch-icon.png">\n'
                                '<script defer src="register-worker.js"></script>\n</head>', name)
            data = html.encode("utf-8")
        files[name] = data
    for name in sorted(os.listdir(licences)):
        if name.endswith(".txt"):
            files[name] = read(os.path.join(licences, name))
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    files.update(draw_icons(page, out))

    # The worker knows every file of its build by its SHA-256: it takes a build only whole.
    listing = {name: digest(data) for name, data in sorted(files.items())}
    template = read(os.path.join(page, WORKER))
    build_id = digest(json.dumps(listing, sort_keys=True).encode() + template)[:HASH_LENGTH]
    header = ("// This build's files and the SHA-256 of each (written by the build).\n"
              f"self.STARWISP_BUILD = {json.dumps({'id': build_id, 'files': listing}, indent=1)};\n")
    worker = header + template.decode("utf-8")
    with open(os.path.join(out, WORKER), "w", encoding="utf-8") as f:
        f.write(worker)

    for name in list(files) + [WORKER]:
        if name.endswith(COMPRESSED_SUFFIXES):
            compress(out, name)
    return build_id


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="where the link wrote starwisp.js, .wasm and .data")
    parser.add_argument("--page", required=True, help="the page's sources (app/web)")
    parser.add_argument("--licences", required=True, help="a folder whose .txt files ship beside the page")
    parser.add_argument("out")
    args = parser.parse_args()
    build_id = build(args.program, args.page, args.licences, args.out)
    print(f"web: build {build_id} in {args.out}/")


if __name__ == "__main__":
    sys.exit(main())
