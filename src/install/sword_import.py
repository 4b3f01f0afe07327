#!/usr/bin/python3
"""Convert installed SWORD modules into Lectorix modules.

The conversion engine of lectorix-install, which runs it; it also builds the
bundled module library (lectorix-install --batch --library --to library).

Usage:  /usr/bin/python3 sword_import.py library --out DIR [--sword /usr/share/sword]
        /usr/bin/python3 sword_import.py convert --out DIR --sword ROOT
                         --module NAME KIND CODEPAGE DEST [--module ...]

`convert` writes each module at DEST below DIR (KIND bible, commentary or
dictionary; CODEPAGE the Windows code page of its text) and reports on
standard output, one line each: "@step I N NAME" as it starts module I of N,
"@book NAME K M" as it goes, "@done NAME" and "@failed NAME<TAB>reason".
Other lines are notes for the developer.  The footnotes and cross-reference
notes of a Bible at DEST go to a commentary beside it, Commentaries/DEST-notes
(when it has any).

The library needs the Debian packages python3-sword, sword-text-kjv, sword-text-web,
sword-text-sparv, sword-comm-mhcc, sword-comm-scofield, sword-comm-tdavid,
sword-dict-naves, sword-dict-strongs-hebrew and sword-dict-strongs-greek.  Only the standard library and the Sword
bindings are used.  The output is deterministic: the same installed
modules always give byte-identical files.

What is written (all paths below --out):
  kjv/                 King James Version with Strong's numbers
  web/                 World English Bible
  rv1909/              Reina-Valera 1909 (Spanish) with Strong's numbers
  Commentaries/mhcc/   Matthew Henry's Concise Commentary
  Commentaries/scofield/  Scofield Reference Notes (1917)
  Commentaries/tdavid/ Spurgeon's Treasury of David
  Commentaries/kjv-notes/, web-notes/  the footnotes and cross-reference notes of the Bibles
  TSK/                 cross-references gathered from the notes above and the WEB
  Strongs/hebrew.*     Strong's Hebrew lexicon   (dictionary pair .idx/.htm)
  Strongs/greek.*      Strong's Greek lexicon
  Dictionaries/naves.* Nave's Topical Bible
  templates/default/text.htm
  README.md

Bible and commentary modules are a folder with lectorix.ini and one HTML
file per book, text in Windows-1252.  Dictionaries are in Windows-1251; a
dictionary converted for the user has its articles in the code page of its
language, declared in front of the first article ("<meta charset=windows-1252>"),
and its index in Windows-1251; one whose words or letters these lack (or that
is asked for so) is written in UTF-8, index and articles ("<meta charset=utf-8>").
Characters a code page cannot hold are written as '&#NNNN;'.  A Bible or
commentary converted for the user whose letters its code page lacks (or that
is asked for so) is written in UTF-8 and says so in its lectorix.ini
("Encoding = UTF-8").
"""

import argparse
import collections
import html
import os
import re
import stat
import sys
import tempfile
import unicodedata

try:
    import Sword
except ImportError:  # pragma: no cover - depends on the machine
    sys.exit("sword_import.py: the Sword module is missing; run it with "
             "/usr/bin/python3 (Debian package python3-sword)")

CRLF = "\r\n"
MAX_ARTICLE = 65536
# The most a configuration or locale file is read to (the largest real ones
# hold some 150 KB).
MAX_CONF = 4 << 20


def read_small_text(path, limit=MAX_CONF):
    """The text of a regular file of at most `limit` bytes (UTF-8, bad bytes
    replaced); None, with a line to standard error, for anything else. Opening
    does not wait on a named pipe, and the check is made on what was opened."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC | os.O_NOCTTY)
    except OSError:
        return None
    with os.fdopen(fd, "rb") as f:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode):
            print("sword_import.py: %s: not read, it is not a regular file" % path,
                  file=sys.stderr)
            return None
        os.set_blocking(fd, True)
        data = f.read(limit + 1)
        if info.st_size > limit or len(data) > limit:
            print("sword_import.py: %s: not read, it is larger than %d bytes" % (path, limit),
                  file=sys.stderr)
            return None
    return data.decode("utf-8", errors="replace")

# ---------------------------------------------------------------------------
# Books in English order: OSIS id, file code, full name, short names.

_SHORT = {
    1: "Gen. Gen Ge. Ge Gn. Gn Genesis",
    2: "Ex. Ex Exo. Exo Exod. Exod Exodus",
    3: "Lev. Lev Le. Le Lv. Lv Levit. Levit Leviticus",
    4: "Num. Num Nu. Nu Nm. Nm Numb. Numb Numbers",
    5: "Deut. Deut De. De Deu. Deu Dt. Dt Deuteron. Deuteron Deuteronomy",
    6: "Josh. Josh Jos. Jos Joshua",
    7: "Judg. Judg Jdg. Jdg Judge. Judge Judges",
    8: "Ruth Ru. Ru Rth. Rth Rt. Rt",
    9: "1Sam. 1Sam 1Sa. 1Sa 1S. 1S 1Sm. 1Sm 1Sml. 1Sml 1Samuel",
    11: "1Kings 1Ki. 1Ki 1K. 1K 1Kn. 1Kn 1Kg. 1Kg 1King. 1King 1Kng. 1Kng",
    13: "1Chr. 1Chr 1Ch. 1Ch 1Chron. 1Chron 1Chronicles",
    15: "Ezra Ezr. Ezr",
    16: "Neh. Neh Ne. Ne Nehem. Nehem Nehemiah",
    17: "Esth. Esth Est. Est Esther",
    18: "Job Job. Jb. Jb",
    19: "Ps. Ps Psa. Psa Psal. Psal Psalm Psalms",
    20: "Prov. Prov Pr. Pr Pro. Pro Proverb Proverbs",
    21: "Eccl. Eccl Ec. Ec Ecc. Ecc Ecclesia. Ecclesia Ecclesiastes",
    22: "Song Song. Songs SS. SS Sol. Sol",
    23: "Isa. Isa Is. Is Isaiah",
    24: "Jer. Jer Je. Je Jerem. Jerem Jeremiah",
    25: "Lam. Lam La. La Lament. Lament Lamentation Lamentations",
    26: "Ezek. Ezek Ez. Ez Eze. Eze Ezekiel",
    27: "Dan. Dan Da. Da Daniel",
    28: "Hos. Hos Ho. Ho Hosea",
    29: "Joel Joel. Joe. Joe",
    30: "Amos Am. Am Amo. Amo",
    31: "Obad. Obad Ob. Ob Obadiah Oba. Oba",
    32: "Jonah Jon. Jon Jnh. Jnh Jona. Jona",
    33: "Mic. Mic Mi. Mi Micah",
    34: "Nah. Nah Na. Na Nahum",
    35: "Hab. Hab Habak. Habak Habakkuk",
    36: "Zeph. Zeph Zep. Zep Zephaniah",
    37: "Hag. Hag Haggai",
    38: "Zech. Zech Ze. Ze Zec. Zec Zechariah",
    39: "Mal. Mal Malachi",
    40: "Matt. Matt Mt. Mt Ma. Ma Mat. Mat Matthew",
    41: "Mark Mk. Mk Mar. Mar Mr. Mr Mrk. Mrk",
    42: "Luke Lk. Lk Lu. Lu Luk. Luk",
    43: "John Jn. Jn Jno. Jno Joh. Joh",
    44: "Acts Ac. Ac Act. Act",
    45: "Rom. Rom Ro. Ro Romans",
    46: "1Cor. 1Cor 1Co. 1Co 1Corinth. 1Corinth 1Corinthians",
    48: "Gal. Gal Ga. Ga Galat. Galat Galatians",
    49: "Eph. Eph Ep. Ep Ephes. Ephes Ephesians",
    50: "Phil. Phil Php. Php Ph. Ph Phi. Phi Philip. Philip Philippians",
    51: "Col. Col Colos. Colos Colossians",
    52: "1Thess. 1Thess 1Th. 1Th 1Thes. 1Thes 1Thessalonians",
    54: "1Tim. 1Tim 1Ti. 1Ti 1Timothy",
    56: "Titus Tit. Tit Ti. Ti",
    57: "Phlm. Phlm Phm. Phm Phile. Phile Philemon",
    58: "Heb. Heb He. He Hebr. Hebr Hebrews",
    59: "Jas. Jas Ja. Ja Jam. Jam Jms. Jms James",
    60: "1Pet. 1Pet 1Pe. 1Pe 1Peter",
    62: "1John 1Jn. 1Jn 1Jo. 1Jo 1Joh. 1Joh 1Jno. 1Jno",
    65: "Jude Jud. Jud Jd. Jd",
    66: "Rev. Rev Re. Re Rv. Rv Revelation",
}
# The second and third books of a series use the first one's list with the
# leading digit changed.
for _second, _first, _digit in ((10, 9, "2"), (12, 11, "2"), (14, 13, "2"),
                                (47, 46, "2"), (53, 52, "2"), (55, 54, "2"),
                                (61, 60, "2"), (63, 62, "2"), (64, 62, "3")):
    _SHORT[_second] = " ".join(_digit + w[1:] for w in _SHORT[_first].split())

_BOOK_TABLE = """
Gen gen Genesis|Exod exo Exodus|Lev lev Leviticus|Num num Numbers
Deut deu Deuteronomy|Josh jos Joshua|Judg jdg Judges|Ruth rut Ruth
1Sam 1sa 1 Samuel|2Sam 2sa 2 Samuel|1Kgs 1ki 1 Kings|2Kgs 2ki 2 Kings
1Chr 1ch 1 Chronicles|2Chr 2ch 2 Chronicles|Ezra ezr Ezra|Neh neh Nehemiah
Esth est Esther|Job job Job|Ps psa Psalms|Prov pro Proverbs
Eccl ecc Ecclesiastes|Song sng Song of Solomon|Isa isa Isaiah
Jer jer Jeremiah|Lam lam Lamentations|Ezek eze Ezekiel|Dan dan Daniel
Hos hos Hosea|Joel joe Joel|Amos amo Amos|Obad oba Obadiah|Jonah jon Jonah
Mic mic Micah|Nah nah Nahum|Hab hab Habakkuk|Zeph zep Zephaniah
Hag hag Haggai|Zech zec Zechariah|Mal mal Malachi
Matt mat Matthew|Mark mrk Mark|Luke luk Luke|John jhn John|Acts act Acts
Rom rom Romans|1Cor 1co 1 Corinthians|2Cor 2co 2 Corinthians
Gal gal Galatians|Eph eph Ephesians|Phil php Philippians|Col col Colossians
1Thess 1th 1 Thessalonians|2Thess 2th 2 Thessalonians|1Tim 1ti 1 Timothy
2Tim 2ti 2 Timothy|Titus tit Titus|Phlm phm Philemon|Heb heb Hebrews
Jas jas James|1Pet 1pe 1 Peter|2Pet 2pe 2 Peter|1John 1jn 1 John
2John 2jn 2 John|3John 3jn 3 John|Jude jud Jude|Rev rev Revelation
"""

Book = collections.namedtuple("Book", "number osis code name short")


def _books():
    items = [x.strip() for x in _BOOK_TABLE.replace("\n", "|").split("|")
             if x.strip()]
    books = []
    for number, item in enumerate(items, 1):
        osis, code, name = item.split(" ", 2)
        books.append(Book(number, osis, code, name, _SHORT[number]))
    assert len(books) == 66
    return books


BOOKS = _books()
BOOK_BY_OSIS = {b.osis: b for b in BOOKS}

# The books some versifications carry beyond the 66 (OSIS id: file code, full
# name, short names).  A module holds those it has text for after Revelation,
# from book 67 on, in the order of its versification, and says so with
# "Apocrypha = Y"; the program knows them by these English names.
_DEUTEROCANON = {
    "Tob": ("tob", "Tobit", "Tob. Tob Tb. Tb Tobit"),
    "Jdt": ("jdt", "Judith", "Jdt. Jdt Jdth. Jdth Judith"),
    "EsthGr": ("esg", "Esther (Greek)", "EsthGr. EsthGr EsG AddEsth"),
    "AddEsth": ("ade", "Additions to Esther", "AddEsth. AddEsth AddEst"),
    "Wis": ("wis", "Wisdom", "Wis. Wis Wisd. Wisd Wisdom"),
    "Sir": ("sir", "Sirach", "Sir. Sir Ecclus. Ecclus Sirach"),
    "Bar": ("bar", "Baruch", "Bar. Bar Baruch"),
    "EpJer": ("lje", "Letter of Jeremiah", "EpJer. EpJer LJe"),
    "PrAzar": ("s3y", "Prayer of Azariah", "PrAzar. PrAzar Azariah"),
    "Sus": ("sus", "Susanna", "Sus. Sus Susanna"),
    "Bel": ("bel", "Bel and the Dragon", "Bel. Bel"),
    "1Macc": ("1ma", "1 Maccabees", "1Macc. 1Macc 1Mac. 1Mac 1Maccabees"),
    "2Macc": ("2ma", "2 Maccabees", "2Macc. 2Macc 2Mac. 2Mac 2Maccabees"),
    "3Macc": ("3ma", "3 Maccabees", "3Macc. 3Macc 3Mac. 3Mac 3Maccabees"),
    "4Macc": ("4ma", "4 Maccabees", "4Macc. 4Macc 4Mac. 4Mac 4Maccabees"),
    "1Esd": ("1es", "1 Esdras", "1Esd. 1Esd 1Esdras"),
    "2Esd": ("2es", "2 Esdras", "2Esd. 2Esd 2Esdras"),
    "PrMan": ("man", "Prayer of Manasseh", "PrMan. PrMan Manasseh"),
    "AddPs": ("ps2", "Psalm 151", "Ps151 AddPs"),
    "AddDan": ("dag", "Additions to Daniel", "AddDan. AddDan"),
    "Odes": ("oda", "Odes", "Odes Ode"),
    "PssSol": ("pss", "Psalms of Solomon", "PssSol. PssSol PsSol"),
    "1En": ("1en", "1 Enoch", "1En. 1En 1Enoch"),
    "EpLao": ("lao", "Laodiceans", "EpLao. EpLao Laod. Laod Laodiceans"),
}
FIRST_DEUTEROCANONICAL = 67


def deuterocanonical_book(osis, number, sword_name=None):
    """The Book of a book beyond the 66 at place `number`; one this table does
    not know keeps SWORD's name and its OSIS id."""
    code, name, short = _DEUTEROCANON.get(
        osis, (re.sub(r"[^0-9a-z]", "", osis.lower())[:6] or "book",
               sword_name or osis, osis))
    return Book(number, osis, code, name, short)


def ref_abbrev(book):
    """Abbreviation used when writing references: first short name, no dot."""
    return book.short.split()[0].rstrip(".")


# ---------------------------------------------------------------------------
# Scripture references in the sources: OSIS ('Ps.57.1-Ps.57.6'), the old
# lower-case abbreviations of the Scofield notes ('jer 4:23-27 isa 24:1') and
# plain English ('Isaiah 40:11; Ezekiel 34:11-12,15,22').

def _book_aliases():
    aliases = {}
    for book in BOOKS:
        names = [book.osis, book.name, book.name.replace(" ", "")]
        names += [w.rstrip(".") for w in book.short.split()]
        for name in names:
            aliases.setdefault(name.lower(), book.number)
    # the Scofield notes' own abbreviations that mean another book in the list above
    aliases.update({"jud": 7, "es": 17, "so": 22, "psalm": 19, "songofsolomon": 22,
                    "revelationofjohn": 66})
    return aliases


BOOK_ALIASES = _book_aliases()
_REF_TOKEN = re.compile(r"([1-3]\s?)?([A-Za-z]+(?:\s+of\s+[A-Z][a-z]+)?)|(\d+)|([:.,;-])")


def _ref_tokens(text):
    """('name', book or None) / ('num', n) / ('sep', c) tokens of a reference text."""
    tokens = []
    for prefix, word, number, sep in _REF_TOKEN.findall(text):
        if word:
            if prefix:
                key = (prefix.strip() + word).replace(" ", "").lower()
                if key in BOOK_ALIASES or word.lower() not in BOOK_ALIASES:
                    tokens.append(("name", BOOK_ALIASES.get(key)))
                    continue
                tokens.append(("num", int(prefix)))   # a verse before the book
            tokens.append(("name", BOOK_ALIASES.get(word.replace(" ", "").lower())))
        elif number:
            tokens.append(("num", int(number)))
        else:
            tokens.append(("sep", sep))
    return tokens


def parse_references(text):
    """References of a text as (book, chapter, verse, end chapter, end verse);
    verse 0 for a whole chapter, end 0 for a single verse.  Books carry over
    ';' and chapters over ','; words that name no book end the run."""
    tokens = _ref_tokens(text.replace("Scofield:", " "))
    out = []
    book = chapter = None
    after_comma = False
    i, n = 0, len(tokens)

    def at(k, kind, value=None):
        return k < n and tokens[k][0] == kind and (value is None or tokens[k][1] == value)

    def chapter_verse(k):
        """'C:V' or 'C.V' at k -> (c, v, next index) or None."""
        if at(k, "num") and (at(k + 1, "sep", ":") or at(k + 1, "sep", ".")) and at(k + 2, "num"):
            return tokens[k][1], tokens[k + 2][1], k + 3
        return None

    while i < n:
        kind, value = tokens[i]
        if kind == "name":
            book, chapter, after_comma = value, None, False
            i += 1
            continue
        if kind == "sep":
            after_comma = value == "," and chapter is not None
            if value == ";":
                chapter = None
            i += 1
            continue
        if book is None:
            i += 1
            continue
        cv = chapter_verse(i)
        if cv:
            chapter, verse, i = cv
        elif after_comma:
            verse, i = value, i + 1
        else:
            chapter, verse, i = value, 0, i + 1
        end_chapter, end_verse = chapter, 0
        if at(i, "sep", "-"):
            k = i + 1
            if at(k, "name") and tokens[k][1] == book:
                k += 2 if at(k + 1, "sep", ".") else 1
            cv = chapter_verse(k)
            if cv:
                end_chapter, end_verse, i = cv
            elif at(k, "num") and verse:
                end_verse, i = tokens[k][1], k + 1
            elif at(k, "num"):
                end_chapter, i = tokens[k][1], k + 1
        out.append((book, chapter, verse, end_chapter, end_verse))
        after_comma = False
    return out


# The program reads the references of cross-reference files with a list of
# English abbreviations of its own; for Obadiah that list lacks 'Obad'.
_REFERENCE_ABBREV = {31: "Ob"}


def reference_text(book, chapter, first, last=0):
    """'Gen 1:1' or 'Gen 1:1-3': the form the program's reference parser reads."""
    name = _REFERENCE_ABBREV.get(book) or ref_abbrev(BOOKS[book - 1])
    text = "%s %d:%d" % (name, chapter, first)
    return text + ("-%d" % last if last > first else "")


# ---------------------------------------------------------------------------
# Text helpers

_WS = re.compile(r"[ \t\r\n\u00a0]+")
_TOKEN = re.compile(r"<[^>]*>|[^<]+")
_TAG = re.compile(r"<\s*(/?)\s*([A-Za-z][\w.:-]*)((?:[^>\"'/]|\"[^\"]*\"|'[^']*')*)(/?)\s*>")
_ATTR = re.compile(r"([\w.:-]+)\s*=\s*(?:\"([^\"]*)\"|'([^']*)')")


def parse_tag(token):
    """Return (name, attrs, kind) with kind 'open', 'close' or 'empty'."""
    m = _TAG.match(token)
    if not m:
        return None, {}, None
    attrs = {a: html.unescape(v1 if v1 is not None else v2)
             for a, v1, v2 in _ATTR.findall(m.group(3))}
    if m.group(1):
        kind = "close"
    elif m.group(4):
        kind = "empty"
    else:
        kind = "open"
    return m.group(2), attrs, kind


def esc(text):
    """Escape plain text for HTML (only &, < and >)."""
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def squeeze(text):
    return _WS.sub(" ", text).strip()


def tidy_breaks(text):
    """Collapse spaces and runs of <br>; no <br> at either end."""
    text = squeeze(text)
    text = re.sub(r"\s*(?:<br>\s*)+", "<br>", text)
    text = re.sub(r"^(?:<br>)+|(?:<br>)+$", "", text)
    return text.strip()


def encode(text, codepage):
    return text.encode(codepage, errors="xmlcharrefreplace")


# The code page number that stands for UTF-8.
UTF8 = 65001


def codec(codepage):
    """Python's name of the encoding of a code page number."""
    return "utf-8" if codepage == UTF8 else "cp%d" % codepage


# Whether modules go to UTF-8 when their code page lacks their letters: for
# the user's modules, not for the bundled library, whose files stay as they are.
_UTF8_WHEN_NEEDED = [False]


def text_codepage(codepage, chars, short):
    """The code page to write text of the characters `chars` in: UTF-8 when
    `codepage` would write a letter or mark of them as a character reference,
    which searches and the rules of letters cannot see through."""
    if codepage == UTF8 or not _UTF8_WHEN_NEEDED[0]:
        return codepage
    lacking = sorted(ch for ch in chars if ord(ch) > 127 and unicodedata.category(ch)[0] in "LM"
                     and not ch.encode(codec(codepage), errors="ignore"))
    if not lacking:
        return codepage
    STATS.note("%s: written in UTF-8: Windows-%d lacks %s" % (
        short, codepage, ", ".join("U+%04X" % ord(ch) for ch in lacking[:20])))
    return UTF8


def strong_number(token):
    """'strong:H07225' -> ('H', 7225); anything else -> None."""
    m = re.match(r"strong:([HG])0*(\d+)[a-z]?$", token)
    if not m:
        return None
    return m.group(1), int(m.group(2))


class ConversionError(Exception):
    """A module that cannot be converted; the text says why."""


def report(line):
    """A line of the progress protocol that lectorix-install reads."""
    print("@" + line, flush=True)


# Windows code page -> the DesiredFontCharset value that stands for it.
CHARSETS = {1252: 0, 1250: 238, 1251: 204, 1253: 161, 1254: 162, 1255: 177,
            1256: 178, 1257: 186, 1258: 163, 874: 222, UTF8: 1}


class Stats:
    """Things worth telling the developer after a run."""

    def __init__(self):
        self.lines = []
        self.unknown_tags = collections.Counter()

    def note(self, text):
        self.lines.append(text)
        print("  " + text)


STATS = Stats()

# ---------------------------------------------------------------------------
# OSIS verse text (Bibles)

# Elements whose whole content is left out of Bible text.
_BIBLE_DROP = {"note", "speaker", "catchWord", "rdg", "figure", "index"}
# Milestoned divisions whose content is left out (front matter, glossaries).
_BIBLE_DROP_DIVS = {"front", "introduction", "glossary", "x-introduction"}
# Elements that carry no markup of their own in our output.
_BIBLE_TRANSPARENT = {"q", "seg", "divineName", "foreign", "hi", "name",
                      "abbr", "w", "transChange", "title", "inscription",
                      "mentioned", "l", "lg", "lb", "div", "chapter", "verse",
                      "milestone", "p", "list", "item", "reference", "head"}
_ACROSTIC = re.compile(r"^[A-Z]+\.?$")


class VerseText:
    """Converts one SWORD OSIS entry to a verse line body.

    Result: (title, text, digits) where title is a psalm superscription (or
    ''), text the verse text in our HTML, digits True if the source's own
    text (not Strong's numbers) contains a digit.
    """

    def __init__(self, strongs, book_osis):
        self.strongs = strongs
        self.book_osis = book_osis

    def convert(self, raw):
        main, title, colophon = [], [], []
        target = main
        stack = []          # (name, action, attrs, target outside it)
        drop_depth = 0      # >0 while inside an element that is dropped
        dropped_divs = set()
        italic_depth = 0
        digits = False

        for token in _TOKEN.findall(raw):
            if not token.startswith("<"):
                if drop_depth or dropped_divs:
                    continue
                text = html.unescape(token)
                if re.search(r"\d", text):
                    digits = True
                if any(entry[0] == "divineName" for entry in stack):
                    text = text.upper()     # printed in small capitals: LORD
                target.append(esc(text))
                continue
            name, attrs, kind = parse_tag(token)
            if name is None:
                continue
            if name not in _BIBLE_TRANSPARENT and name not in _BIBLE_DROP:
                STATS.unknown_tags[name] += 1

            if kind == "empty":
                if name == "div" and attrs.get("type") in _BIBLE_DROP_DIVS:
                    if "sID" in attrs:
                        dropped_divs.add(attrs["sID"])
                    elif "eID" in attrs:
                        dropped_divs.discard(attrs["eID"])
                elif name in ("lb", "l", "lg", "div", "p") and not drop_depth:
                    target.append(" ")
                elif name == "w" and not (drop_depth or dropped_divs):
                    target.append(self._numbers(attrs))
                continue

            if kind == "open":
                action = "plain"
                if drop_depth or name in _BIBLE_DROP:
                    action = "drop"
                elif name == "div" and attrs.get("type") in _BIBLE_DROP_DIVS:
                    action = "drop"
                elif name == "title":
                    action = self._title_action(attrs)
                elif name == "transChange" and attrs.get("type", "added") == "added":
                    action = "italic"
                elif name == "w":
                    action = "w"
                stack.append((name, action, attrs, target))
                if action == "drop":
                    drop_depth += 1
                elif action == "psalm":
                    target = title
                elif action == "colophon":
                    target = colophon
                elif action == "italic" and not (dropped_divs or target is not main):
                    if italic_depth == 0:
                        target.append("<i>")
                    italic_depth += 1
                continue

            # closing tag: unwind to the matching element, if there is one
            if not any(entry[0] == name for entry in stack):
                continue
            while stack:
                ename, action, eattrs, outer = stack.pop()
                if action == "drop":
                    drop_depth -= 1
                    if drop_depth == 0:
                        # the source may have no blank around a dropped note
                        target.append("\x02")
                elif action in ("psalm", "colophon"):
                    target = outer
                elif action == "italic" and not (dropped_divs or target is not main):
                    italic_depth -= 1
                    if italic_depth == 0:
                        target.append("</i>")
                elif action == "w" and not (drop_depth or dropped_divs):
                    target.append(self._numbers(eattrs))
                if ename == name:
                    break

        if italic_depth > 0:
            main.append("</i>")
        text = self._joins(squeeze("".join(main)))
        text = re.sub(r"<i>\s*</i>", "", text)
        text = re.sub(r"\s+</i>", "</i> ", text)
        text = re.sub(r"<i>\s+", " <i>", text)
        # added words the source sets between two words without blanks
        text = re.sub(r"(?<=\w)<i>", " <i>", text)
        text = re.sub(r"</i>(?=[^\W\d])", "</i> ", text)
        text = squeeze(text)
        col = squeeze("".join(colophon))
        psalm_raw = squeeze("".join(title))
        col, psalm_raw = self._joins(col), self._joins(psalm_raw)
        if col:
            text = (text + " <i>" + col + "</i>").strip()
        psalm = psalm_raw
        if _ACROSTIC.match(re.sub(r"<[^>]*>", "", psalm)):
            psalm = ""     # acrostic letter heading (Psalm 119)
        return psalm, text, digits

    @staticmethod
    def _joins(text):
        """Resolve the markers left after Strong's numbers (\\x01) and dropped
        notes (\\x02): a blank where a word follows directly, else nothing."""
        # a word the source splits across <w> elements ("tha</w>t",
        # "day</w>’<w>s</w>"): keep the word whole, numbers after it
        while True:
            joined = re.sub(r"((?: \d+)+)\x01([\u2019'-]?[^\W\d]+)",
                            lambda m: m.group(2) + m.group(1) + "\x01", text)
            if joined == text:
                break
            text = joined
        text = re.sub(r"[\x01\x02]+(?=[\w(\u00b6\u201c\u2018])", " ", text)
        return squeeze(re.sub(r"[\x01\x02]+", "", text))

    def _title_action(self, attrs):
        ttype = attrs.get("type")
        if ttype == "psalm":
            return "psalm" if self.book_osis == "Ps" else "drop"
        if ttype is None and self.book_osis != "Ps":
            # subscriptions after the last verse of the epistles
            return "colophon"
        return "drop"

    def _numbers(self, attrs):
        if not self.strongs:
            return ""
        nums = []
        for token in attrs.get("lemma", "").split():
            sn = strong_number(token)
            if sn:
                nums.append(str(sn[1]))
        # \x01: a blank only if a word follows directly (not before ',')
        return (" " + " ".join(nums) + "\x01") if nums else ""


# ---------------------------------------------------------------------------
# SWORD access

class SwordLibrary:
    """A private SWORD configuration over the installed modules.

    Debian's sword-comm-mhcc declares its driver as zCom4 while the data
    files use the 10-byte index of zCom; read through zCom4 every entry comes
    out shifted and garbled.  We keep our own copy of the .conf files and
    correct the driver when the index size says so.
    """

    def __init__(self, sword_dir):
        self.sword_dir = sword_dir
        self.tmp = tempfile.TemporaryDirectory(prefix="lectorix-sword-")
        os.makedirs(os.path.join(self.tmp.name, "mods.d"))
        os.symlink(os.path.join(sword_dir, "modules"),
                   os.path.join(self.tmp.name, "modules"))
        confdir = os.path.join(sword_dir, "mods.d")
        for fn in sorted(os.listdir(confdir)):
            if not fn.endswith(".conf"):
                continue
            conf = read_small_text(os.path.join(confdir, fn))
            if conf is None:
                continue
            if not self._data_inside(conf):
                STATS.note("%s: its DataPath leads outside %s; left out" % (fn, sword_dir))
                continue
            conf = self._fix_driver(conf)
            with open(os.path.join(self.tmp.name, "mods.d", fn), "w",
                      encoding="utf-8") as f:
                f.write(conf)
        self.mgr = Sword.SWMgr(self.tmp.name)

    def _data_inside(self, conf):
        """Whether the DataPath of conf stays inside the SWORD folder, its
        links followed (SWORD reads it relative to the folder)."""
        path = re.search(r"^DataPath=(.*?)\s*$", conf, re.M)
        if not path:
            return True
        if path.group(1).startswith("/"):
            return False
        root = os.path.realpath(self.sword_dir)
        data = os.path.realpath(os.path.join(root, path.group(1)))
        return data.startswith(root + os.sep)

    def _fix_driver(self, conf):
        m = re.search(r"^ModDrv=(zCom|zText)4\s*$", conf, re.M)
        path = re.search(r"^DataPath=(.*?)\s*$", conf, re.M)
        if not m or not path:
            return conf
        data = os.path.normpath(os.path.join(self.sword_dir, path.group(1)))
        # The verse index of either testament, of any block size (b, c, v).
        for testament, prefix in ((1, "ot"), (2, "nt")):
            for block in "bcv":
                index = os.path.join(data, "%s.%szv" % (prefix, block))
                if (os.path.exists(index)
                        and os.path.getsize(index) == 10 * self._entries(testament)):
                    STATS.note("%s: the .conf says %s4 but the index is %s; reading it as %s"
                               % (os.path.basename(data), m.group(1), m.group(1), m.group(1)))
                    return conf[:m.start()] + "ModDrv=" + m.group(1) + conf[m.end():]
        return conf

    @staticmethod
    def _entries(testament):
        """Index slots of one testament in KJV versification (with intros)."""
        vk = Sword.VerseKey()
        vk.setVersificationSystem("KJV")
        vk.setIntros(True)
        vk.setAutoNormalize(False)
        vk.setTestament(testament)
        vk.setBook(1)
        n = 2                      # module heading and testament heading
        for b in range(1, vk.getBookMax() + 1):
            vk.setTestament(testament)
            vk.setBook(b)
            vk.setChapter(1)
            n += 1
            for c in range(1, vk.getChapterMax() + 1):
                vk.setTestament(testament)
                vk.setBook(b)
                vk.setChapter(c)
                vk.setVerse(1)
                n += 1 + vk.getVerseMax()
        return n

    def module(self, name):
        m = self.mgr.getModule(name)
        if m is None:
            raise ConversionError("SWORD cannot open the module %s" % name)
        return m


class BibleReader:
    """Raw OSIS entries of a verse-keyed module, by OSIS book id; with plain,
    the entry's words as HTML text, without markup (for modules in other
    markups than OSIS)."""

    def __init__(self, module, plain=None):
        self.m = module
        self.plain = plain      # None, or what stands between the lines of an entry
        self.vs = module.getConfigEntry("Versification") or "KJV"
        self.vk = Sword.VerseKey()
        self.vk.setVersificationSystem(self.vs)
        self.vk.setIntros(True)
        self.vk.setAutoNormalize(False)
        self.where = {}         # OSIS id -> (testament, book), in the versification's order
        self.names = {}         # OSIS id -> SWORD's name of the book
        for t in (1, 2):
            self.vk.setTestament(t)
            self.vk.setBook(1)
            for b in range(1, self.vk.getBookMax() + 1):
                self._set(t, b, 1, 1)
                self.where[self.vk.getOSISBookName()] = (t, b)
                self.names[self.vk.getOSISBookName()] = self.vk.getBookName()

    def _set(self, t, b, c, v):
        self.vk.setTestament(t)
        self.vk.setBook(b)
        self.vk.setChapter(c)
        self.vk.setVerse(v)

    def chapters(self, osis):
        """List of chapters; each a list of raw entries, index 0 = verse 0."""
        t, b = self.where[osis]
        self._set(t, b, 1, 1)
        result = []
        for c in range(1, self.vk.getChapterMax() + 1):
            self._set(t, b, c, 1)
            entries = []
            for v in range(0, self.vk.getVerseMax() + 1):
                self._set(t, b, c, v)
                self.m.setKey(self.vk)
                entries.append(plain_entry(self.m, self.plain) if self.plain
                               else self.m.getRawEntry())
            result.append(entries)
        return result


def plain_entry(module, line_break):
    """The words of the current entry as HTML, its lines joined by line_break."""
    text = squeeze_lines(module.stripText())
    return line_break.join(esc(line) for line in text.split("\n"))


def squeeze_lines(text):
    lines = [squeeze(line) for line in text.replace("\r", "").split("\n")]
    return "\n".join(line for line in lines if line)


def dictionary_entries(module, plain=False):
    """(key, raw) pairs in module order; a key repeated in a row is merged."""
    module.setPosition(Sword.SW_POSITION(1))   # top
    out = []
    while True:
        err = module.popError()
        if isinstance(err, str):
            err = ord(err) if err else 0
        if err:
            break
        key = module.getKeyText().strip()
        raw = plain_entry(module, "<br>") if plain else module.getRawEntry()
        if out and out[-1][0] == key:
            if raw != out[-1][1][-1]:
                out[-1][1].append(raw)
            else:
                STATS.note("%s: key %s is listed twice with the same text; "
                           "kept once" % (module.getName(), key))
        else:
            out.append((key, [raw]))
        module.increment()
    return out


# ---------------------------------------------------------------------------
# Writers

_ROOT = ["."]


def shown(path):
    """Path as the user will find it, relative to the library folder."""
    return os.path.relpath(path, _ROOT[0])


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def descriptor(name, short, strongs, books, chapter_counts, html_filter="", codepage=1252,
               language="", font_page=None):
    """font_page: the code page whose font charset is named, when not codepage
    (a text made UTF-8 keeps the charset of its language)."""
    standard = [b for b in books if b.number < FIRST_DEUTEROCANONICAL]
    lines = [
        "BibleName = " + name,
        "BibleShortName = " + short,
        "Bible = Y",
        "OldTestament = " + ("Y" if any(b.number <= 39 for b in standard) else "N"),
        "NewTestament = " + ("Y" if any(b.number > 39 for b in standard) else "N"),
        "Apocrypha = " + ("Y" if len(standard) < len(books) else "N"),
        "ChapterZero = N",
        "EnglishPsalms = Y",
        "StrongNumbers = " + ("Y" if strongs else "N"),
        "DesiredFontCharset = %d" % CHARSETS[font_page or codepage],
    ]
    if codepage == UTF8:
        lines.append("Encoding = UTF-8")
        if language:
            lines.append("Language = " + language)
    lines += [
        "ChapterSign = <h4>",
        "VerseSign = <p>",
    ]
    if html_filter:
        lines.append("HTMLFilter = " + html_filter)
    lines.append("BookQty = %d" % len(books))
    for book in books:
        lines += ["PathName = %02d_%s.htm" % (book.number, book.code),
                  "FullName = " + book.name,
                  "ShortName = " + book.short,
                  "ChapterQty = %d" % chapter_counts[book.osis]]
    return CRLF.join(lines) + CRLF


def write_book(folder, book, chapters, codepage=1252):
    """chapters: list of lists of (verse number, html) pairs."""
    lines = ["<h2>%s</h2>" % esc(book.name)]
    for c, verses in enumerate(chapters, 1):
        lines.append("<h4>%d</h4>" % c)
        for v, body in verses:
            lines.append(("<p>%d %s" % (v, body)).rstrip())
    path = os.path.join(folder, "%02d_%s.htm" % (book.number, book.code))
    write_bytes(path, encode(CRLF.join(lines) + CRLF, codec(codepage)))


def import_bible(lib, module_name, out_dir, name, short, strongs, books=BOOKS, codepage=1252,
                 plain=False, notes_dir=None, extra_names=None, language=""):
    """Returns the number of verses of each (book number, chapter).  A module
    that is not OSIS (plain) keeps only its words.  A testament of which the
    module has no text at all is left out; so is a book beyond the 66 without
    any.  With notes_dir, the footnotes and cross-reference notes of its verses
    become a commentary there, keyed to the same verses.  extra_names gives the
    books beyond the 66 names of the module's language ({osis: (name, short)})."""
    print("%s -> %s" % (module_name, shown(out_dir)))
    reader = BibleReader(lib.module(module_name), " " if plain else None)
    standard = {b.osis for b in books}
    books = [b for b in books if b.osis in reader.where]
    for k, osis in enumerate(o for o in reader.where if o not in standard):
        book = deuterocanonical_book(osis, FIRST_DEUTEROCANONICAL + k, reader.names[osis])
        if extra_names and osis in extra_names:
            book = book._replace(name=extra_names[osis][0], short=extra_names[osis][1])
        books.append(book)
    notes = {}      # book number -> [chapter: [(verse, html)]]
    note_text = CommentaryText()
    counts = {}
    total = 0
    digit_verses = []
    empty_trailing = []
    empty_inside = []
    entity_chars = collections.Counter()
    verse_counts = {}
    converted = []
    for k, book in enumerate(books, 1):
        report("book %s %d %d" % (module_name, k, len(books)))
        conv = VerseText(strongs, book.osis)
        chapters = []
        book_notes = notes[book.number] = []
        for c, entries in enumerate(reader.chapters(book.osis), 1):
            verses = []
            carried = ""
            chapter_notes = []
            book_notes.append(chapter_notes)
            for v, raw in enumerate(entries):
                if notes_dir and v and not plain:
                    piece = verse_notes(raw, note_text)
                    if piece:
                        chapter_notes.append((v, piece))
                psalm, text, digits = conv.convert(raw)
                if v == 0:
                    carried = psalm      # superscription given before verse 1
                    continue
                psalm = psalm or (carried if v == 1 else "")
                if digits:
                    digit_verses.append("%s %d:%d" % (book.osis, c, v))
                body = text
                if psalm:
                    body = ("<i>%s</i> %s" % (psalm, text)).strip()
                verses.append((v, body))
                total += 1
                for ch in body:
                    if ord(ch) > 127:
                        try:
                            ch.encode(codec(codepage))
                        except UnicodeEncodeError:
                            entity_chars[ch] += 1
            # verses that the source's versification has but leaves empty
            cut = len(verses)
            while cut and not verses[cut - 1][1]:
                cut -= 1
            empty_trailing += ["%s %d:%d" % (book.osis, c, v) for v, _ in verses[cut:]]
            total -= len(verses) - cut
            del verses[cut:]
            empty_inside += ["%s %d:%d" % (book.osis, c, v) for v, t in verses if not t]
            chapters.append(verses)
            verse_counts[(book.number, c)] = verses[-1][0] if verses else 0
        converted.append((book, chapters))
    if not total:
        raise ConversionError("the module holds no verse text (its files may be damaged)")
    extra = [(b, chapters) for b, chapters in converted
             if b.number >= FIRST_DEUTEROCANONICAL and any(chapters)]
    converted = [(b, chapters) for b, chapters in converted if b.number < FIRST_DEUTEROCANONICAL]
    held = {b.number <= 39 for b, chapters in converted if any(chapters)}
    # The books beyond the 66 follow Revelation: with them a testament without
    # text keeps its places, as books without chapters.
    converted = [(b, chapters if (b.number <= 39) in held else [])
                 for b, chapters in converted if extra or (b.number <= 39) in held]
    converted += [(b._replace(number=FIRST_DEUTEROCANONICAL + k), chapters)
                  for k, (b, chapters) in enumerate(extra)]
    extra_notes = [notes.get(b.number, []) for b, _ in extra]
    for k, (b, _) in enumerate(extra):
        notes[FIRST_DEUTEROCANONICAL + k] = extra_notes[k]
    books = [b for b, _ in converted]
    note_chars = {ch for chapters in notes.values() for chapter in chapters
                  for _, piece in chapter for ch in piece}
    font_page, codepage = codepage, text_codepage(codepage, set(entity_chars) | note_chars, short)
    if codepage == UTF8:
        entity_chars.clear()
    for book, chapters in converted:
        counts[book.osis] = len(chapters)
        write_book(out_dir, book, chapters, codepage)
    ini = descriptor(name, short, strongs, books, counts, codepage=codepage, language=language,
                     font_page=font_page)
    if reader.vs in _OLD_GREEK_PSALMS:
        ini = ini.replace("EnglishPsalms = Y", "EnglishPsalms = N")
    write_bytes(os.path.join(out_dir, "lectorix.ini"), encode(ini, codec(codepage)))
    if notes_dir and any(piece for b in books for chapter in notes.get(b.number, [])
                         for piece in chapter):
        write_notes(notes_dir, name, short, books, counts, notes, reader.vs, codepage, language,
                    font_page)
    if extra:
        STATS.note("%s: books beyond the 66: %s" % (short, ", ".join(b.osis for b, _ in extra)))
    STATS.note("%s: %d verses in %d books, %d chapters (versification %s)"
               % (short, total, len(books), sum(counts.values()), reader.vs))
    if empty_trailing:
        STATS.note("%s: left out %d empty verse slot(s) at chapter ends: %s"
                   % (short, len(empty_trailing), ", ".join(empty_trailing)))
    if empty_inside:
        STATS.note("%s: %d verse(s) without text in the source (kept as a bare "
                   "verse number): %s" % (short, len(empty_inside), ", ".join(empty_inside)))
    if digit_verses:
        STATS.note("%s: %d verse(s) with digits in the source text: %s"
                   % (short, len(digit_verses), ", ".join(digit_verses[:20])))
    else:
        STATS.note("%s: no digits in the source text" % short)
    if entity_chars:
        STATS.note("%s: characters written as entities: %s" % (
            short, ", ".join("U+%04X x%d" % (ord(c), n)
                             for c, n in sorted(entity_chars.items()))))
    return verse_counts


# Versifications that number the psalms as the Greek Bible does.
_OLD_GREEK_PSALMS = {"Synodal", "SynodalProt", "Vulg", "LXX", "Orthodox"}

_NOTE = re.compile(r"<note\b([^>]*?)(?<!/)>(.*?)</note>", re.S)
_NOTE_LABEL = re.compile(r"""\bn\s*=\s*(?:"([^"]*)"|'([^']*)')""")


def verse_notes(raw, conv):
    """The footnotes and cross-reference notes of a verse's OSIS as one
    commentary piece: each note on a line of its own, after its mark in
    italics; '' when the verse has none."""
    lines = []
    for attrs, body in _NOTE.findall(raw):
        text = conv.convert(body)
        if not text:
            continue
        label = _NOTE_LABEL.search(attrs)
        mark = html.unescape(label.group(1) or label.group(2) or "") if label else ""
        lines.append(("<i>%s</i> %s" % (esc(mark), text)) if mark.strip() else text)
    return "<br>".join(lines)


def write_notes(out_dir, name, short, books, counts, notes, versification, codepage, language="",
                font_page=None):
    """The notes of a Bible as a commentary of the same books and chapters:
    "<Bible> notes"."""
    pieces = 0
    for book in books:
        chapters = notes.get(book.number, [])[:counts[book.osis]]
        chapters += [[] for _ in range(counts[book.osis] - len(chapters))]
        pieces += sum(len(c) for c in chapters)
        write_book(out_dir, book, chapters, codepage)
    ini = descriptor(name + " notes", short + " notes", False, books, counts, COMMENTARY_FILTER,
                     codepage, language, font_page)
    if versification in _OLD_GREEK_PSALMS:
        ini = ini.replace("EnglishPsalms = Y", "EnglishPsalms = N")
    write_bytes(os.path.join(out_dir, "lectorix.ini"), encode(ini, codec(codepage)))
    STATS.note("%s notes: %d verses with notes" % (short, pieces))


def read_locale(path):
    """Sections of a SWORD locale file: {section: {key: value}}, first value kept."""
    sections = collections.defaultdict(dict)
    current = None
    text = read_small_text(path)
    if text is None:
        raise OSError("cannot read " + path)
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = sections[line[1:-1]]
        elif current is not None and "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            current.setdefault(key.strip(), value.strip())
    return sections


def _locale_names(sword_dir, locale):
    """A SWORD locale's book names, preferred abbreviations and one-word
    abbreviations (by OSIS id)."""
    sections = read_locale(os.path.join(sword_dir, "locales.d", locale + "-utf8.conf"))
    abbrevs = collections.defaultdict(list)
    for abbrev, osis in sections["Book Abbrevs"].items():
        # one word, or a number and one word ('1 SAMUEL'): short names are single words
        if len(abbrev.split()) == 1 or re.fullmatch(r"[1-4] \S+", abbrev):
            word = abbrev.replace(" ", "").lower()
            abbrevs[osis].append(re.sub(r"[^\W\d]", lambda m: m.group(0).upper(), word, 1))
    return sections["Text"], sections["Pref Abbrevs"], abbrevs


def _localized(book, locale_names):
    """(name, short names) of a book in a locale; None when it lacks the book.
    The short names start with the preferred abbreviation; the English
    abbreviation used in references closes the list, so links written in
    English still open."""
    names, preferred, abbrevs = locale_names
    english = re.sub(r"^([1-4]) ", lambda m: ("I", "II", "III", "IV")[int(m.group(1)) - 1] + " ",
                     book.name)
    english = {"Revelation": "Revelation of John"}.get(english, english)
    if english not in names or book.osis not in preferred:
        return None
    name = names[english]
    first = preferred[book.osis].replace(" ", "")
    short = []
    for word in [first, first + ".", name.replace(" ", "")] + abbrevs[book.osis] + \
            [ref_abbrev(book)]:
        if word.lower() not in (w.lower() for w in short):
            short.append(word)
    return name, " ".join(short)


def localized_books(sword_dir, locale):
    """BOOKS with the full names and abbreviations of a SWORD locale."""
    locale_names = _locale_names(sword_dir, locale)
    books = []
    for book in BOOKS:
        name, short = _localized(book, locale_names) or (book.name, book.short)
        books.append(book._replace(name=name, short=short))
    return books


def localized_extra_names(sword_dir, locale):
    """{osis: (name, short names)} of the books beyond the 66 that a SWORD
    locale names."""
    locale_names = _locale_names(sword_dir, locale)
    extra = {}
    for osis in _DEUTEROCANON:
        found = _localized(deuterocanonical_book(osis, FIRST_DEUTEROCANONICAL), locale_names)
        if found:
            extra[osis] = found
    return extra


# ---------------------------------------------------------------------------
# Commentary

class MarkupConverter:
    """Walks the tokens of an entry, keeping a stack of open elements.

    Subclasses say what an empty element writes (empty), what opening an
    element writes and which action closes it (open; "drop" hides everything
    inside), and what that action writes at the close (close)."""

    def walk(self, raw, close_open=False):
        out = []
        stack = []
        drop = 0
        for token in _TOKEN.findall(raw):
            if not token.startswith("<"):
                if not drop:
                    out.append(esc(html.unescape(token)))
                continue
            name, attrs, kind = parse_tag(token)
            if name is None:
                continue
            if kind == "empty":
                self.empty(name, attrs, out, drop)
                continue
            if kind == "open":
                action = "drop" if drop else self.open(name, attrs, out)
                if action == "drop":
                    drop += 1
                stack.append((name, action, len(out)))
                continue
            if not any(e[0] == name for e in stack):
                continue
            while stack:
                ename, action, start = stack.pop()
                if action == "drop":
                    drop -= 1
                else:
                    self.close(action, out, start)
                if ename == name:
                    break
        while close_open and stack:
            ename, action, start = stack.pop()
            if action != "drop":
                self.close(action, out, start)
        return out


class CommentaryText(MarkupConverter):
    """OSIS commentary entry -> one line of HTML (<b>, <i>, <br>)."""

    def empty(self, name, attrs, out, drop):
        if name == "div" and attrs.get("type") == "x-p":
            out.append("<br>")
        elif name in ("lb", "l", "lg"):
            out.append("<br>" if name == "lb" else " ")

    def open(self, name, attrs, out):
        if name in ("note", "figure"):
            return "drop"
        if name == "title":
            out.append("<br><b>")
            return "title"
        if name == "hi" and attrs.get("type") in ("bold", None):
            out.append("<b>")
            return "b"
        if name == "hi" and attrs.get("type") == "italic":
            out.append("<i>")
            return "i"
        if name == "row":
            out.append("<br>")
            return "row"
        if name == "reference" and "osisRef" in attrs:
            return ("ref", attrs["osisRef"])
        if name == "cell":
            out.append(" ")
        elif name not in ("reference", "table", "div", "q", "seg",
                          "foreign", "w", "transChange", "hi"):
            STATS.unknown_tags["commentary:" + name] += 1
        return ""

    def close(self, action, out, start):
        if action == "title":
            out.append("</b><br>")
        elif action in ("b", "i"):
            out.append("</%s>" % action)
        elif action == "row":
            out.append("<br>")
        elif isinstance(action, tuple):
            label = "".join(out[start:])
            refs = parse_references(action[1])
            if refs and label.strip():
                out[start:] = ['<a href="%s">%s</a>' % (link_target(refs[0]), label)]

    def convert(self, raw):
        text = tidy_breaks("".join(self.walk(raw, close_open=True)))
        text = re.sub(r"<(b|i)>(\s|<br>)*</\1>", "", text)
        text = re.sub(r"\s*<br>\s*", "<br>", text)
        return tidy_breaks(text)


# Commentary pieces keep line breaks and the links of their references.
COMMENTARY_FILTER = "<br><a></a>"


def link_target(ref):
    """A parsed reference as the address box reads it ('Jer 4:23-27', 'Gen 1')."""
    book, chapter, verse, end_chapter, end_verse = ref
    if not verse:
        return "%s %d" % (ref_abbrev(BOOKS[book - 1]), chapter)
    return reference_text(book, chapter, verse, end_verse if end_chapter == chapter else 0)


def write_commentary(out_dir, name, short, chapters_by_book, codepage=1252, language=""):
    """chapters_by_book: {osis: [chapter: [(verse, html)]]} for every book."""
    counts = {}
    font_page = codepage
    codepage = text_codepage(codepage, {ch for chapters in chapters_by_book.values()
                                        for chapter in chapters for _, piece in chapter
                                        for ch in piece}, short)
    for book in BOOKS:
        chapters = chapters_by_book.get(book.osis, [])
        counts[book.osis] = len(chapters)
        write_book(out_dir, book, chapters, codepage)
    write_bytes(os.path.join(out_dir, "lectorix.ini"),
                encode(descriptor(name, short, False, BOOKS, counts, COMMENTARY_FILTER,
                                  codepage, language, font_page), codec(codepage)))
    pieces = sum(len(c) for chapters in chapters_by_book.values() for c in chapters)
    empty = sum(1 for chapters in chapters_by_book.values() for c in chapters if not c)
    STATS.note("%s: %d commentary pieces, %d chapters, %d without any"
               % (short, pieces, sum(counts.values()), empty))


class NoCrossReferences:
    """Where the references of a commentary go when nobody gathers them."""

    def add_from_osis(self, *args):
        pass


def import_commentary(lib, module_name, out_dir, name, short, xrefs=NoCrossReferences(),
                      same_chapter_refs=True, codepage=1252, plain=False, language=""):
    """A verse-keyed commentary; its references go to `xrefs` under the verse
    its piece starts at (MHCC's references into the same chapter are its
    outlines and section headings, not cross-references: same_chapter_refs).
    A commentary that is not OSIS (plain) keeps its words and line breaks."""
    print("%s -> %s" % (module_name, shown(out_dir)))
    reader = BibleReader(lib.module(module_name), "<lb/>" if plain else None)
    conv = CommentaryText()
    chapters_by_book = {}
    books = [b for b in BOOKS if b.osis in reader.where]
    for k, book in enumerate(books, 1):
        report("book %s %d %d" % (module_name, k, len(books)))
        chapters = []
        previous = None
        for c, entries in enumerate(reader.chapters(book.osis), 1):
            verses = []
            intro = conv.convert(entries[0])
            xrefs.add_from_osis(short, (book.number, c, 1), entries[0], same_chapter_refs)
            for v in range(1, len(entries)):
                raw = entries[v]
                if raw == previous:       # linked entry: same piece
                    continue
                previous = raw
                xrefs.add_from_osis(short, (book.number, c, v), raw, same_chapter_refs)
                body = conv.convert(raw)
                if v == 1 and intro:
                    body = (intro + "<br>" + body) if body else intro
                    intro = ""
                if body:
                    verses.append((v, body))
            if intro:                     # chapter introduction only
                verses.insert(0, (1, intro))
            chapters.append(verses)
        chapters_by_book[book.osis] = chapters
    if not any(v for chapters in chapters_by_book.values() for v in chapters):
        raise ConversionError("the commentary holds no text (its files may be damaged)")
    write_commentary(out_dir, name, short, chapters_by_book, codepage, language)


_PSALM_MARK = re.compile(r'<title[^>]*>(.*?)</title>|<hi type="bold">\s*Ver(?:ses?|\.)\s+(\d+)[^<]*</hi>')


def psalm_sections(raw):
    """Cuts a Treasury of David psalm at its section titles (EXPOSITION, ...)
    and at the 'Verse N.' marks in them ('Ver. N.' in Psalm 119):
    [(title, [(verse or None, raw)])]; None for the part of a section before
    its first mark."""
    sections = [("", [(None, "")])]
    position = 0
    for m in _PSALM_MARK.finditer(raw):
        title, parts = sections[-1]
        parts[-1] = (parts[-1][0], parts[-1][1] + raw[position:m.start()])
        if m.group(1) is not None:
            heading = squeeze(html.unescape(re.sub(r"<[^>]*>", "", m.group(1)))).rstrip(".")
            sections.append((heading, [(None, "")]))
            position = m.end()
        else:
            parts.append((int(m.group(2)), ""))
            position = m.start()
    sections[-1][1][-1] = (sections[-1][1][-1][0], sections[-1][1][-1][1] + raw[position:])
    return sections


def import_psalm_commentary(lib, module_name, out_dir, name, short, xrefs=NoCrossReferences(),
                            codepage=1252, language=""):
    """A commentary that gives each psalm in one entry (the Treasury of David):
    the piece of verse N gathers, section by section, what is said under
    'Verse N.'; what a section says before its first mark goes with that mark's
    verse, and a section without marks with the verse before it (verse 1 at
    the start).  The other books are there without pieces, so that places
    carry over from any Bible."""
    print("%s -> %s" % (module_name, shown(out_dir)))
    reader = BibleReader(lib.module(module_name))
    conv = CommentaryText()
    chapters_by_book = {book.osis: [[] for _ in range(len(reader.chapters(book.osis)))]
                        for book in BOOKS if book.osis != "Ps"}
    psalms = []
    for c, entries in enumerate(reader.chapters("Ps"), 1):
        pieces = collections.OrderedDict()     # verse -> [html], [last title]
        verse = 1
        for title, parts in psalm_sections("".join(entries[1:])):
            marked = [v for v, _ in parts if v is not None]
            for v, raw in parts:
                v = v if v is not None else (marked[0] if marked else verse)
                verse = v
                xrefs.add_from_osis(short, (19, c, v), raw)
                body = conv.convert(raw)
                if not body:
                    continue
                piece = pieces.setdefault(v, [[], None])
                if title and piece[1] != title:
                    piece[0].append("<b>%s</b>" % esc(title))
                    piece[1] = title
                piece[0].append(body)
        psalms.append([(v, "<br>".join(pieces[v][0])) for v in sorted(pieces)])
    chapters_by_book["Ps"] = psalms
    write_commentary(out_dir, name, short, chapters_by_book, codepage, language)


# ---------------------------------------------------------------------------
# Cross-references: the "TSK" folder, one file per book of the KJV's order,
# "[chapter]" sections with "verse = reference; reference; ..." lines.

_OSIS_REF = re.compile(r'<reference\b[^>]*\bosisRef="([^"]*)"')
_CROSS_NOTE = re.compile(r'<note\b[^>]*type="crossReference"[^>]*>(.*?)</note>', re.S)
_NOTE_ORIGIN = re.compile(r'<reference\b[^>]*type="annotateRef"[^>]*>.*?</reference>', re.S)


class CrossReferences:
    """The references cited for each verse (KJV numbering), in the order they
    are cited, each once.  A reference is kept when its first verse is a verse
    of the KJV; a range is cut at the end of its first chapter and a whole
    chapter stands for its first verse.  References to the noted verse itself
    are left out."""

    def __init__(self, verse_counts):
        self.counts = verse_counts
        self.lists = collections.defaultdict(list)   # (book, chapter, verse) -> [text]
        self.added = collections.Counter()            # source -> references
        self.dropped = collections.Counter()          # (source, reason) -> references

    def _target(self, ref):
        book, chapter, verse, end_chapter, end_verse = ref
        count = self.counts.get((book, chapter), 0) if book else 0
        verse = verse or 1
        if not count or verse > count:
            return None
        if end_chapter != chapter:
            end_verse = count if end_chapter > chapter else 0
        end_verse = min(end_verse, count)
        return book, chapter, verse, end_verse if end_verse > verse else verse

    def add(self, source, key, refs, same_chapter=True):
        if key[2] > self.counts.get(key[:2], 0):
            self.dropped[(source, "noted verse outside the KJV")] += len(refs)
            return
        for ref in refs:
            target = self._target(ref)
            if target is None:
                self.dropped[(source, "no such verse in the KJV")] += 1
                continue
            book, chapter, first, last = target
            if (book, chapter) == key[:2] and (not same_chapter or first <= key[2] <= last):
                self.dropped[(source, "into the noted chapter" if not same_chapter
                              else "the noted verse itself")] += 1
                continue
            text = reference_text(book, chapter, first, last)
            if text in self.lists[key]:
                self.dropped[(source, "repeated")] += 1
                continue
            self.lists[key].append(text)
            self.added[source] += 1

    def add_from_osis(self, source, key, raw, same_chapter=True):
        refs = [r for osis in _OSIS_REF.findall(raw) for r in parse_references(osis)]
        if refs:
            self.add(source, key, refs, same_chapter)

    def add_cross_reference_notes(self, lib, module_name, source):
        """The cross-reference notes of a Bible, plain English in each note."""
        reader = BibleReader(lib.module(module_name))
        for book in BOOKS:
            for c, entries in enumerate(reader.chapters(book.osis), 1):
                for v, raw in enumerate(entries[1:], 1):
                    for note in _CROSS_NOTE.findall(raw):
                        text = html.unescape(re.sub(r"<[^>]*>", " ", _NOTE_ORIGIN.sub("", note)))
                        self.add(source, (book.number, c, v), parse_references(text))

    def write(self, out_dir):
        by_book = collections.defaultdict(list)
        for key in sorted(self.lists):
            by_book[key[0]].append(key)
        for number, keys in sorted(by_book.items()):
            lines, chapter = [], None
            for _, c, v in keys:
                if c != chapter:
                    lines.append("[%d]" % c)
                    chapter = c
                lines.append("%d = %s" % (v, "; ".join(self.lists[(number, c, v)])))
            book = BOOKS[number - 1]
            write_bytes(os.path.join(out_dir, "%02d_%s.ini" % (number, book.code)),
                        encode(CRLF.join(lines) + CRLF, "cp1251"))
        total = sum(len(refs) for refs in self.lists.values())
        STATS.note("TSK: %d references for %d verses in %d books (%s)" % (
            total, len(self.lists), len(by_book),
            ", ".join("%s %d" % kv for kv in self.added.items())))
        STATS.note("TSK: left out: " + ", ".join(
            "%s %s %d" % (source, reason, n) for (source, reason), n in sorted(self.dropped.items())))
        return total, len(self.lists)


# ---------------------------------------------------------------------------
# Dictionaries

def write_dictionary(out_dir, basename, display_name, articles, codepage=1251):
    """articles: list of (word, html body with CRLF line ends).

    The index is Windows-1251, the system code page of the program, or UTF-8
    with UTF-8 articles.  The articles are in `codepage`; any other than
    Windows-1251 is declared by a line in front of the first article.  The
    heading of an article is written as the index writes its word, so that
    the program finds and removes it."""
    index_codec = "utf-8" if codepage == UTF8 else "cp1251"
    idx = [display_name]
    head = b"" if codepage == 1251 else (
        "<meta charset=%s>%s" % ("utf-8" if codepage == UTF8 else "windows-%d" % codepage,
                                 CRLF)).encode("ascii")
    chunks = [head]
    offset = len(head)
    for word, body in articles:
        article = (b"<h4>" + encode(esc(word), index_codec) + b"</h4>"
                   + encode("%s%s%s" % (CRLF, body, CRLF), codec(codepage)))
        if len(article) > MAX_ARTICLE:
            raise ValueError("article %s is %d bytes" % (word, len(article)))
        idx += [word, str(offset)]
        chunks.append(article)
        offset += len(article)
    write_bytes(os.path.join(out_dir, basename + ".htm"), b"".join(chunks))
    write_bytes(os.path.join(out_dir, basename + ".idx"),
                encode(CRLF.join(idx) + CRLF, index_codec))
    return offset


def split_article(word, body, stats_name, codepage=1251):
    """Split a long body at line ends into parts that fit MAX_ARTICLE."""
    limit = MAX_ARTICLE - 1024
    if len(encode(body, codec(codepage))) <= limit:
        return [(word, body)]
    lines = body.split(CRLF)
    parts, cur, size = [], [], 0
    for line in lines:
        n = len(encode(line, codec(codepage))) + 2
        if cur and size + n > limit:
            parts.append(cur)
            cur, size = [], 0
        cur.append(line)
        size += n
    if cur:
        parts.append(cur)
    names = [word] + ["%s (PART %d)" % (word, i) for i in range(2, len(parts) + 1)]
    out = []
    for i, part in enumerate(parts):
        text = CRLF.join(part)
        if i + 1 < len(parts):
            text += "<br>" + CRLF + "<i>Continued under %s.</i>" % esc(names[i + 1])
        if i > 0:
            text = "<i>Continued from %s.</i><br>%s%s" % (esc(names[i - 1]), CRLF, text)
        out.append((names[i], text))
    STATS.note("%s: article %s is too long for one article; split into %d parts"
               % (stats_name, word, len(parts)))
    return out


class LexiconText(MarkupConverter):
    """Strong's TEI entry -> HTML.  References: Hebrew '0NNN', Greek 'NNN'."""

    def empty(self, name, attrs, out, drop):
        if name == "lb" and not drop:
            out.append("<br>")

    def open(self, name, attrs, out):
        if name == "orth" and attrs.get("type") == "writing":
            return "drop"     # beta code transliteration
        if name == "ref" and "target" in attrs:
            return "ref"
        action = ""
        if name == "orth" and attrs.get("type") == "trans":
            action = "b"
        elif name == "orth":
            action = "orth"
        elif name == "pron" or (name == "hi" and attrs.get("rend") == "italic"):
            action = "i"
        elif name == "hi" and attrs.get("rend") == "bold":
            action = "b"
        elif name == "hi" and attrs.get("rend") == "super":
            action = "sup"
        elif name == "foreign":
            action = "i"
        elif name not in ("entryFree", "def", "orig", "ref", "hi", "etym",
                          "note", "sense"):
            STATS.unknown_tags["lexicon:" + name] += 1
        if action in ("b", "i", "sup"):
            out.append("<%s>" % action)
        elif action == "orth":
            out.append(" ")
        return action

    def close(self, action, out, start):
        if action in ("b", "i", "sup"):
            out.append("</%s>" % action)
        elif action == "orth":
            out.append(" ")
        elif action == "ref":
            label = "".join(out[start:])
            m = re.match(r"\s*([HG])0*(\d+)\s*$", label)
            if m:
                number = int(m.group(2))
                label = ("0%d" if m.group(1) == "H" else "%d") % number
            out[start:] = [label]

    def convert(self, raw):
        out = self.walk(raw)
        text = "".join(out)
        text = re.sub(r"<(b|i|sup)>\s*</\1>", "", text)
        text = tidy_breaks(text)
        return text.replace("<br>", "<br>" + CRLF)


def import_dictionary(lib, module_name, out_dir, basename, display_name, conv,
                      split=False, plain=False, codepage=1251):
    """Converts every entry; keys the source lists twice get one joined article."""
    print("%s -> %s" % (module_name, shown(os.path.join(out_dir, basename))))
    entries = []
    merged = []
    for key, raws in dictionary_entries(lib.module(module_name), plain):
        if len(raws) > 1:
            merged.append(key)
        entries.append((key, ("<br>" + CRLF).join(conv.convert(r) for r in raws)))
    # Words the index's Windows-1251 cannot write, or letters the articles'
    # code page lacks, make the whole dictionary UTF-8.
    if codepage != UTF8:
        words = set("".join(key for key, _ in entries))
        if text_codepage(1251, words, basename) == UTF8:
            codepage = UTF8
        else:
            codepage = text_codepage(codepage, set("".join(body for _, body in entries)),
                                     basename)
    articles = []
    for key, body in entries:
        if split:
            articles.extend(split_article(key, body, basename, codepage))
        else:
            articles.append((key, body))
    size = write_dictionary(out_dir, basename, display_name, articles, codepage)
    if merged:
        STATS.note("%s: key(s) listed twice in the source, articles joined: %s"
                   % (basename, ", ".join(merged)))
    return articles, size


def import_lexicon(lib, module_name, out_dir, basename, display_name):
    articles, size = import_dictionary(lib, module_name, out_dir, basename, display_name,
                                       LexiconText())
    STATS.note("%s: %d articles, %d bytes, words %s..%s"
               % (basename, len(articles), size, articles[0][0], articles[-1][0]))


def osis_to_ref(osis_ref):
    """'Exod.6.16-Exod.6.20' -> 'Ex 6:16-20'; None if a book is unknown."""
    sides = osis_ref.split("-")
    if len(sides) > 2:
        return None
    parsed = []
    for side in sides:
        parts = side.split(".")
        if parts[0] not in BOOK_BY_OSIS or not all(p.isdigit() for p in parts[1:]):
            return None
        parsed.append((parts[0], [int(p) for p in parts[1:]]))
    book, first = parsed[0]
    text = ref_abbrev(BOOK_BY_OSIS[book]) + " " + ":".join(map(str, first))
    if len(parsed) == 2:
        book2, last = parsed[1]
        if book2 != book:
            return None
        if len(first) == 2 and len(last) == 2 and first[0] == last[0]:
            text += "-%d" % last[1]
        else:
            text += "-" + ":".join(map(str, last))
    return text


class NaveText(MarkupConverter):
    """Nave's TEI entry -> HTML with Bible references as links."""

    def empty(self, name, attrs, out, drop):
        if name == "lb":
            out.append("<br>")

    def open(self, name, attrs, out):
        if name == "ref" and "osisRef" in attrs:
            return ("bible", attrs["osisRef"])
        if name == "item":
            out.append("<br>&nbsp;&nbsp;&nbsp;&nbsp;")
        elif name == "list":
            return "list"
        elif name not in ("entryFree", "def", "ref", "hi"):
            STATS.unknown_tags["nave:" + name] += 1
        return ""

    def close(self, action, out, start):
        if isinstance(action, tuple):
            label = squeeze("".join(out[start:]))
            target = osis_to_ref(action[1])
            if target and label:
                out[start:] = ['<a href="%s">%s</a>' % (target, label)]
        elif action == "list":
            out.append("<br>")

    def convert(self, raw):
        text = tidy_breaks("".join(self.walk(raw)))
        return text.replace("<br>", "<br>" + CRLF)


def import_naves(lib, module_name, out_dir, basename, display_name):
    articles, size = import_dictionary(lib, module_name, out_dir, basename, display_name,
                                       NaveText(), split=True)
    STATS.note("%s: %d articles, %d bytes" % (basename, len(articles), size))


# ---------------------------------------------------------------------------
# Template and README

TEMPLATE = ("<h1>%HEAD%</h1>" + CRLF + CRLF + "<font size=+1>" + CRLF + "%TEXT%"
            + CRLF + "</font>" + CRLF + CRLF
            + '<A NAME="#endofchapterNMFHJAHSTDGF123">' + CRLF
            + "<BR>" * 20 + CRLF)

README = """\
# Bundled module library

Generated from Debian's SWORD packages by the module installer's converter
(`src/install/sword_import.py`); do not edit by hand. Regenerate with
`tools/import_sword.sh`, which installs python3-sword and the packages below,
builds `lectorix-install` and runs

    build/lectorix-install --batch --library --to library

and checks the result with `python3 tools/check_library.py library`.

| Path | Content | Debian package (SWORD module) | Licence |
| --- | --- | --- | --- |
| `kjv/` | King James Version, 1769 text, with Strong's numbers | sword-text-kjv (engKJV2006eb) | public domain |
| `web/` | World English Bible, with the deuterocanonical books | sword-text-web (engWEB2015eb) | public domain |
| `rv1909/` | Reina-Valera 1909 (Spanish), with Strong's numbers | sword-text-sparv (spaRV1909eb) | public domain |
| `Commentaries/mhcc/` | Matthew Henry's Concise Commentary | sword-comm-mhcc (MHCC) | public domain |
| `Commentaries/scofield/` | Scofield Reference Notes, 1917 edition | sword-comm-scofield (Scofield) | public domain |
| `Commentaries/tdavid/` | C. H. Spurgeon's Treasury of David (Psalms) | sword-comm-tdavid (TDavid) | public domain |
| `Commentaries/kjv-notes/`, `web-notes/` | the footnotes and cross-reference notes of the KJV and the WEB | sword-text-kjv, sword-text-web | public domain |
| `TSK/` | cross-references: {tsk_refs} references for {tsk_verses} verses | gathered from the four sources below | public domain |
| `Strongs/hebrew.idx`, `.htm` | Strong's Hebrew Lexicon, words 00001-08674 | sword-dict-strongs-hebrew (StrongsHebrew) | public domain |
| `Strongs/greek.idx`, `.htm` | Strong's Greek Lexicon, words 00001-05624 | sword-dict-strongs-greek (StrongsGreek) | public domain |
| `Dictionaries/naves.idx`, `.htm` | Nave's Topical Bible | sword-dict-naves (Nave) | public domain |
| `templates/default/text.htm` | page template | written by the importer | - |

Bible and commentary modules: a folder with `lectorix.ini` and one HTML file
per book (`01_gen.htm` .. `66_rev.htm`), Windows-1252. Dictionaries: `NAME.idx`
(display name, then word / byte offset pairs) and `NAME.htm` (the articles),
Windows-1251. All files use CR LF; characters the code page lacks are `&#NNNN;`.
The Reina-Valera has the Spanish book names and abbreviations of SWORD's
Spanish locale, followed by the English abbreviation used in references.

The footnotes and cross-reference notes of a Bible are a commentary beside it,
`Commentaries/<name>-notes/` ("King James Version notes"), keyed to the same
verses. The books beyond the 66 (the WEB's deuterocanonical books) follow
Revelation, from book 67 on (`Apocrypha = Y`). Left out of the Bibles: section
headings (also the Hebrew letters of Psalm 119 and the WEB's speaker labels in
the Song of Solomon), book introductions, red-letter markup, preface and
glossary. Psalm titles stand in italics at the start of verse 1; the KJV keeps
its paragraph signs and, in italics after the last verse of the epistles, their
subscriptions.

Commentaries keep line breaks and make their scripture references links
(`HTMLFilter = <br><a></a>`). In MHCC and the Scofield notes, book and chapter
introductions are part of the piece for verse 1. The Treasury of David gives
each psalm in one entry; here the piece of verse N gathers, section by section
(exposition, explanatory notes, hints to preachers), what the psalm's entry says
under "Verse N." ("Ver. N." in Psalm 119); what a section says before its first
such mark goes with that mark's verse. It has the other books too, without
pieces.

`TSK/` holds one file per book, `NN_code.ini` with NN the book's number in the
KJV's order: a section `[C]` per chapter and a line `V = Gen 1:1; Ps 23:1-3`
per verse, in the KJV's numbering, Windows-1251 (plain ASCII). The references
are those the public-domain notes give for each verse, in the order they are
cited, each once: Scofield's notes ({tsk_scofield}), the Treasury of David
({tsk_tdavid}, under the verse of its "Verse N." mark), MHCC ({tsk_mhcc}, its
references outside the noted chapter: those inside are its outlines) and the
WEB's cross-reference notes ({tsk_web}). A reference of a commentary piece
counts for the verse the piece starts at. Only references whose first verse is
a verse of the KJV are kept; a range that runs into the next chapter is cut at
the end of its first chapter, a whole chapter stands for its first verse, and a
reference to the noted verse itself is left out.

Not generated, kept by hand: `splash.png`, the start-up picture, and the
interface languages. `english.lng` holds the interface texts in English as
`Key = Value` lines (Windows-1251 text, CR LF line ends): the program's
messages, the names of the search ranges, the error texts by their four-digit
codes, and the window texts keyed by window and control name
(`MainForm.Caption`).
"""


# ---------------------------------------------------------------------------

# Packages the library reads in a way of their own; a user's conversion of
# the same package reads them the same way. WEB's Strong's numbers are not
# tagged word by word ("In 430 the 853 beginning"): they are left out. The
# Treasury of David gives each psalm in one entry, cut here by its "Verse N."
# marks.
PACKAGE_CHOICES = {
    "engWEB2015eb": {"strongs": False},
    "TDavid": {"psalms": True},
}


def generate(out, sword_dir):
    _ROOT[0] = out
    lib = SwordLibrary(sword_dir)
    kjv = import_bible(lib, "engKJV2006eb", os.path.join(out, "kjv"),
                       "King James Version", "KJV", strongs=True,
                       notes_dir=notes_destination(os.path.join(out, "kjv")))
    import_bible(lib, "engWEB2015eb", os.path.join(out, "web"),
                 "World English Bible", "WEB",
                 strongs=PACKAGE_CHOICES["engWEB2015eb"].get("strongs", True),
                 notes_dir=notes_destination(os.path.join(out, "web")))
    import_bible(lib, "spaRV1909eb", os.path.join(out, "rv1909"),
                 "Reina-Valera 1909", "RV1909", strongs=True,
                 books=localized_books(sword_dir, "es"))
    xrefs = CrossReferences(kjv)
    commentaries = os.path.join(out, "Commentaries")
    import_commentary(lib, "Scofield", os.path.join(commentaries, "scofield"),
                      "Scofield Reference Notes", "Scofield", xrefs)
    import_psalm_commentary(lib, "TDavid", os.path.join(commentaries, "tdavid"),
                            "Treasury of David", "TDavid", xrefs)
    import_commentary(lib, "MHCC", os.path.join(commentaries, "mhcc"),
                      "Matthew Henry's Concise Commentary", "MHCC", xrefs,
                      same_chapter_refs=False)
    xrefs.add_cross_reference_notes(lib, "engWEB2015eb", "WEB")
    tsk_refs, tsk_verses = xrefs.write(os.path.join(out, "TSK"))
    import_lexicon(lib, "StrongsHebrew", os.path.join(out, "Strongs"), "hebrew",
                   "Strong's Hebrew Lexicon")
    import_lexicon(lib, "StrongsGreek", os.path.join(out, "Strongs"), "greek",
                   "Strong's Greek Lexicon")
    import_naves(lib, "Nave", os.path.join(out, "Dictionaries"), "naves",
                 "Nave's Topical Bible")
    write_bytes(os.path.join(out, "templates", "default", "text.htm"),
                TEMPLATE.encode("ascii"))
    readme = README.format(
        tsk_refs="{:,}".format(tsk_refs), tsk_verses="{:,}".format(tsk_verses),
        **{"tsk_" + source.lower(): "{:,}".format(xrefs.added[source])
           for source in ("Scofield", "TDavid", "MHCC", "WEB")})
    write_bytes(os.path.join(out, "README.md"), readme.encode("utf-8"))
    if STATS.unknown_tags:
        STATS.note("markup passed through without special handling: " + ", ".join(
            "%s x%d" % kv for kv in sorted(STATS.unknown_tags.items())))


class PlainText:
    """Entries that plain_entry has already made HTML."""

    @staticmethod
    def convert(raw):
        return raw.replace("<br>", "<br>" + CRLF)


_TEI_ELEMENT = re.compile(r"<(entryFree|orth|superentry|def)\b")


def module_markup(module):
    """The markup of a module's entries: its SourceType, and for a dictionary
    that names none, TEI when its first entries are written in TEI's elements
    (Debian's Strong's Hebrew lexicon declares nothing)."""
    declared = (module.getConfigEntry("SourceType") or "").strip().upper()
    if declared or "Lexicon" not in (module.getType() or ""):
        return declared
    module.setPosition(Sword.SW_POSITION(1))   # top
    for _ in range(20):
        err = module.popError()
        if (ord(err) if isinstance(err, str) and err else err or 0):
            break
        if _TEI_ELEMENT.search(module.getRawEntry() or ""):
            return "TEI"
        module.increment()
    return declared


def notes_destination(dest):
    """Where the notes of the Bible converted at dest go: "Commentaries/<dest>-notes"
    beside it (lectorix-install moves them with the Bible)."""
    return os.path.join(os.path.dirname(dest), "Commentaries", os.path.basename(dest) + "-notes")


def convert_module(lib, sword_dir, name, kind, codepage, dest):
    """One module of a user's choice into dest (a folder for Bibles and
    commentaries, the name of a .idx/.htm pair for dictionaries)."""
    module = lib.module(name)
    title = (module.getDescription() or name).strip()
    short = (module.getConfigEntry("Abbreviation") or name).strip()
    markup = module_markup(module)
    choices = PACKAGE_CHOICES.get(name, {})
    language = (module.getConfigEntry("Lang") or "en").strip()
    if kind == "bible":
        features = " ".join(module.getConfigEntry(key) or ""
                            for key in ("Feature", "GlobalOptionFilter"))
        strongs = markup == "OSIS" and "Strong" in features and choices.get("strongs", True)
        books, extra_names = BOOKS, None
        if os.path.exists(os.path.join(sword_dir, "locales.d", language + "-utf8.conf")):
            books = localized_books(sword_dir, language)
            extra_names = localized_extra_names(sword_dir, language)
        import_bible(lib, name, dest, title, short, strongs, books, codepage,
                     plain=markup != "OSIS", notes_dir=notes_destination(dest),
                     extra_names=extra_names, language=language)
    elif kind == "commentary" and choices.get("psalms") and markup == "OSIS":
        import_psalm_commentary(lib, name, dest, title, short, codepage=codepage,
                                language=language)
    elif kind == "commentary":
        import_commentary(lib, name, dest, title, short, codepage=codepage,
                          plain=markup != "OSIS", language=language)
    elif kind == "dictionary":
        lexicon = any(f in (module.getConfigEntry("Feature") or "")
                      for f in ("GreekDef", "HebrewDef"))
        if markup == "TEI":
            conv, plain = (LexiconText() if lexicon else NaveText()), False
        elif markup == "OSIS":
            conv, plain = CommentaryText(), False
        else:
            conv, plain = PlainText(), True
        articles, _ = import_dictionary(lib, name, os.path.dirname(dest),
                                        os.path.basename(dest), title, conv,
                                        split=True, plain=plain, codepage=codepage)
        if not articles:
            raise ConversionError("the dictionary holds no articles (its files may be damaged)")
    else:
        raise ConversionError("modules of the kind %s cannot be converted" % kind)


def convert(out, sword_dir, specs):
    """Each (name, kind, codepage, dest) below out; a failure ends that module
    only.  Returns the number that failed."""
    _ROOT[0] = out
    _UTF8_WHEN_NEEDED[0] = True
    lib = SwordLibrary(sword_dir)
    failed = 0
    for i, (name, kind, codepage, dest) in enumerate(specs, 1):
        report("step %d %d %s" % (i, len(specs), name))
        try:
            if int(codepage) not in CHARSETS:
                raise ConversionError("code page %s is not one of Windows" % codepage)
            convert_module(lib, sword_dir, name, kind, int(codepage), os.path.join(out, dest))
            report("done " + name)
        except Exception as e:     # noqa: BLE001 - any failure is that module's
            failed += 1
            reason = " ".join(str(e).split()) or type(e).__name__
            report("failed %s\t%s" % (name, reason))
    return failed


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = ap.add_subparsers(dest="command", required=True)
    lib = sub.add_parser("library", help="write the bundled module library into --out")
    lib.add_argument("--out", required=True)
    lib.add_argument("--sword", default="/usr/share/sword",
                     help="SWORD library folder (default: /usr/share/sword)")
    conv = sub.add_parser("convert", help="convert the modules named into --out")
    conv.add_argument("--out", required=True)
    conv.add_argument("--sword", default="/usr/share/sword")
    # The modules come last, after "--", four words each, so that no module
    # name is read as an option.
    conv.add_argument("modules", nargs="+", metavar="NAME KIND CODEPAGE DEST")
    args = ap.parse_args(argv)
    if args.command == "convert":
        if len(args.modules) % 4:
            ap.error("each module takes four words: NAME KIND CODEPAGE DEST")
        args.module = [args.modules[i:i + 4] for i in range(0, len(args.modules), 4)]

    if args.command == "library":
        generate(args.out, args.sword)
        print("done: %s" % args.out)
        return 0
    return 1 if convert(args.out, args.sword, args.module) else 0


if __name__ == "__main__":
    sys.exit(main())
