// The memo list's rules on a memo file of arbitrary lines. Input parts (cut at
// NUL): the file, a verse's key and a memo text. Giving the key a memo must
// leave the list sorted with that one memo for the key, found again as typed
// (made one line and trimmed); a blank text must leave the key without one.
// A note read from the text in each code page must be stored so that it
// reads back the same, a UTF-8 module's as well-formed UTF-8; every entry
// shows as well-formed UTF-8 in a list.

#include "fuzz_support.h"
#include "module/personal_lists.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/markup_text.h"
#include "text/string_procs.h"

#include <algorithm>
#include <cstdlib>

namespace {

int MemosOfKey(const StringList& memos, const std::string& key) {
    return static_cast<int>(
        std::count_if(memos.begin(), memos.end(),
                      [&](const std::string& entry) { return entry.starts_with(key); }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    StringList memos = SplitLines(parts[0]);
    std::stable_sort(memos.begin(), memos.end()); // as the file is loaded

    // A key as the program makes them: a module and a passage, then " $$$".
    std::string key = OneLine(parts[1]);
    std::erase(key, '$');
    key += " $$$";
    const std::string_view text = parts[2];

    SetMemo(memos, key, text);
    if (!std::is_sorted(memos.begin(), memos.end()))
        std::abort();
    std::string found;
    const bool has = FindMemo(memos, key, found);
    const std::string typed = Trim(OneLine(text));
    if (has != !typed.empty() || MemosOfKey(memos, key) != (has ? 1 : 0) || (has && found != typed))
        std::abort();

    SetMemo(memos, key, "  ");
    if (FindMemo(memos, key, found) || MemosOfKey(memos, key) != 0 ||
        !std::is_sorted(memos.begin(), memos.end()))
        std::abort();

    for (const int codePage : {1251, 1252, kUtf8CodePage}) {
        const std::string note = StoredNoteToUtf8(text, codePage);
        const std::string stored = NoteToStored(note, codePage);
        if (StoredNoteToUtf8(stored, codePage) != note)
            std::abort();
        // A UTF-8 module's notes are well-formed UTF-8 whatever was typed.
        if (codePage == kUtf8CodePage &&
            (ValidUtf8(stored) != stored ||
             ValidUtf8(NoteToStored(text, codePage)) != NoteToStored(text, codePage)))
            std::abort();
        // What the lists show is UTF-8, for every entry, cut or not.
        for (const std::string& entry : memos)
            for (const size_t maxBytes : {size_t{500}, entry.size() / 2})
                if (const std::string shown = ListEntryText(entry, codePage, maxBytes);
                    ValidUtf8(shown) != shown)
                    std::abort();
    }
    return 0;
}
