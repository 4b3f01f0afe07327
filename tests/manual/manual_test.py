#!/usr/bin/env python3
"""Checks the HTML manual under help/: every page is well-formed UTF-8 HTML that
declares its character set, every link and picture points to a file (and
anchor) inside the manual, nothing is fetched from elsewhere, and every language
has the same pages.

    manual_test.py HELP_FOLDER

runs the checks on HELP_FOLDER and, first, on small broken manuals made for the
test, to make sure each check catches what it is for."""

import os
import sys
import tempfile
import unittest
from html.parser import HTMLParser
from urllib.parse import unquote, urlsplit

VOID_ELEMENTS = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                 "source", "track", "wbr"}
# Attributes that make the browser load or open something.
URL_ATTRIBUTES = {"href", "src"}


class PageParser(HTMLParser):
    """Collects the problems of one page's markup and its links and anchors."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.problems = []
        self.open_tags = []
        self.links = []  # (tag, url)
        self.anchors = set()
        self.charset = None
        self.lang = None
        self.title = ""
        self.in_title = False

    def where(self):
        line, column = self.getpos()
        return f"line {line}, column {column + 1}"

    def handle_starttag(self, tag, attrs):
        values = dict(attrs)
        if tag == "html":
            self.lang = values.get("lang")
        if tag == "meta" and "charset" in values:
            self.charset = (values["charset"] or "").lower()
        if tag == "script":
            self.problems.append(f"{self.where()}: <script> is not allowed")
        if tag == "title":
            self.in_title = True
        for name in ("id", "name"):
            if values.get(name):
                self.anchors.add(values[name])
        for name in URL_ATTRIBUTES:
            if name in values:
                self.links.append((tag, values[name] or "", self.where()))
        if "style" in values and "url(" in (values["style"] or ""):
            self.problems.append(f"{self.where()}: style attribute loads a file")
        if tag not in VOID_ELEMENTS:
            self.open_tags.append((tag, self.where()))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID_ELEMENTS:
            self.open_tags.pop()

    def handle_endtag(self, tag):
        if tag == "title":
            self.in_title = False
        if tag in VOID_ELEMENTS:
            self.problems.append(f"{self.where()}: </{tag}> closes a void element")
            return
        if not self.open_tags:
            self.problems.append(f"{self.where()}: </{tag}> closes nothing")
            return
        expected, opened = self.open_tags[-1]
        if expected != tag:
            self.problems.append(
                f"{self.where()}: </{tag}> where <{expected}> of {opened} is still open")
            if any(t == tag for t, _ in self.open_tags):
                while self.open_tags and self.open_tags[-1][0] != tag:
                    self.open_tags.pop()
                self.open_tags.pop()
            return
        self.open_tags.pop()

    def handle_data(self, data):
        if self.in_title:
            self.title += data


def read_page(path):
    """The parsed page, or None with a problem when the file is not UTF-8."""
    with open(path, "rb") as f:
        raw = f.read()
    parser = PageParser()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as error:
        parser.problems.append(f"not UTF-8: {error}")
        return parser
    parser.feed(text)
    parser.close()
    for tag, opened in parser.open_tags:
        parser.problems.append(f"<{tag}> of {opened} is never closed")
    if parser.charset != "utf-8":
        parser.problems.append('no <meta charset="utf-8">')
    if not parser.title.strip():
        parser.problems.append("no title")
    return parser


def language_folders(help_folder):
    return sorted(entry for entry in os.listdir(help_folder)
                  if os.path.isfile(os.path.join(help_folder, entry, "index.html")))


def pages_of(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _, names in os.walk(folder) for name in names
                  if name.endswith(".html"))


def check_manual(help_folder):
    """All problems of the manual in help_folder, one text each."""
    help_folder = os.path.realpath(help_folder)
    problems = []
    languages = language_folders(help_folder)
    if not languages:
        return [f"{help_folder}: no language folder with an index.html"]

    parsed = {}
    for language in languages:
        for page in pages_of(os.path.join(help_folder, language)):
            path = os.path.join(help_folder, language, page)
            parsed[path] = read_page(path)
            if parsed[path].lang != language:
                problems.append(f"{language}/{page}: lang=\"{parsed[path].lang}\", not \"{language}\"")

    # The same pages in every language.
    reference = set(pages_of(os.path.join(help_folder, languages[0])))
    for language in languages[1:]:
        other = set(pages_of(os.path.join(help_folder, language)))
        for page in sorted(reference - other):
            problems.append(f"{language}/: lacks {page} (present in {languages[0]}/)")
        for page in sorted(other - reference):
            problems.append(f"{languages[0]}/: lacks {page} (present in {language}/)")

    for path, page in sorted(parsed.items()):
        name = os.path.relpath(path, help_folder)
        problems.extend(f"{name}: {problem}" for problem in page.problems)
        for tag, url, where in page.links:
            parts = urlsplit(url)
            if parts.scheme or parts.netloc or url.startswith("/"):
                problems.append(f"{name}, {where}: <{tag}> points outside the manual: {url}")
                continue
            if not url:
                problems.append(f"{name}, {where}: <{tag}> with an empty address")
                continue
            target = os.path.realpath(os.path.join(os.path.dirname(path), unquote(parts.path))) \
                if parts.path else path
            if os.path.commonpath([target, help_folder]) != help_folder:
                problems.append(f"{name}, {where}: {url} leaves the manual's folder")
                continue
            if not os.path.isfile(target):
                problems.append(f"{name}, {where}: {url} does not exist")
                continue
            if parts.fragment:
                if target not in parsed:
                    parsed[target] = read_page(target)
                if unquote(parts.fragment) not in parsed[target].anchors:
                    problems.append(f"{name}, {where}: no anchor for {url}")
    return problems


PAGE = """<!DOCTYPE html>
<html lang="{lang}">
<head>
<meta charset="utf-8">
<title>Page</title>
<link rel="stylesheet" href="../style.css">
</head>
<body>
<h1 id="top">Page</h1>
{body}
</body>
</html>
"""


class BrokenManualTest(unittest.TestCase):
    """Each broken manual must be reported with the problem it was made to show."""

    def make_manual(self, folder, pages):
        os.makedirs(os.path.join(folder, "en"))
        os.makedirs(os.path.join(folder, "ru"))
        with open(os.path.join(folder, "style.css"), "w") as f:
            f.write("body {}\n")
        for name, content in pages.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content if isinstance(content, bytes) else content.encode("utf-8"))

    def problems_of(self, pages):
        with tempfile.TemporaryDirectory() as folder:
            self.make_manual(folder, pages)
            return check_manual(folder)

    def test_sound_manual_passes(self):
        page = PAGE.format(lang="en", body='<p><a href="other.html#top">x</a></p>')
        other = PAGE.format(lang="en", body="<p>Другая страница.</p>")
        pages = {"en/index.html": page, "en/other.html": other,
                 "ru/index.html": page.replace('lang="en"', 'lang="ru"'),
                 "ru/other.html": other.replace('lang="en"', 'lang="ru"')}
        self.assertEqual(self.problems_of(pages), [])

    def test_each_fault_is_reported(self):
        cases = [
            ("missing page", '<p><a href="nowhere.html">x</a></p>', "nowhere.html does not exist"),
            ("missing anchor", '<p><a href="#gone">x</a></p>', "no anchor for #gone"),
            ("missing picture", '<p><img src="images/none.png" alt=""></p>', "images/none.png"),
            ("web address", '<p><a href="https://example.org/">x</a></p>', "points outside"),
            ("absolute path", '<p><img src="/usr/share/a.png" alt=""></p>', "points outside"),
            ("outside folder", '<p><a href="../../etc/passwd">x</a></p>', "leaves the manual"),
            ("unclosed tag", "<p><b>bold</p>", "still open"),
            ("stray end tag", "<p>x</p></li>", "</li> where <body>"),
            ("script", "<script>alert(1)</script>", "<script> is not allowed"),
        ]
        for label, body, expected in cases:
            with self.subTest(label):
                page = PAGE.format(lang="en", body=body)
                problems = self.problems_of({"en/index.html": page,
                                             "ru/index.html": PAGE.format(lang="ru", body="")})
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_page_faults(self):
        no_charset = PAGE.format(lang="en", body="").replace('<meta charset="utf-8">', "")
        latin1 = PAGE.format(lang="en", body="<p>caf\u00e9</p>").encode("latin-1")
        for label, page, expected in [("no charset", no_charset, "no <meta charset"),
                                      ("not UTF-8", latin1, "not UTF-8")]:
            with self.subTest(label):
                problems = self.problems_of({"en/index.html": page,
                                             "ru/index.html": PAGE.format(lang="ru", body="")})
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_languages_need_the_same_pages(self):
        page = PAGE.format(lang="en", body="")
        problems = self.problems_of({"en/index.html": page, "en/keys.html": page,
                                     "ru/index.html": page.replace('"en"', '"ru"')})
        self.assertIn("ru/: lacks keys.html (present in en/)", problems)


class ManualTest(unittest.TestCase):
    help_folder = None

    def test_manual(self):
        problems = check_manual(self.help_folder)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_languages(self):
        self.assertEqual(language_folders(self.help_folder), ["en", "ru"])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    ManualTest.help_folder = sys.argv.pop(1)
    unittest.main(verbosity=1)
