#pragma once

// The word list of the dictionary pane: the words of one dictionary or of all,
// sorted without regard to case and each listed once, with the index of first
// letters that lets typing jump to the right block; and the choice of the
// dictionaries that hold a word.
//
// A list that takes in a UTF-8 dictionary is a UTF-8 list: every word is
// UTF-8 and the words are ordered by their Unicode folded forms, those without
// accents first, then with them, then the bytes. No collation of one language
// is used: the dictionaries declare none, a list can mix scripts, and the
// typed-prefix jump needs the words that share a folded beginning to stand
// together, which an order of folded code points guarantees. Otherwise the
// list is in the system code page, ordered by its lower-cased bytes.

#include "reference/dict.h"
#include "text/codepage.h"
#include "text/files.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

using TDictTable = std::vector<std::unique_ptr<TDict>>;

class TDicWordList {
public:
    // The words of `dictionaries` in table order; a word met again (in any
    // case) keeps the form it was first met in.
    void Fill(const std::vector<const TDict*>& dictionaries);
    void Clear();

    const StringList& Words() const { return words_; }
    int Count() const { return static_cast<int>(words_.size()); }
    // The code page of Words() and of the texts typed to locate them.
    int CodePage() const { return codePage_ != 0 ? codePage_ : SystemCodePage(); }

    // Position of the first word whose lower-cased first character is
    // `lowered`; -1 when no word begins with it.
    int FirstLetterPosition(char lowered) const;

    // The position to select for a typed text (Enter in the word box): the
    // word equal to it without regard to case, else the first word from the
    // block of its first letter that shares the longest prefix with it, else 0.
    // -1 when the text is blank (the selection stays) or the list is empty.
    int LocateDicWord(std::string_view typed) const;

    // The position to select while the text is typed: the first word of the
    // block of its first letter that begins with it (any case); 0 when no word
    // begins with its first letter; -1 when nothing changes.
    int LocateWhileTyping(std::string_view typed) const;

private:
    // Whether the first `length` characters of word `position` equal those of
    // `lowered` (which must hold that many).
    bool SharesPrefix(int position, std::string_view lowered, size_t length) const;

    int codePage_ = 0;
    StringList words_;
    // The words folded, and folded without accents (the order's key; in an
    // 8-bit list the same as lowered_).
    StringList lowered_;
    StringList bare_;
    // (lower-cased first character, position of its first word), in list order.
    std::vector<std::pair<char, int>> firstLetters_;
};

// The dictionaries that hold a word, in table order, and which of them to
// show: the one chosen as the word list's filter when it holds the word, else
// the first. `filterDictionary` is a table index, -1 for all dictionaries.
// `word` is in `wordCodePage` (0: the system code page).
struct TFoundIn {
    std::vector<int> Dictionaries;
    int Selected = -1; // index into Dictionaries; -1 when empty
};
TFoundIn FindHoldingDictionaries(const TDictTable& table, std::string_view word,
                                 int filterDictionary, int wordCodePage = 0);

// The first dictionary of the table with that name (exact comparison).
const TDict* DictionaryNamed(const TDictTable& table, std::string_view name);

// The "showword" command: "showword" NUMBER WORD, where NUMBER is a table index
// (1 when missing; a word that is no number throws EConvertError) and WORD is
// all the rest of the command, so that a headword of several words stays whole.
struct TShowWordCommand {
    int Dictionary = 1;
    std::string Word;
};
TShowWordCommand ReadShowWordCommand(std::string_view command);
