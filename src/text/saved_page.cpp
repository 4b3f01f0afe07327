/*
 * Puts a meta line naming the Windows code page in front of a page's lines, unless a scan finds
 * that some line already declares a charset.
 */
#include "text/saved_page.h"

#include "text/codepage.h"

#include <string>

namespace {

bool DeclaresCharset(const StringList& page) {
    for (const std::string& line : page) {
        const std::string lowered = LowerCase(line, 1252);
        const size_t meta = lowered.find("<meta");
        // Tag and charset must share a line, with the charset after the tag.
        if (meta != std::string::npos && lowered.find("charset", meta) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

StringList WithCharsetDeclaration(const StringList& page, int codePage) {
    if (DeclaresCharset(page))
        return page;
    StringList lines;
    lines.reserve(page.size() + 1);
    lines.push_back("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-" +
                    std::to_string(codePage) + "\">");
    lines.insert(lines.end(), page.begin(), page.end());
    return lines;
}
