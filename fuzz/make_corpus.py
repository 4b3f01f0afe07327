#!/usr/bin/env python3
"""Builds the starting corpora of the fuzz targets from the bundled library.

Usage: fuzz/make_corpus.py OUTPUT_FOLDER
Writes OUTPUT_FOLDER/<target>/<name> files; parts of an input are joined with
NUL bytes, as the targets cut them.
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LIB = ROOT / "library"
SMALL_BOOKS = ["31_oba.htm", "57_phm.htm", "63_2jn.htm", "64_3jn.htm", "65_jud.htm"]


def write(out, target, name, *parts):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    data = b"\0".join(p if isinstance(p, bytes) else p.encode("latin-1") for p in parts)
    (folder / name).write_bytes(data)


def modules():
    return [LIB / "kjv", LIB / "web", LIB / "Commentaries" / "mhcc"]


def descriptor_seeds(out):
    for m in modules():
        write(out, "descriptor", m.name + ".ini", (m / "lectorix.ini").read_bytes())


def book_seeds(out):
    for m in modules():
        for book in SMALL_BOOKS:
            path = m / book
            if not path.exists():
                continue
            # The head of a book keeps the inputs small and the runs fast.
            text = b"\r\n".join(path.read_bytes().split(b"\r\n")[:40])
            write(out, "chapter", f"{m.name}-{book}", text, b"", b"1 1 1 0")
            write(out, "chapter", f"{m.name}-{book}-zero", text, b"ChapterZero = Y", b"1 2 16 17")
            for i, (flags, query) in enumerate([(0x0A, "God"), (0x08, "the Lord"), (0x1A, "the Lord"),
                                                (0x03, "ove"), (0x2A, "4"), (0x3A, "grace 5485 of"),
                                                (0x0C, "p"), (0x48, "and")]):
                write(out, "search", f"{m.name}-{book}-{i}", bytes([flags]) + query.encode(), text)
            lines = text.split(b"\r\n")
            for start in range(0, min(len(lines), 12), 4):
                chunk = b"\r\n".join(lines[start:start + 4])
                write(out, "strings", f"{m.name}-{book}-{start}", chunk, b"<i>", b"1 3 5")


def reference_seeds(out):
    names = []
    for line in (LIB / "kjv" / "lectorix.ini").read_bytes().split(b"\r\n"):
        if line.startswith(b"ShortName = "):
            names.append(line.split(b"= ", 1)[1].split(b" ")[0])
    samples = [b"%s 3:16" % names[42], b"%s 8:28; 1 Cor 13" % names[44], b"Ps 119:1-8",
               b"Gen 1", b"Jn 3.16-18, 20; 4", b"1:1", b"Rev 22:21; Jude 3", b"2 Kings 5:1-3"]
    for i, name in enumerate(names[:66:5]):
        samples.append(name + b" %d:%d-%d" % (i + 1, i + 2, i + 5))
    for i, text in enumerate(samples):
        write(out, "reference", f"ref{i}", text)


def dict_seeds(out):
    for idx in [LIB / "Dictionaries" / "naves.idx", LIB / "Strongs" / "hebrew.idx",
                LIB / "Strongs" / "greek.idx"]:
        lines = idx.read_bytes().split(b"\r\n")
        entries = 20
        head = lines[:1 + 2 * entries]
        end = int(lines[1 + 2 * entries + 1]) if len(lines) > 2 + 2 * entries else None
        articles = idx.with_suffix(".htm").read_bytes()[:end]
        words = b"\r\n".join(head[1:8:2] + [head[3].lower(), b"missing"])
        write(out, "dict", idx.stem, b"\r\n".join(head), articles, words)


def key_value_seeds(out):
    write(out, "key_value", "english.lng", (LIB / "english.lng").read_bytes())
    write(out, "key_value", "spanish.lng", (LIB / "spanish.lng").read_bytes())
    for m in modules():
        write(out, "key_value", m.name + ".ini", (m / "lectorix.ini").read_bytes())


def head(path, lines):
    return b"\r\n".join(path.read_bytes().split(b"\r\n")[:lines])


def dict_part(idx, entries):
    """The first `entries` entries of a dictionary: its index and articles."""
    lines = idx.read_bytes().split(b"\r\n")
    end = int(lines[1 + 2 * entries + 1]) if len(lines) > 2 + 2 * entries else None
    return b"\r\n".join(lines[:1 + 2 * entries]), idx.with_suffix(".htm").read_bytes()[:end]


def reference_work_seeds(out):
    tsk = LIB / "TSK"
    books = [b for b in SMALL_BOOKS if all((m / b).exists() for m in modules())]
    for i, (name, numbers) in enumerate([("01_gen.ini", "1 1 1"), ("43_jhn.ini", "43 3 16"),
                                         ("19_psa.ini", "19 119 1"), ("66_rev.ini", "66 22 21")]):
        path = next(tsk.glob(name[:3] + "*"), None)
        if path is None:
            continue
        book = head(LIB / "kjv" / books[i % len(books)], 30)
        write(out, "xref", name, head(path, 30), book, b"StrongNumbers = Y", numbers)
    for i, book in enumerate(books[:3]):
        reading = head(LIB / "kjv" / book, 30)
        comment = head(LIB / "Commentaries" / "mhcc" / book, 30)
        write(out, "pages", f"mhcc-{book}", reading, comment, b"StrongNumbers = Y", b"Bible = N",
              f"1 1 {i + 2} {i + 1} 1", b"Other\r\nReading\r\n")
        write(out, "pages", f"web-{book}", reading, head(LIB / "web" / book, 30), b"", b"",
              f"1 1 {i + 1} 3 2", b"Other\r\n")
    naves = dict_part(LIB / "Dictionaries" / "naves.idx", 15)
    hebrew = dict_part(LIB / "Strongs" / "hebrew.idx", 10)
    alphabet = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    for i, (options, text) in enumerate([(0x0A, b"the"), (0x19, b"son of God"), (0x03, b"ab"),
                                         (0x6A, b"father, lord"), (0x28, b"href")]):
        write(out, "dict_search", f"naves-hebrew-{i}", bytes([options]) + naves[0], naves[1],
              hebrew[0], hebrew[1], text, alphabet, b"Aaron\r\nab\r\nABADDON\r\n")


def user_file_seeds(out):
    for name in ["typical", "damaged"]:
        path = ROOT / "fuzz" / "seeds" / "settings" / name
        write(out, "settings", name, path.read_bytes())
    write(out, "toolbar", "english-lng", (LIB / "english.lng").read_bytes()[:4000], b"Main")
    names = [m.name.encode() for m in sorted(LIB.iterdir()) if m.is_dir()]
    for i, name in enumerate(names):
        write(out, "utf8_case", f"name{i}", name, name.upper())
    write(out, "utf8_case", "cyrillic", "Синодальный".encode(), "СИНОДАЛЬНЫЙ".encode())


def sword_conf_seeds(out):
    """The configurations of the SWORD modules installed, and the saved seeds."""
    for conf in sorted(pathlib.Path("/usr/share/sword/mods.d").glob("*.conf")):
        write(out, "sword_conf", conf.stem, conf.read_bytes())
    for seed in sorted((ROOT / "fuzz" / "seeds" / "sword_conf").iterdir()):
        write(out, "sword_conf", "seed-" + seed.name, seed.read_bytes())


def html_nesting_seeds(out):
    """Heads of the library's pages behind a byte of limits, and the saved seeds."""
    for i, page in enumerate(sorted(LIB.rglob("*.htm"))[::25]):
        write(out, "html_nesting", f"{page.parent.name}-{page.name}",
              bytes([i * 37 % 256]) + page.read_bytes()[:4096])
    for seed in sorted((ROOT / "fuzz" / "seeds" / "html_nesting").iterdir()):
        write(out, "html_nesting", "seed-" + seed.name, seed.read_bytes())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    descriptor_seeds(out)
    book_seeds(out)
    reference_seeds(out)
    dict_seeds(out)
    key_value_seeds(out)
    reference_work_seeds(out)
    user_file_seeds(out)
    sword_conf_seeds(out)
    html_nesting_seeds(out)


if __name__ == "__main__":
    main()
