#!/usr/bin/env python3
# The sense measurement of scripts/coverage --ud: clicks on every word of an
# annotated CoNLL-U text, looked up as the popup shows them, and the popup
# text read back to see whether it shows the meaning the sentence uses.
#
# For each program folder and dictionary it runs yomitor-cli three ways on
# the same clicks:
#   designed  `lookup --batch` on the clicked words: LookUpWord's result, no
#             context (the baseline);
#   context   `lookup --context --batch` on "SENTENCE<TAB>OFFSET" lines: what
#             the popup shows, our own tagger on the sentence;
#   gold      the same with `--gold-tags FILE`: the annotation's own tokens
#             and tags instead of the tagger's (the oracle: what the ordering
#             reaches with a perfect tagger);
#   untagged  (asked for with --modes) the same with no tags at all: the
#             order without a sentence, WordNet's tag counts alone.
#
# How the popup text is read (one result text, entry blocks "headword CR LF
# text CR LF CR LF"):
#   - the first entry is the first block; its headword is its first line;
#     a form row ("took → take（過去形）" or "took → take (past tense)" as the
#     entry's first line) stands for its base;
#   - the first sense is the first line of the first entry that is not a
#     label: a FreeDict heading "[v] /pron/" or "[v]", "EDICT:", the form
#     row's line and the English-English mark "（英英辞典）" are labels; a
#     heading with text after it ("[adv, prep] 上へ") is itself a sense;
#   - its part of speech is that of the block it sits in: the last heading
#     above it ("[n]", "[v]", "[adj]", "[adv]", several for "[adv, prep]"),
#     or WordNet's "n 1:", "v 1:", "adj 1:", "adv 1:" that opens a block whose
#     later senses are "2:", "3:"...; a sense under no heading (an EDICT line
#     of a row without FreeDict text) has no part of speech and counts wrong.
# A token counts as an open-class token when its gold UPOS is NOUN, VERB,
# ADJ or ADV; the click is on its first letter (tokens without a letter are
# not clicked). The word clicked is the run of letters a to z around it, as
# the window takes it.
#
# usage: coverage-ud.py FILE.conllu [--folder F]... [--modes designed,context,gold]
#        [--details PREFIX] [--limit SENTENCES]
import argparse
import collections
import os
import re
import subprocess
import sys

OPEN = ("NOUN", "VERB", "ADJ", "ADV")
SENTINEL_WORD = "qx"  # a two-letter word no dictionary holds: its NoData ends a result
NOTE_PREFIX = "yomitor-cli lookup: "

POS_NAMES = {
    "n": {"NOUN"}, "v": {"VERB"}, "adj": {"ADJ"}, "s": {"ADJ"}, "adv": {"ADV"},
    "pn": {"PROPN"}, "prep": {"ADP"}, "conj": {"CCONJ", "SCONJ"}, "pron": {"PRON"},
    "det": {"DET"}, "art": {"DET"}, "num": {"NUM"}, "interj": {"INTJ"}, "aux": {"AUX"},
    "part": {"PART"},
}


def read_conllu(path, limit):
    """Sentences as (text, tokens); a token is a dict with the surface span
    (byte offsets in the UTF-8 text) and the annotation of its word(s)."""
    sentences = []
    text = None
    rows = []

    def flush():
        nonlocal text, rows
        if text is not None and rows:
            sentences.append(align(text, rows))
        text, rows = None, []

    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line:
            flush()
            if limit and len(sentences) >= limit:
                break
            continue
        if line.startswith("# text = "):
            text = line[len("# text = "):]
            continue
        if line.startswith("#"):
            continue
        rows.append(line.split("\t"))
    flush()
    return sentences


def align(text, rows):
    """Words with their byte spans in the text. A multi-word token ("don't")
    gives its span to each of its words."""
    words = {}
    ranges = []
    for r in rows:
        if "-" in r[0]:
            a, b = r[0].split("-")
            ranges.append((int(a), int(b), r[1]))
        elif "." not in r[0]:
            words[int(r[0])] = {
                "id": int(r[0]), "form": r[1], "lemma": r[2], "upos": r[3], "xpos": r[4],
                "head": int(r[6]) if r[6].isdigit() else 0, "deprel": r[7],
            }
    surface = []  # (first id, last id, form)
    i = 1
    n = max(words) if words else 0
    range_at = {a: (a, b, f) for a, b, f in ranges}
    while i <= n:
        if i in range_at:
            a, b, f = range_at[i]
            surface.append((a, b, f))
            i = b + 1
        else:
            surface.append((i, i, words[i]["form"]))
            i += 1
    encoded = text.encode("utf-8")
    position = 0
    for a, b, form in surface:
        needle = form.encode("utf-8")
        found = encoded.find(needle, position)
        if found < 0:
            begin = end = -1
        else:
            begin, end = found, found + len(needle)
            position = end
        # The words of a multi-word token ("there's": "there" "'s") each at
        # their own bytes inside it where their forms are found there.
        inner = begin
        for k in range(a, b + 1):
            words[k]["begin"], words[k]["end"] = begin, end
            words[k]["surface"] = (a, b)
            if a == b or begin < 0:
                continue
            piece = words[k]["form"].encode("utf-8")
            at = encoded.find(piece, inner, end)
            if at >= 0:
                words[k]["begin"], words[k]["end"] = at, at + len(piece)
                inner = at + len(piece)
    return text, [words[k] for k in sorted(words)]


def click_offset(encoded, token):
    """The byte of the token's first ASCII letter, or None."""
    if token["begin"] < 0:
        return None
    for k in range(token["begin"], token["end"]):
        c = encoded[k]
        if 65 <= c <= 90 or 97 <= c <= 122:
            return k
    return None


def word_at(encoded, offset):
    is_letter = lambda c: 65 <= c <= 90 or 97 <= c <= 122
    a = offset
    while a > 0 and is_letter(encoded[a - 1]):
        a -= 1
    b = offset
    while b < len(encoded) and is_letter(encoded[b]):
        b += 1
    return encoded[a:b].decode("ascii").lower()


def run_batch(cli, folder, flags, lines, sentinel):
    """Runs one --batch over the lines with a sentinel line after each, and
    returns each line's (result text, notes)."""
    feed = "".join(line + "\n" + sentinel + "\n" for line in lines).encode("utf-8")
    proc = subprocess.run([cli, "lookup", "--dir", folder] + flags + ["--batch"], input=feed,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    stream = proc.stdout.decode("utf-8", errors="replace").split("\n")
    outputs = []
    k = 0
    while len(outputs) < len(lines):
        if k >= len(stream):
            raise SystemExit(f"coverage-ud: the output of {' '.join(flags)} ended early "
                             f"({len(outputs)} of {len(lines)} results)")
        if stream[k] == "NoData":  # the line's own NoData, then the sentinel's
            k += 1
            while k < len(stream) and stream[k].startswith(NOTE_PREFIX):
                k += 1
            if k < len(stream) and stream[k] == "NoData":
                k += 1
            outputs.append(("", []))
            continue
        text_lines, notes = [], []
        while k < len(stream) and stream[k] != "NoData":
            (notes if stream[k].startswith(NOTE_PREFIX) else text_lines).append(stream[k])
            k += 1
        k += 1  # the sentinel
        outputs.append(("\n".join(text_lines), notes))
    return outputs


FORM_LINE = re.compile(r"^([A-Za-z]+) \u2192 ([A-Za-z]+)(?:\uff08.*\uff09| \(.*\))$")
HEADING = re.compile(r"^\[([a-zA-Z, ]+)\]\s*(.*)$")
WORDNET_OPEN = re.compile(r"^(n|v|adj|adv|s) \d+: ")
NAMED = re.compile(r"^([a-z]+(?:, [a-z]+)*): ")
WORDNET_MORE = re.compile(r"^\d+: ")
LABELS = ("EDICT:", "\uff08\u82f1\u82f1\u8f9e\u5178\uff09")


def parse_result(text):
    """The first entry's headword, the base its form row names (or None), the
    first sense's part-of-speech set (empty when none), and every part of
    speech the result holds."""
    if not text:
        return None
    blocks = [b for b in text.replace("\r", "").split("\n\n") if b.strip()]
    everywhere = set()
    first = None
    for index, block in enumerate(blocks):
        lines = block.split("\n")
        headword = lines[0]
        body = lines[1:]
        base = None
        if body:
            m = FORM_LINE.match(body[0])
            if m and m.group(1).lower() == headword.lower():
                base = m.group(2)
                body = body[1:]
        pos = set()
        sense_pos = None
        for line in body:
            if not line.strip() or line in LABELS:
                if line == "EDICT:":
                    pos = set()
                continue
            m = HEADING.match(line)
            if m:
                pos = set()
                for name in m.group(1).split(","):
                    pos |= POS_NAMES.get(name.strip(), set())
                everywhere |= pos
                rest = m.group(2).strip()
                if rest and not rest.startswith("/"):
                    if sense_pos is None:
                        sense_pos = set(pos)
                continue
            m = WORDNET_OPEN.match(line)
            named = NAMED.match(line)
            if m:
                pos = set(POS_NAMES[m.group(1)])
                everywhere |= pos
            elif named and all(n in POS_NAMES for n in named.group(1).split(", ")):
                # The English-English function word's line: "adv: in what way".
                pos = set()
                for n in named.group(1).split(", "):
                    pos |= POS_NAMES[n]
                everywhere |= pos
            if sense_pos is None:
                sense_pos = set(pos)
        if index == 0:
            first = (headword, base, sense_pos or set())
    return first + (everywhere,)


def clicks_of(sentences):
    """Every clicked token: (sentence index, token, byte offset)."""
    out = []
    for s, (text, tokens) in enumerate(sentences):
        encoded = text.encode("utf-8")
        for t in tokens:
            offset = click_offset(encoded, t)
            if offset is not None:
                out.append((s, t, offset))
    return out


def phrase_pairs(tokens):
    """(verb, particle) of each compound:prt."""
    by_id = {t["id"]: t for t in tokens}
    return [(by_id[t["head"]], t) for t in tokens if t["deprel"] == "compound:prt" and t["head"] in by_id]


def pct(n, d):
    return f"{100.0 * n / d:5.1f} %" if d else "    - "


def headwords_of(folder, dictionary):
    """The lower-case headwords of the folder's dictionary file (an SQLite
    file), to tell which lemmas a first entry can show at all."""
    import sqlite3
    name = "qmtDICEE" if dictionary == "English-English" else "qmtDICEJ"
    try:
        db = sqlite3.connect(f"file:{folder}/{name}?mode=ro", uri=True)
        return {row[0].lower() for row in db.execute("SELECT DISTINCT fld1 FROM tbl00") if row[0]}
    except sqlite3.Error:
        return set()


def measure(name, sentences, clicks, outputs, details, headwords=frozenset()):
    parsed = [parse_result(text) for text, _ in outputs]
    by_key = {(s, t["id"]): p for (s, t, _), p in zip(clicks, parsed)}
    totals = collections.Counter()
    wrong = collections.Counter()
    lines = []
    for (s, t, _), p in zip(clicks, parsed):
        upos = t["upos"]
        if upos not in OPEN:
            continue
        totals["open"] += 1
        totals[upos] += 1
        if p is None:
            wrong[("nodata", t["form"].lower(), upos)] += 1
            continue
        headword, base, sense_pos, everywhere = p
        if upos in sense_pos:
            totals["pos:" + upos] += 1
            totals["pos"] += 1
        else:
            wrong[("pos", t["form"].lower(), upos, headword, "/".join(sorted(sense_pos)) or "-")] += 1
        if upos in everywhere:
            totals["somewhere"] += 1
        lemma = t["lemma"].lower()
        if re.fullmatch(r"[a-z]+", lemma) and lemma in headwords:
            totals["lemma-reachable"] += 1
        if headword.lower() == lemma or (base or "").lower() == lemma:
            totals["lemma"] += 1
            totals["lemma-or-phrase"] += 1
        elif t["deprel"] != "compound:prt" and any(
                tt["deprel"] == "compound:prt" and tt["head"] == t["id"] for tt in sentences[s][1]) and \
                headword.lower().startswith(lemma + " "):
            totals["lemma-or-phrase"] += 1  # a phrasal verb's verb: its phrase first
        else:
            wrong[("lemma", t["form"].lower(), lemma, headword)] += 1
    # Phrasal verbs, clicked on the verb and on the particle.
    in_phrase = set()
    for s, (text, tokens) in enumerate(sentences):
        for verb, particle in phrase_pairs(tokens):
            in_phrase.add((s, verb["id"]))
            in_phrase.add((s, particle["id"]))
            phrase = verb["lemma"].lower() + " " + particle["lemma"].lower()
            for role, token in (("verb", verb), ("particle", particle)):
                p = by_key.get((s, token["id"]))
                if p is None and (s, token["id"]) not in by_key:
                    continue
                totals["prt:" + role] += 1
                if p is not None and p[0].lower().startswith(verb["lemma"].lower() + " ") and \
                        (" " + particle["lemma"].lower()) in (" " + p[0].lower() + " "):
                    totals["prt-first:" + role] += 1
                else:
                    wrong[("phrase", role, phrase, p[0] if p else "NoData")] += 1
    # Phrases shown where the annotation has none: a first headword of
    # several words that holds the clicked word or its lemma as one of them
    # (a near word such as "Phillips curve" for "phillip" is no phrase).
    for (s, t, _), p in zip(clicks, parsed):
        totals["clicks"] += 1
        if p is None or " " not in p[0] or (s, t["id"]) in in_phrase:
            continue
        parts = p[0].lower().split(" ")
        if t["form"].lower() in parts or t["lemma"].lower() in parts:
            totals["false-phrase"] += 1
            wrong[("false-phrase", t["form"].lower(), t["upos"], p[0])] += 1
    open_total = totals["open"]
    lines.append(f"  {name:<9} first sense of the gold part of speech {pct(totals['pos'], open_total)}"
                 f" of {open_total} open-class tokens (" +
                 ", ".join(f"{u} {pct(totals['pos:' + u], totals[u]).strip()} of {totals[u]}" for u in OPEN) + ");"
                 f" somewhere in the result {pct(totals['somewhere'], open_total).strip()}")
    lines.append(f"  {'':<9} first entry the gold lemma's {pct(totals['lemma'], open_total)}"
                 f" ({pct(totals['lemma-or-phrase'], open_total).strip()} with a phrasal verb's phrase counted for its verb;"
                 f" the lemma a headword of letters for {pct(totals['lemma-reachable'], open_total).strip()});"
                 f" phrasal verbs with the phrase first: clicked on the verb "
                 f"{totals['prt-first:verb']} of {totals['prt:verb']} ({pct(totals['prt-first:verb'], totals['prt:verb']).strip()}),"
                 f" on the particle {totals['prt-first:particle']} of {totals['prt:particle']}"
                 f" ({pct(totals['prt-first:particle'], totals['prt:particle']).strip()});"
                 f" a phrase first where the annotation has none {totals['false-phrase']} of {totals['clicks']} clicks"
                 f" ({100.0 * totals['false-phrase'] / max(1, totals['clicks']):.2f} %)")
    if details:
        with open(details, "w", encoding="utf-8") as out:
            for key, count in wrong.most_common():
                out.write(f"{count}\t" + "\t".join(key) + "\n")
    return lines


GUESS_NOTE = "\u8fd1\u3044\u8a9e\u3092\u8868\u793a\u3057\u3066\u3044\u307e\u3059"  # 近い語を表示しています


def amber(files, folders, limit):
    """The share of clicks on the words of plain texts whose popup marks its
    first entry as a near word (the amber word field), LookUpWord's result
    against what the popup shows (English-Japanese)."""
    lines = []
    for path in files:
        for raw in open(path, encoding="utf-8", errors="replace"):
            line = raw.rstrip("\n").replace("\t", " ")
            if line.strip() and len(line) < 2000:
                lines.append(line)
    clicks = []
    for line in lines:
        encoded = line.encode("utf-8")
        for m in re.finditer(rb"[A-Za-z]{2,}", encoded):
            clicks.append((line, m.start()))
            if limit and len(clicks) >= limit:
                break
        if limit and len(clicks) >= limit:
            break
    print(f"{len(files)} texts, {len(clicks)} clicks on words of two letters or more")
    for folder in folders:
        cli = os.path.join(folder, "yomitor-cli")
        words = [word_at(l.encode("utf-8"), o) for l, o in clicks]
        designed = run_batch(cli, folder, [], words, SENTINEL_WORD)
        context = run_batch(cli, folder, ["--context"], [f"{l}\t{o}" for l, o in clicks],
                            SENTINEL_WORD + "\t0")
        for name, outputs in (("designed", designed), ("context", context)):
            guesses = sum(1 for _, notes in outputs if any(GUESS_NOTE in n for n in notes))
            nodata = sum(1 for text, _ in outputs if not text)
            print(f"{folder}: English-Japanese {name:<9} near word only (amber) {guesses} of "
                  f"{len(clicks)} clicks ({100.0 * guesses / max(1, len(clicks)):.2f} %); "
                  f"NoData {100.0 * nodata / max(1, len(clicks)):.2f} %")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("conllu", nargs="?")
    parser.add_argument("--amber", nargs="+", help="plain texts: the near-word share of their clicks")
    parser.add_argument("--folder", action="append", default=[])
    parser.add_argument("--modes", default="designed,context,gold")
    parser.add_argument("--details")
    parser.add_argument("--limit", type=int, default=0)
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folders = args.folder or [os.path.join(os.environ.get("YOMITOR_BUILD_DIR", os.path.join(root, "build")), "voice-edition")]
    if args.amber:
        amber(args.amber, folders, args.limit)
        return
    sentences = read_conllu(args.conllu, args.limit)
    clicks = clicks_of(sentences)
    print(f"{args.conllu}: {len(sentences)} sentences, {len(clicks)} clicks, "
          f"{sum(1 for _, t, _ in clicks if t['upos'] in OPEN)} on open-class tokens")
    for folder in folders:
        cli = os.path.join(folder, "yomitor-cli")
        for dictionary, dflags in (("English-Japanese", []), ("English-English", ["--english-english"])):
            print(f"{folder}: {dictionary}")
            headwords = headwords_of(folder, dictionary)
            for mode in args.modes.split(","):
                if mode == "designed":
                    lines = [word_at(sentences[s][0].encode("utf-8"), o) for s, _, o in clicks]
                    outputs = run_batch(cli, folder, dflags, lines, SENTINEL_WORD)
                else:
                    flags = dflags + ["--context"]
                    if mode == "gold":
                        flags += ["--gold-tags", args.conllu]
                    if mode == "untagged":
                        import tempfile
                        empty = tempfile.NamedTemporaryFile("w", suffix=".conllu", delete=False)
                        empty.write("# no sentence\n")
                        empty.close()
                        flags += ["--gold-tags", empty.name]
                    lines = [f"{sentences[s][0]}\t{o}" for s, _, o in clicks]
                    outputs = run_batch(cli, folder, flags, lines, SENTINEL_WORD + "\t0")
                details = None
                if args.details:
                    details = f"{args.details}.{os.path.basename(folder.rstrip('/'))}.{dictionary}.{mode}"
                for line in measure(mode, sentences, clicks, outputs, details, headwords):
                    print(line)


if __name__ == "__main__":
    main()
