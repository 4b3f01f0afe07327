#pragma once

// A page saved as an HTML file keeps its 8-bit text and says which code page
// it is in, so that a browser shows it right.

#include "text/files.h"

// The lines of `page` with a declaration of `codePage` in front of them, unless
// the page declares a character set of its own.
StringList WithCharsetDeclaration(const StringList& page, int codePage);
