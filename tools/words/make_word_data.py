#!/usr/bin/env python3
"""Makes the spelling checker's shipped word data from the SCOWL word lists.

Writes into the data folder (default: ../../data beside this script):
  spell.txt     the word list: one group per line, CR LF, "XY rest rest \r\n"
  root.kba      the ending and prefix rules, the language rows, the messages
  comwords.txt  the common words, one per line, LF
  SCOWL-NOTICE.txt  the copyright notice of the lists the words come from

The lists are those of Debian's package "scowl" (/usr/share/dict/scowl):
English words of sizes 10 to 35, contractions split at the apostrophe, and
the American and British lists of the same sizes for the two whole-word
language groups. Proper names and words in capitals are left out. A word
whose stem (by a root.kba rule that holds for both languages) is in the
same group is left out too: the check finds it through that rule.

Only where this script runs is the package needed; the program and its tests
read the files it made. Run it with --check to test existing data.
"""

import argparse
import os
import re
import sys

SCOWL = "/usr/share/dict/scowl"
NOTICE = "/usr/share/doc/scowl/copyright"
SIZES = (10, 20, 35)
MAX_GROUPS = 251

# The ending rules that hold for both languages: a word ending in the suffix
# is also looked up with it replaced. The first finds the word itself.
SUFFIX_RULES = [
    ("", ""), ("s", ""), ("es", ""), ("ies", "y"), ("ed", ""), ("ed", "e"), ("ied", "y"),
    ("ing", ""), ("ing", "e"), ("er", ""), ("er", "e"), ("ers", ""), ("ers", "e"),
    ("est", ""), ("est", "e"), ("ly", ""), ("ily", "y"), ("ness", ""), ("iness", "y"),
    ("ment", ""), ("ments", ""), ("ful", ""), ("less", ""), ("able", ""), ("able", "e"),
    ("al", ""),
]
# Word beginnings: a word that starts with one is accepted when the rest is.
PREFIXES = ["un", "re", "dis", "non", "pre", "over", "under", "mis", "out", "sub",
            "super", "anti", "inter", "semi", "multi"]
# The two whole-word groups: keys that begin no English word.
LANGUAGES = [
    (0, "QZ", "american", ("ize", "ized", "izes", "izing", "ization")),
    (1, "QX", "british", ("ise", "ised", "ises", "ising", "isation")),
]
MESSAGES = [(1, "Same word twice"), (2, "End of text"), (3, "Not in the dictionary")]

COMMON_WORDS = """
a about above across after again against all almost along also although always am among an and
another any anybody anyone anything are around as at away back be because been before behind
being below beside besides between beyond both but by can cannot could did do does doing done
down during each either else enough even ever every everybody everyone everything few for from
further had has have having he her here hers herself him himself his how however i if in indeed
inside instead into is it its itself just least less like many may me might mine more most much
must my myself near neither never nevertheless no nobody none nor not nothing now of off often on
once one only onto or other others otherwise our ours ourselves out outside over own per perhaps
quite rather same several shall she should since so some somebody someone something sometimes
still such than that the their theirs them themselves then there therefore these they this those
though through throughout thus till to together too toward towards under unless until up upon us
very via was we well were what whatever when whenever where whereas wherever whether which while
who whoever whole whom whose why will with within without would yes yet you your yours yourself
yourselves
""".split()


def words_of(path):
    with open(path, encoding="utf-8", errors="strict") as f:
        for line in f:
            w = line.strip()
            if w:
                yield w


def clean(word):
    """The pieces of a word that enter the list, in Windows-1252 small
    letters: split at apostrophes; pieces with a capital, a digit or any
    other sign, and those that Windows-1252 lacks, are left out."""
    out = []
    for piece in word.split("'"):
        if len(piece) < 3 or not piece.isalpha() or not piece.islower():
            continue
        try:
            piece.encode("cp1252")
        except UnicodeEncodeError:
            continue
        if not re.match(r"[a-z][a-z]", piece):
            continue  # a group key is two letters a-z
        out.append(piece)
    return out


def read_lists(kind, sizes):
    found = set()
    for size in sizes:
        for name in (f"{kind}-words.{size}", f"{kind}-contractions.{size}"):
            path = os.path.join(SCOWL, name)
            if os.path.exists(path):
                for w in words_of(path):
                    found.update(clean(w))
    return found


def compress(words, rules, same_group):
    """The words left after dropping every word found from another kept one
    through a rule. Stems are shorter than their words, so the words are
    decided shortest first."""
    kept = set()
    for w in sorted(words, key=lambda w: (len(w), w)):
        dropped = False
        for suffix, repl in rules:
            if not suffix or not w.endswith(suffix):
                continue
            if same_group and len(w) - 2 < len(suffix):
                continue  # the suffix must lie after the key
            stem = w[: len(w) - len(suffix)] + repl
            if (len(stem) > 2 if same_group else stem) and stem in kept and stem != w:
                dropped = True
                break
        if not dropped:
            kept.add(w)
    return kept


def make(data):
    english = read_lists("english", SIZES)
    groups = {}
    for w in compress(english, SUFFIX_RULES, True):
        groups.setdefault(w[:2].upper(), []).append(w[2:])
    room = MAX_GROUPS - len(LANGUAGES)
    if len(groups) > room:
        # The least used beginnings are left out.
        by_size = sorted(groups, key=lambda k: (-len(groups[k]), k))
        for k in by_size[room:]:
            print(f"left out group {k}: {len(groups[k])} words", file=sys.stderr)
            del groups[k]
    lines = []
    for key in sorted(groups):
        lines.append(key + " " + "".join(e + " " for e in sorted(groups[key])))
    for lang, key, kind, endings in LANGUAGES:
        assert key not in groups
        rules = SUFFIX_RULES + [(e, r) for e in endings for r in ("", "y")]
        own = read_lists(kind, SIZES) - english
        lines.append(key + " " + "".join(w + " " for w in sorted(compress(own, rules, False))))
    with open(os.path.join(data, "spell.txt"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))

    rows = [f'e_("{s}","{r}")' for s, r in SUFFIX_RULES]
    rows += [f'b_("{p}")' for p in PREFIXES]
    rows += ['lang_para_({},"{}",{})'.format(lang, key.lower(), ",".join(f'"{e}"' for e in endings))
             for lang, key, _, endings in LANGUAGES]
    rows += [f'msg_({c},"{t}")' for c, t in MESSAGES]
    rows.append('prev_word_("")')
    with open(os.path.join(data, "root.kba"), "wb") as f:
        f.write("".join(r + "\r\n" for r in rows).encode("ascii"))

    with open(os.path.join(data, "comwords.txt"), "wb") as f:
        f.write("".join(w + "\n" for w in COMMON_WORDS).encode("ascii"))

    with open(NOTICE, encoding="utf-8") as src, open(os.path.join(data, "SCOWL-NOTICE.txt"), "w", encoding="utf-8") as dst:
        dst.write("The words of spell.txt come from SCOWL (Spell Checker Oriented Word Lists)\n"
                  "by Kevin Atkinson, as packaged by Debian; its notice follows.\n\n")
        dst.write(src.read())


def check(data):
    """The checks every shipped word list must pass; the test of the program
    makes the same. Returns a list of faults."""
    faults = []
    raw = open(os.path.join(data, "spell.txt"), "rb").read()
    if not raw.endswith(b"\r\n"):
        faults.append("spell.txt does not end with CR LF")
    lines = raw.split(b"\r\n")[:-1]
    if len(lines) > MAX_GROUPS:
        faults.append(f"{len(lines)} groups, at most {MAX_GROUPS}")
    at = 0
    keys = set()
    for line in lines:
        if not re.fullmatch(rb"[A-Z]{2}( [^ A-Z\r\n]+)* ", line):
            faults.append(f"malformed group at byte {at}: {line[:20]!r}")
        key = line[:2]
        if key in keys:
            faults.append(f"key {key!r} twice")
        keys.add(key)
        if raw.find(key) != at:
            faults.append(f"key {key!r} stands earlier than its group")
        at += len(line) + 2
    for _, key, _, _ in LANGUAGES:
        if key.encode() not in keys:
            faults.append(f"no language group {key}")
    common = open(os.path.join(data, "comwords.txt"), "rb").read()
    if not common.endswith(b"\n") or b"\r" in common:
        faults.append("comwords.txt lines must end with LF alone")
    n = len(common.split(b"\n")) - 1
    if not 150 <= n <= 300:
        faults.append(f"comwords.txt holds {n} words")
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", default=os.path.join(here, "..", "..", "data"))
    ap.add_argument("--check", action="store_true", help="only check the existing data")
    args = ap.parse_args()
    if not args.check:
        if not os.path.isdir(SCOWL):
            sys.exit(f"{SCOWL} is missing: install Debian's package scowl")
        make(args.data)
    faults = check(args.data)
    for f in faults:
        print(f, file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
