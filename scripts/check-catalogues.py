#!/usr/bin/env python3
"""Checks every language's catalogue against po/checkers.pot: each message of the .pot is
there, translated (no empty or fuzzy entry, no message of its own that the .pot lacks),
keeps the placeholders of its English text (%s, %d, in number and order), has the plural
forms its Plural-Forms header declares, and msgfmt --check accepts it.

Usage: check-catalogues.py PO_DIR [MSGFMT]"""
import re
import subprocess
import sys


def unquote(text):
    return bytes(text, "utf-8").decode("unicode_escape").encode("latin1").decode("utf-8")


def entries(path):
    """The entries of a .po file: dicts of msgctxt, msgid, msgid_plural, msgstr (by index), flags."""
    found, current, field = [], None, None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n") + [""]
    for line in lines:
        if not line.strip():
            if current is not None:
                found.append(current)
            current = None
            continue
        if current is None:
            current = {"msgctxt": None, "msgid": None, "msgid_plural": None, "msgstr": {},
                       "flags": set(), "obsolete": False}
        if line.startswith("#~"):
            current["obsolete"] = True
            continue
        if line.startswith("#,"):
            current["flags"].update(flag.strip() for flag in line[2:].split(","))
            continue
        if line.startswith("#"):
            continue
        m = re.match(r'(msgctxt|msgid_plural|msgid|msgstr(?:\[(\d+)\])?) "(.*)"$', line)
        if m:
            if m.group(1).startswith("msgstr"):
                field = ("msgstr", int(m.group(2) or 0))
                current["msgstr"][field[1]] = unquote(m.group(3))
            else:
                field = m.group(1)
                current[field] = unquote(m.group(3))
            continue
        m = re.match(r'"(.*)"$', line)
        if not m:
            raise SystemExit(f"{path}: cannot read the line {line!r}")
        if isinstance(field, tuple):
            current["msgstr"][field[1]] += unquote(m.group(1))
        else:
            current[field] += unquote(m.group(1))
    return found


def placeholders(text):
    return re.findall(r"%[sd]", text)


def main():
    po_dir = sys.argv[1]
    msgfmt = sys.argv[2] if len(sys.argv) > 2 else "msgfmt"
    with open(f"{po_dir}/LINGUAS", encoding="utf-8") as f:
        languages = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    template = {(e["msgctxt"], e["msgid"]): e for e in entries(f"{po_dir}/checkers.pot")
                if e["msgid"]}
    faults = []
    for language in languages:
        path = f"{po_dir}/{language}.po"
        catalogue = entries(path)
        header = next((e for e in catalogue if e["msgid"] == ""), None)
        plurals = re.search(r"nplurals=(\d+);", header["msgstr"].get(0, "")) if header else None
        if plurals is None:
            faults.append(f"{language}: no Plural-Forms header")
            continue
        forms = int(plurals.group(1))
        kept = {(e["msgctxt"], e["msgid"]): e for e in catalogue if e["msgid"] and not e["obsolete"]}
        for key, english in template.items():
            name = f"{language}: {key[1]!r}"
            entry = kept.get(key)
            if entry is None:
                faults.append(f"{name} is missing")
                continue
            if "fuzzy" in entry["flags"]:
                faults.append(f"{name} is fuzzy")
            wanted = range(forms) if english["msgid_plural"] is not None else range(1)
            for i in wanted:
                text = entry["msgstr"].get(i, "")
                if not text.strip():
                    faults.append(f"{name} has no translation (form {i})")
                elif placeholders(text) != placeholders(english["msgid"]):
                    faults.append(f"{name} changes the placeholders: {text!r}")
        for key in kept:
            if key not in template:
                faults.append(f"{language}: {key[1]!r} is no message of checkers.pot")
        check = subprocess.run([msgfmt, "--check", "-o", "/dev/null", path],
                               capture_output=True, text=True)
        if check.returncode != 0:
            faults.append(f"{language}: msgfmt --check: {check.stderr.strip()}")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(languages)} catalogues, {len(template)} messages each: complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
