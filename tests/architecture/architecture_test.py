#!/usr/bin/env python3
"""Checks the include rules between the folders of src/.

    architecture_test.py SRC        checks the tree SRC
    architecture_test.py --self     checks that each rule catches a breach

The engine folders (text, module, i18n, reference) and the shell
(app/shell) include no Qt and nothing of the window; each engine folder
includes only the folders below it; panes, dialogs and the shell never
include the main window (app/main_form.h, app/main_form_ui.h), and panes
include nothing of app/ but the shell.
"""
import os
import re
import sys
import tempfile

# What each Qt-free folder may include, by the folder of the included file.
ENGINE_LAYERS = {
    "text": {"text"},
    "module": {"text", "module"},
    "i18n": {"text", "i18n"},
    "reference": {"text", "module", "i18n", "reference"},
    "app/shell": {"text", "module", "i18n", "reference", "app/shell"},
}
MAIN_WINDOW = {"app/main_form.h", "app/main_form_ui.h"}
# Files of an engine folder that belong to the window all the same.
WINDOW_FILE = re.compile(r"_qt\.(h|cpp)$")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
QT_HEADER = re.compile(r"^Q[A-Za-z]|^Qt[A-Za-z]*/")


def folder_of(path):
    """The rule folder of a path relative to src/: app/shell, panes, text ..."""
    parts = path.split("/")
    if parts[0] == "app" and len(parts) > 2 and parts[1] == "shell":
        return "app/shell"
    return parts[0] if len(parts) > 1 else ""


def breaches(src):
    found = []
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            found += file_breaches(rel, text)
    return found


def file_breaches(rel, text):
    folder = folder_of(rel)
    found = []
    for kind, included in INCLUDE.findall(text):
        what = f"{rel} includes {included}"
        if kind == "<":
            if folder in ENGINE_LAYERS and not WINDOW_FILE.search(rel) and QT_HEADER.match(included):
                found.append(f"{what}: {folder} is Qt-free")
            continue
        target = folder_of(included)
        if folder in ("panes", "dialogs", "app/shell") and included in MAIN_WINDOW:
            found.append(f"{what}: {folder} reaches the main window only through its host")
        elif folder == "panes" and target == "app":
            found.append(f"{what}: a pane includes nothing of app/ but the shell")
        elif (folder in ENGINE_LAYERS and not WINDOW_FILE.search(rel)
              and target and target not in ENGINE_LAYERS[folder]):
            found.append(f"{what}: {folder} may include only {', '.join(sorted(ENGINE_LAYERS[folder]))}")
    return found


# Each breach the rules must catch, and files that keep them.
SELF_CASES = [
    ("panes/a_pane.cpp", '#include "app/main_form.h"', True),
    ("panes/a_pane.cpp", '#include "app/main_form_ui.h"', True),
    ("panes/a_pane.cpp", '#include "app/pane_layout.h"', True),
    ("panes/a_pane.cpp", '#include "app/shell/settings.h"\n#include <QWidget>', False),
    ("dialogs/a_dialog.cpp", '#include "app/main_form.h"', True),
    ("app/shell/history.cpp", '#include "app/main_form_ui.h"', True),
    ("app/shell/history.cpp", "#include <QString>", True),
    ("app/shell/history.cpp", '#include "platform/services.h"', True),
    ("app/shell/history.cpp", '#include "module/bible.h"\n#include <string>', False),
    ("text/a.cpp", '#include "module/bible.h"', True),
    ("text/a.cpp", '#include "app/shell/settings.h"', True),
    ("module/a.cpp", '#include "reference/dict.h"', True),
    ("module/a.cpp", "#include <QtCore/QString>", True),
    ("reference/a.cpp", '#include "ui/widgets.h"', True),
    ("reference/a.cpp", '#include "module/bible.h"\n#include "i18n/multi_language.h"', False),
    ("i18n/a.cpp", '#include "module/bible.h"', True),
    ("i18n/form_qt.cpp", '#include "platform/services.h"\n#include <QWidget>', False),
    ("app/main_form_ui.cpp", '#include "app/main_form.h"\n#include <QWidget>', False),
]


def self_test():
    failures = 0
    with tempfile.TemporaryDirectory() as src:
        for rel, text, breach in SELF_CASES:
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text + "\n")
            got = bool(breaches(src))
            os.remove(path)
            if got != breach:
                failures += 1
                print(f"rule missed: {rel} with {text!r}: expected {'a breach' if breach else 'none'}")
    return failures


def main():
    if sys.argv[1:] == ["--self"]:
        return 1 if self_test() else 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = breaches(sys.argv[1])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
