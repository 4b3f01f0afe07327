#pragma once

namespace codepage_data {

struct CodePageTable {
    int codePage;
    const char16_t* unicode;    // byte -> UTF-16 code unit (U+FFFD where the byte is undefined)
    const unsigned char* lower; // byte -> lower-case byte of the same code page
    const unsigned char* upper; // byte -> upper-case byte of the same code page
};

extern const CodePageTable kTables[];
extern const int kTableCount;

} // namespace codepage_data
