#!/usr/bin/env python3
"""Fetches the npm packages pinned by a package-lock.json into the
node_modules folder beside it, the layout `npm ci` makes, without npm.

Usage: fetch_npm_packages.py NPM_DIR

Every tarball is checked against the lock file's sha512 integrity hash
before anything of it is unpacked. Optional packages for another system
(os, cpu, libc) are left out, as npm does. The new folder replaces the old
one only once every package is in place, so a failed fetch leaves what was
there; the caller keeps the stamp that makes a second run fetch nothing.

Prints one line (on a terminal, with the download's progress at its end);
a failure is one message on stderr and exit status 1.
"""
import base64
import hashlib
import json
import os
import platform
import shutil
import sys
import tarfile
import tempfile
import urllib.error
import urllib.request

# npm's default; npm_config_registry is the same setting npm itself reads,
# for machines that reach the registry through a mirror.
REGISTRY = os.environ.get("npm_config_registry", "https://registry.npmjs.org/").rstrip("/") + "/"
CHUNK = 1 << 20
# Node's names for this machine, which the lock file's "cpu" lists use.
NODE_CPU = {"x86_64": "x64", "amd64": "x64", "aarch64": "arm64", "arm64": "arm64", "i686": "ia32",
            "i386": "ia32", "armv7l": "arm", "ppc64le": "ppc64", "s390x": "s390x", "riscv64": "riscv64"}


class FetchError(Exception):
    pass


def matches(allowed, value):
    """npm's rule for "os", "cpu" and "libc": a list of names, "!name" excludes."""
    if not allowed:
        return True
    if value in [a[1:] for a in allowed if a.startswith("!")]:
        return False
    wanted = [a for a in allowed if not a.startswith("!")]
    return not wanted or value in wanted


def for_this_system(entry):
    libc = "glibc" if platform.libc_ver()[0] == "glibc" else "musl"
    machine = platform.machine().lower()
    return (matches(entry.get("os"), sys.platform if sys.platform != "linux2" else "linux")
            and matches(entry.get("cpu"), NODE_CPU.get(machine, machine))
            and matches(entry.get("libc"), libc))


def tarball_url(path, entry):
    if entry.get("resolved"):
        return entry["resolved"]
    name = entry.get("name") or path.rsplit("node_modules/", 1)[1]
    return f"{REGISTRY}{name}/-/{name.rsplit('/', 1)[-1]}-{entry['version']}.tgz"


def sha512_of(integrity, name):
    for item in integrity.split():
        algorithm, _, digest = item.partition("-")
        if algorithm == "sha512":
            return base64.b64decode(digest)
    raise FetchError(f"{name}: package-lock.json gives no sha512 integrity hash")


class Progress:
    """The "[3/7 45%]" counter after the cursor on a terminal, as the
    build's counters are shown; nothing otherwise."""

    def __init__(self):
        self.on = sys.stdout.isatty()

    def show(self, text):
        if self.on:
            sys.stdout.write(f"\0337[{text}]\0338")
            sys.stdout.flush()

    def clear(self):
        if self.on:
            sys.stdout.write("\033[K")
            sys.stdout.flush()


def download(url, name, expected, into, show):
    """Downloads url into the file `into`, hashing as it goes; `show` is
    given how far it got ("45%")."""
    digest = hashlib.sha512()
    try:
        with urllib.request.urlopen(url, timeout=60) as response, open(into, "wb") as out:
            total = int(response.headers.get("Content-Length") or 0)
            done = 0
            while chunk := response.read(CHUNK):
                out.write(chunk)
                digest.update(chunk)
                done += len(chunk)
                show(f"{done * 100 // total}%" if total else f"{done // 1000000} MB")
    except urllib.error.HTTPError as e:
        raise FetchError(f"{name}: the registry answered {e.code} {e.reason} for {url}") from e
    except (urllib.error.URLError, OSError) as e:
        reason = getattr(e, "reason", e)
        raise FetchError(f"{name}: cannot download {url}: {reason}. The set-up needs network access to "
                         f"the npm registry ({REGISTRY})") from e
    if digest.digest() != expected:
        raise FetchError(f"{name}: the download from {url} does not match the sha512 hash in "
                         f"package-lock.json (got {base64.b64encode(digest.digest()).decode()}); "
                         "nothing was installed")
    return done


def unpack(archive, name, target):
    """Unpacks an npm tarball into target, dropping its top folder
    ("package/"), as npm does. Links and special files are skipped, as npm
    skips them; a path leaving the folder fails the fetch."""
    os.makedirs(target, exist_ok=True)
    with tarfile.open(archive, "r:gz") as tar:
        for member in tar:
            parts = member.name.replace("\\", "/").split("/")[1:]
            parts = [p for p in parts if p not in ("", ".")]
            if not parts:
                continue
            if ".." in parts or member.name.startswith("/"):
                raise FetchError(f"{name}: the tarball holds a path outside its folder: {member.name}")
            path = os.path.join(target, *parts)
            if member.isdir():
                os.makedirs(path, exist_ok=True)
            elif member.isfile():
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with tar.extractfile(member) as source, open(path, "wb") as out:
                    shutil.copyfileobj(source, out, CHUNK)
                os.chmod(path, 0o755 if member.mode & 0o100 else 0o644)


def fetch(npm_dir):
    with open(os.path.join(npm_dir, "package-lock.json"), encoding="utf-8") as f:
        lock = json.load(f)
    packages = lock.get("packages")
    if lock.get("lockfileVersion", 0) < 2 or packages is None:
        raise FetchError("package-lock.json has no \"packages\" list (lockfileVersion 2 or later)")
    chosen = {path: entry for path, entry in packages.items()
              if path.startswith("node_modules/") and not entry.get("link")
              and (not entry.get("optional") or for_this_system(entry))}

    print(f"setup: npm packages: fetching the {len(chosen)} pinned in package-lock.json ... ", end="", flush=True)
    progress = Progress()
    final = os.path.join(npm_dir, "node_modules")
    staging = tempfile.mkdtemp(prefix="node_modules.", dir=npm_dir)
    try:
        downloaded = 0
        for number, (path, entry) in enumerate(chosen.items(), 1):
            name = path.rsplit("node_modules/", 1)[1]
            archive = os.path.join(staging, ".download.tgz")
            downloaded += download(tarball_url(path, entry), name, sha512_of(entry.get("integrity", ""), name),
                                   archive, lambda done: progress.show(f"{number}/{len(chosen)} {done}"))
            unpack(archive, name, os.path.join(staging, path[len("node_modules/"):]))
            os.remove(archive)
        # npm's record of what it put in node_modules, for npm's own tools.
        hidden = {k: lock[k] for k in ("name", "version", "lockfileVersion", "requires") if k in lock}
        hidden["packages"] = chosen
        with open(os.path.join(staging, ".package-lock.json"), "w", encoding="utf-8") as f:
            json.dump(hidden, f, indent=2)
            f.write("\n")
        os.chmod(staging, 0o755)
        old = final + ".old"
        shutil.rmtree(old, ignore_errors=True)
        if os.path.exists(final):
            os.rename(final, old)
        os.rename(staging, final)
        shutil.rmtree(old, ignore_errors=True)
    except BaseException:
        progress.clear()
        print()
        shutil.rmtree(staging, ignore_errors=True)
        raise
    progress.clear()
    return downloaded


def main():
    if len(sys.argv) != 2:
        print("usage: fetch_npm_packages.py NPM_DIR", file=sys.stderr)
        return 2
    try:
        downloaded = fetch(sys.argv[1])
    except FetchError as e:
        print(f"setup: npm packages: {e}", file=sys.stderr)
        return 1
    print(f"{downloaded // 1000000} MB, ", end="", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
