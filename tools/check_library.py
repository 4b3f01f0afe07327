#!/usr/bin/env python3
"""Independent check of the generated module library.

Usage:  python3 tools/check_library.py [library]

Reads the files itself (it does not use the C++ engine nor the importer) and
checks the Bible, commentary and dictionary modules and the cross-references
against facts known from the printed texts and against the file format.  Prints a short summary and
'N passed, N failed'; exits non-zero if any check failed.
"""

import collections
import os
import re
import sys

CRLF = b"\r\n"
MAX_ARTICLE = 65536


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = []

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed.append(what)
            print("FAIL: " + what)
        return ok


CODEPAGES = (874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258)


def read_lines(path, codepage):
    """(lines, crlf_ok): crlf_ok is False if any line end is not CR LF."""
    with open(path, "rb") as f:
        data = f.read()
    rest = data.replace(CRLF, b"")
    crlf_ok = b"\n" not in rest and b"\r" not in rest and data.endswith(CRLF)
    return data.decode(codepage).split("\r\n")[:-1], crlf_ok


def read_descriptor(path):
    values, books = {}, []
    lines, crlf_ok = read_lines(path, "cp1252")
    for line in lines:
        key, sep, value = line.partition(" = ")
        if not sep:
            key, value = line.rstrip(" ="), ""
        if key == "PathName":
            books.append({})
        if books and key in ("PathName", "FullName", "ShortName", "ChapterQty"):
            books[-1][key] = value
        else:
            values[key] = value
    return values, books, crlf_ok


def read_module(folder, report):
    """{'ini': {...}, 'books': [(full name, [chapter: [(verse, text)]])]}"""
    ini, books, crlf_ok = read_descriptor(os.path.join(folder, "lectorix.ini"))
    report.check(int(ini.get("BookQty", -1)) == len(books),
                 "%s: BookQty equals the number of books" % folder)
    report.check(ini.get("ChapterSign") == "<h4>" and ini.get("VerseSign") == "<p>",
                 "%s: ChapterSign <h4>, VerseSign <p>" % folder)
    problems = collections.defaultdict(list)
    if not crlf_ok:
        problems["CR LF line ends"].append("lectorix.ini")
    parsed = []
    for book in books:
        path = os.path.join(folder, book["PathName"])
        chapters = []
        parsed.append((book["FullName"], chapters))
        if not os.path.exists(path):
            problems["book file exists"].append(book["PathName"])
            continue
        lines, crlf_ok = read_lines(path, "cp1252")
        if not crlf_ok:
            problems["CR LF line ends"].append(book["PathName"])
        if not lines or lines[0] != "<h2>%s</h2>" % book["FullName"]:
            problems["first line is the book title"].append(book["PathName"])
        for line in lines[1:]:
            m = re.match(r"<h4>(\d+)</h4>$", line)
            if m:
                if int(m.group(1)) != len(chapters) + 1:
                    problems["chapters numbered 1, 2, .."].append(line)
                chapters.append([])
                continue
            m = re.match(r"<p>(\d+)(?: (.*))?$", line)
            if not m or not chapters:
                problems["only chapter and verse lines"].append(line[:30])
                continue
            verse = int(m.group(1))
            if chapters[-1] and verse <= chapters[-1][-1][0]:
                problems["verse numbers increase"].append(
                    "%s %d:%d" % (book["FullName"], len(chapters), verse))
            chapters[-1].append((verse, m.group(2) or ""))
        if len(chapters) != int(book["ChapterQty"]):
            problems["ChapterQty matches the file"].append(book["PathName"])
    for what in ("book file exists", "CR LF line ends", "first line is the book title",
                 "chapters numbered 1, 2, ..", "only chapter and verse lines",
                 "verse numbers increase", "ChapterQty matches the file"):
        report.check(not problems[what], "%s: %s %s" % (folder, what, problems[what][:3]))
    return {"ini": ini, "books": parsed}


def plain(text):
    """Verse text without markup, Strong's numbers and paragraph signs."""
    text = re.sub(r"<[^>]*>", "", text)
    text = re.sub(r"(?<![\w&#])\d+", "", text)
    text = text.replace("\u00b6", "")
    return re.sub(r"\s+", " ", text).strip()


def find(module, book_no, chapter, verse):
    for v, text in module["books"][book_no - 1][1][chapter - 1]:
        if v == verse:
            return text
    return None


def check_bible(report, folder, short, strongs, omitted=(), romans="Romans",
                john316="For God so loved the world", extra=()):
    """omitted: verses the translation leaves out (a bare verse number);
    extra: the full names of its books beyond the 66, in order."""
    mod = read_module(folder, report)
    books = mod["books"]
    chapters = sum(len(ch) for _, ch in books[:66])
    verses = sum(len(c) for _, ch in books for c in ch)
    report.check(len(books) == 66 + len(extra), "%s: %d books (%d)"
                 % (short, 66 + len(extra), len(books)))
    report.check([name for name, _ in books[66:]] == list(extra),
                 "%s: the books beyond the 66 are %s" % (short, list(extra) or "none"))
    report.check(mod["ini"].get("Apocrypha") == ("Y" if extra else "N"),
                 "%s: Apocrypha flag" % short)
    report.check(chapters == 1189, "%s: 1,189 chapters (%d)" % (short, chapters))
    report.check(mod["ini"].get("StrongNumbers") == ("Y" if strongs else "N"),
                 "%s: StrongNumbers flag" % short)
    names = [name for name, _ in books]
    report.check(names[44] == romans and len(books[44][1]) == 16,
                 "%s: book 45 is %s with 16 chapters" % (short, romans))
    # only <i> and <b>, entities well formed, digits only as Strong's numbers
    # (The books beyond the 66 follow a versification with verses of the Greek
    # text that a translation may leave out: their empty verses are not counted.)
    bad_markup, bad_digits, empty = [], [], []
    for number, (name, chs) in enumerate(books, 1):
        for c, chapter in enumerate(chs, 1):
            for v, text in chapter:
                where = "%s %d:%d" % (name, c, v)
                if not text and number <= 66:
                    empty.append(where)
                rest = re.sub(r"</?[ib]>", "", text)
                rest = re.sub(r"&(?:amp|lt|gt|#\d+);", "", rest)
                if re.search(r"[<>&]", rest):
                    bad_markup.append(where)
                digits = re.findall(r"\S*\d\S*", rest)
                loose = [d for d in digits
                         if not re.fullmatch(r"\d+[^\w]*", d)
                         or d.startswith("0")]
                if digits and (not strongs or loose):
                    bad_digits.append(where)
    report.check(not bad_markup, "%s: verse markup is only <i>/<b> and entities %s"
                 % (short, bad_markup[:5]))
    report.check(not bad_digits, "%s: digits only as Strong's numbers %s"
                 % (short, bad_digits[:5]))
    report.check(sorted(empty) == sorted(omitted),
                 "%s: verses without text are exactly %s (found %s)"
                 % (short, list(omitted) or "none", empty[:8]))
    john = plain(find(mod, 43, 3, 16) or "")
    report.check(john.startswith(john316),
                 "%s: John 3:16 begins %r (%r)" % (short, john316, john[:40]))
    return mod, verses, chapters


def check_commentary(report, folder, short, kjv, books_with_pieces=None):
    """Returns the number of pieces."""
    mod = read_module(folder, report)
    same = [len(ch) for _, ch in mod["books"]] == [len(ch) for _, ch in kjv["books"]]
    report.check(len(mod["books"]) == 66 and same,
                 "%s: 66 books with the KJV's chapter counts" % short)
    report.check(mod["ini"].get("HTMLFilter") == "<br><a></a>",
                 "%s: keeps line breaks and links (HTMLFilter)" % short)
    counts = [sum(len(c) for c in ch) for _, ch in mod["books"]]
    if books_with_pieces is not None:
        report.check([n for n, c in enumerate(counts, 1) if c] == books_with_pieces,
                     "%s: pieces only in books %s" % (short, books_with_pieces))
    links = [m for _, ch in mod["books"] for c in ch for _, text in c
             for m in re.findall(r'<a href="([^"]*)">', text)]
    unread = [t for t in links if not re.fullmatch(r"\S+ \d+(?::\d+(?:-\d+)?)?", t)]
    report.check(links and not unread, "%s: links are references 'Book C:V' (%d links) %s"
                 % (short, len(links), unread[:3]))
    return sum(counts)


def kjv_book_number(kjv_ini_books, name):
    """Book number of an English abbreviation, as the KJV's short names give it."""
    for number, book in enumerate(kjv_ini_books, 1):
        if name.lower() in book["ShortName"].lower().split():
            return number
    return None


def check_tsk(report, folder, kjv):
    """Every key a verse of the KJV, every reference opening one.  Returns
    (references, verses)."""
    _, kjv_ini_books, _ = read_descriptor(os.path.join(os.path.dirname(folder), "kjv",
                                                       "lectorix.ini"))
    counts = {(b, c): len(ch) for b, (_, chs) in enumerate(kjv["books"], 1)
              for c, ch in enumerate(chs, 1)}
    problems = collections.defaultdict(list)
    files = sorted(os.listdir(folder))
    report.check([int(f[:2]) for f in files] == sorted(set(int(f[:2]) for f in files)) and
                 all(re.fullmatch(r"\d\d_\w+\.ini", f) and 1 <= int(f[:2]) <= 66 for f in files),
                 "TSK: one file NN_name.ini per book, NN from 01 to 66")
    references = verses = 0
    for name in files:
        book = int(name[:2])
        lines, crlf_ok = read_lines(os.path.join(folder, name), "cp1251")
        if not crlf_ok:
            problems["CR LF line ends"].append(name)
        chapter = None
        for line in lines:
            m = re.fullmatch(r"\[(\d+)\]", line)
            if m:
                chapter = int(m.group(1))
                continue
            m = re.fullmatch(r"(\d+) = (.+)", line)
            if not m or chapter is None:
                problems["only sections and 'V = list' lines"].append(line[:30])
                continue
            verse = int(m.group(1))
            verses += 1
            if not 1 <= verse <= counts.get((book, chapter), 0):
                problems["keys are KJV verses"].append("%s %d:%d" % (name, chapter, verse))
            refs = m.group(2).split("; ")
            if len(set(refs)) != len(refs):
                problems["no repeats in a list"].append("%s %d:%d" % (name, chapter, verse))
            for ref in refs:
                references += 1
                r = re.fullmatch(r"(\S+) (\d+):(\d+)(?:-(\d+))?", ref)
                target = kjv_book_number(kjv_ini_books, r.group(1)) if r else None
                count = counts.get((target, int(r.group(2))), 0) if target else 0
                first = int(r.group(3)) if r else 0
                last = int(r.group(4) or first) if r else 0
                if not (1 <= first <= count and first <= last <= count):
                    problems["references open KJV verses"].append(ref)
    for what in ("CR LF line ends", "only sections and 'V = list' lines", "keys are KJV verses",
                 "no repeats in a list", "references open KJV verses"):
        report.check(not problems[what], "TSK: %s %s" % (what, problems[what][:5]))
    report.check(references > 10000 and verses > 3000,
                 "TSK: has references (%d for %d verses)" % (references, verses))
    return references, verses


def declared_codepage(head):
    """The code page an article file declares in front of its first article
    (a <meta> tag with "charset=windows-NNNN"), as the program reads it; None
    when it declares none."""
    m = re.search(rb"<meta[^>]*charset=[\"' ]*(?:windows-|x-cp|cp)?(\d+)", head, re.I)
    return int(m.group(1)) if m else None


def check_dictionary(report, base, name, must_have):
    """An English dictionary or lexicon: its index in Windows-1251, its
    articles in Windows-1251 or in the code page the article file declares."""
    idx, crlf_ok = read_lines(base + ".idx", "cp1251")
    report.check(crlf_ok, "%s.idx: CR LF line ends" % base)
    with open(base + ".htm", "rb") as f:
        htm = f.read()
    report.check(idx[:1] == [name], "%s.idx: display name %r" % (base, name))
    body = idx[1:]
    report.check(len(body) % 2 == 0 and body, "%s.idx: word/offset pairs" % base)
    words, offsets = body[0::2], body[1::2]
    ok_num = all(re.fullmatch(r"\d+", o) for o in offsets)
    report.check(ok_num, "%s.idx: offsets are decimal numbers" % base)
    if not ok_num:
        return words
    offs = [int(o) for o in offsets]
    codepage = declared_codepage(htm[:min(offs[0], 1024)])
    report.check(codepage is None or codepage in CODEPAGES,
                 "%s.htm: declares a code page of Windows (%s)" % (base, codepage))
    report.check((offs[0] == 0) == (codepage is None)
                 and all(a < b for a, b in zip(offs, offs[1:])),
                 "%s.idx: offsets start at 0 (after the code page declaration) "
                 "and strictly increase" % base)
    # A letter beyond ASCII written in Windows-1252 but not declared reads as
    # Cyrillic: 'el\xf4h\xeeym comes out as 'el\u0444h\u043eym.
    if codepage is None:
        text = htm.decode("cp1251", "replace")
        cyrillic = sorted(set(re.findall("[\u0400-\u04ff]", text)))
        report.check(not cyrillic, "%s.htm: no letters of another code page without a "
                     "declaration %s" % (base, "".join(cyrillic[:10])))
    report.check(all(o < len(htm) for o in offs),
                 "%s.idx: every offset lies within %s.htm (%d bytes)"
                 % (base, base, len(htm)))
    heads = [w for w, o in zip(words, offs)
             if not htm.startswith(("<h4>%s</h4>" % w.replace("&", "&amp;"))
                                   .encode("cp1251"), o)]
    report.check(not heads, "%s: each offset starts '<h4>word</h4>' %s"
                 % (base, heads[:3]))
    sizes = [b - a for a, b in zip(offs, offs[1:] + [len(htm)])]
    big = [w for w, s in zip(words, sizes) if s > MAX_ARTICLE]
    report.check(not big, "%s: articles at most %d bytes %s" % (base, MAX_ARTICLE, big[:3]))
    report.check(not re.search(rb"(?<!\r)\n|\r(?!\n)", htm),
                 "%s.htm: CR LF line ends" % base)
    for w in must_have:
        report.check(w in words, "%s.idx has word %s" % (base, w))
    return words


def main(argv):
    lib = argv[1] if len(argv) > 1 else "library"
    report = Report()

    kjv, kjv_verses, kjv_chapters = check_bible(report, os.path.join(lib, "kjv"), "KJV", True)
    web, web_verses, web_chapters = check_bible(
        report, os.path.join(lib, "web"), "WEB", False,
        omitted=("Luke 17:36", "Acts 8:37", "Acts 15:34", "Acts 24:7"),
        extra=("Tobit", "Judith", "Esther (Greek)", "Wisdom", "Sirach", "Baruch",
               "1 Maccabees", "2 Maccabees", "1 Esdras", "Prayer of Manasseh", "Psalm 151",
               "3 Maccabees", "2 Esdras", "4 Maccabees"))
    gen1 = len(kjv["books"][0][1][0]) if kjv["books"][0][1] else 0
    ps119 = len(kjv["books"][18][1][118]) if len(kjv["books"][18][1]) > 118 else 0
    for what, got, want in [("KJV Genesis 1 verses", gen1, 31),
                            ("KJV Psalm 119 verses", ps119, 176),
                            ("KJV verses in all", kjv_verses, 31102)]:
        report.check(got == want, "%s: %d (expected %d)" % (what, got, want))
    gen11 = kjv["books"][0][1][0][0][1] if gen1 else ""
    report.check(re.match(r"In the beginning 7225 God 430 created 1254 ", gen11),
                 "KJV Genesis 1:1 carries Strong's numbers (%r)" % gen11[:50])
    report.check(plain(find(web, 1, 1, 1) or "") ==
                 "In the beginning, God created the heavens and the earth.",
                 "WEB Genesis 1:1 text")

    rv, rv_verses, rv_chapters = check_bible(
        report, os.path.join(lib, "rv1909"), "RV1909", True, romans="Romanos",
        john316="Porque de tal manera amó Dios al mundo")
    report.check(rv["books"][0][0] == "Génesis" and rv["ini"].get("DesiredFontCharset") == "0",
                 "RV1909: Spanish book names in Windows-1252")

    commentaries = os.path.join(lib, "Commentaries")
    pieces = check_commentary(report, os.path.join(commentaries, "mhcc"), "MHCC", kjv)
    report.check(pieces > 3000, "MHCC: has commentary pieces (%d)" % pieces)
    scofield = check_commentary(report, os.path.join(commentaries, "scofield"), "Scofield", kjv)
    report.check(scofield > 2000, "Scofield: has commentary pieces (%d)" % scofield)
    tdavid = check_commentary(report, os.path.join(commentaries, "tdavid"), "TDavid", kjv, [19])
    report.check(tdavid > 2000, "TDavid: has a piece for most verses (%d)" % tdavid)
    tsk_refs, tsk_verses = check_tsk(report, os.path.join(lib, "TSK"), kjv)
    # The notes of each Bible: its books and chapters, a piece at each verse with notes.
    for bible, folder, short, least in ((kjv, "kjv-notes", "KJV notes", 5000),
                                        (web, "web-notes", "WEB notes", 1500)):
        notes = read_module(os.path.join(commentaries, folder), report)
        report.check([(n, len(ch)) for n, ch in notes["books"]] ==
                     [(n, len(ch)) for n, ch in bible["books"]],
                     "%s: the books and chapters of its Bible" % short)
        count = sum(len(c) for _, ch in notes["books"] for c in ch)
        report.check(count > least, "%s: verses with notes (%d)" % (short, count))

    heb = check_dictionary(report, os.path.join(lib, "Strongs", "hebrew"),
                           "Strong's Hebrew Lexicon", ["00001", "00430", "08674"])
    grk = check_dictionary(report, os.path.join(lib, "Strongs", "greek"),
                           "Strong's Greek Lexicon", ["00001", "00026", "05624"])
    nav = check_dictionary(report, os.path.join(lib, "Dictionaries", "naves"),
                           "Nave's Topical Bible", ["AARON", "FAITH"])

    tpl_path = os.path.join(lib, "templates", "default", "text.htm")
    with open(tpl_path, "rb") as f:
        tpl = f.read().decode("ascii", "replace")
    report.check(tpl.count("%HEAD%") == 1 and "<h1>%HEAD%</h1>" in tpl
                 and tpl.count("%TEXT%") == 1, "%s: %%HEAD%% in <h1> and %%TEXT%% once"
                 % tpl_path)

    print("kjv: %d books, %d chapters, %d verses; web: %d chapters, %d verses"
          % (len(kjv["books"]), kjv_chapters, kjv_verses, web_chapters, web_verses))
    print("rv1909: %d chapters, %d verses; tsk: %d references for %d verses"
          % (rv_chapters, rv_verses, tsk_refs, tsk_verses))
    print("mhcc: %d pieces; scofield: %d; tdavid: %d; hebrew: %d words; greek: %d words; "
          "naves: %d words" % (pieces, scofield, tdavid, len(heb), len(grk), len(nav)))
    print("%d passed, %d failed" % (report.passed, len(report.failed)))
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
