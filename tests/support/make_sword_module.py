#!/usr/bin/python3
"""Writes a small SWORD Bible for the installer's tests.

Usage:  /usr/bin/python3 make_sword_module.py ROOT NAME

Makes ROOT/mods.d/NAME.conf and a raw-text module of a few OSIS verses
(Genesis 1:1-3 with Strong's numbers, John 3:16) under ROOT/modules.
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
    main(sys.argv[1], sys.argv[2])
