#!/usr/bin/python3
"""Writes a small SWORD Bible or lexicon for the installer's tests.

Usage:  /usr/bin/python3 make_sword_module.py ROOT NAME [lexicon]

Makes ROOT/mods.d/NAME.conf and a raw-text module of a few OSIS verses
(Genesis 1:1-3 with Strong's numbers, John 3:16) under ROOT/modules; with
"lexicon", an English Hebrew lexicon of two TEI entries whose words have
letters beyond ASCII (00430 'elohiym with circumflexes, 00433).
"""

import os
import sys

import Sword

VERSES = [
    ("Gen 1:1", '<w lemma="strong:H07225">In the beginning</w> <w lemma="strong:H0430">God</w> '
                '<w lemma="strong:H01254">created</w> the heaven and the earth.'),
    ("Gen 1:2", "And the earth was without form, and void."),
    ("Gen 1:3", "And God said, Let there be light: and there was light."),
    ("John 3:16", "For God so loved the world, that he gave his only begotten Son."),
]


ENTRIES = [
    ("00430", "<orth>'el\u00f4h\u00eeym</orth> plural of 0433; God"),
    ("00433", "<orth>'\u0115l\u00f4ahh</orth> a deity"),
]


def lexicon(root, name):
    data = "modules/lexdict/rawld/%s/" % name.lower()
    os.makedirs(os.path.join(root, "mods.d"), exist_ok=True)
    os.makedirs(os.path.join(root, data), exist_ok=True)
    with open(os.path.join(root, "mods.d", name.lower() + ".conf"), "w") as conf:
        conf.write("[%s]\nDataPath=./%s%s\nModDrv=RawLD\nSourceType=TEI\nEncoding=UTF-8\n"
                   "Lang=en\nDescription=A test lexicon\nFeature=HebrewDef\n"
                   % (name, data, name.lower()))
    if Sword.RawLD.createModule(os.path.join(root, data, name.lower())) not in (0, "\x00"):
        sys.exit("cannot create the module")
    manager = Sword.SWMgr(root)
    module = manager.getModule(name)
    for key, text in ENTRIES:
        module.setKeyText(key)
        module.setEntry(text, len(text.encode("utf-8")))


def main(root, name):
    data = "modules/texts/rawtext/%s/" % name.lower()
    os.makedirs(os.path.join(root, "mods.d"), exist_ok=True)
    os.makedirs(os.path.join(root, data), exist_ok=True)
    with open(os.path.join(root, "mods.d", name.lower() + ".conf"), "w") as conf:
        conf.write("[%s]\nDataPath=./%s\nModDrv=RawText\nSourceType=OSIS\nEncoding=UTF-8\n"
                   "Lang=en\nDescription=A test Bible\nFeature=StrongsNumbers\n"
                   "GlobalOptionFilter=OSISStrongs\nSomethingNew=unknown keys are kept\n"
                   % (name, data))
    # the bindings give the status as a character
    if Sword.RawText.createModule(os.path.join(root, data)) not in (0, "\x00"):
        sys.exit("cannot create the module")
    manager = Sword.SWMgr(root)  # the module lives only as long as its manager
    module = manager.getModule(name)
    for key, text in VERSES:
        module.setKeyText(key)
        module.setEntry(text, len(text.encode("utf-8")))


if __name__ == "__main__":
    if sys.argv[3:] == ["lexicon"]:
        lexicon(sys.argv[1], sys.argv[2])
    else:
        main(sys.argv[1], sys.argv[2])
