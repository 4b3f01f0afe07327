#pragma once

// The abbreviations page: the module's name, then every book with the list of
// abbreviations its descriptor gives, so that the user knows what to type in
// the address box. In the module's code page.

#include "text/files.h"

class TBible;

StringList AbbreviationsPage(const TBible& bible);
