/*
 * Turns RTF bytes into paragraphs, runs and tables in one pass from front to back. Braces push and
 * pop a TGroupState, control words change the state on top, and characters are filed by its
 * destination. 8-bit text gathers in bytes_ until FlushBytes converts it and adds it under the
 * state then on top, so code that changes the group, the format or the paragraph has to flush
 * first. The last paragraph of the document is the one being filled; it gets its table cell when
 * it ends. Read finishes by joining runs and completing the tables.
 */
#include "text/codepage.h"
#include "text/rtf.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// Groups nested deeper than this are skipped whole: no word processor writes
// them, and a damaged file must not cost memory or time for them.
constexpr size_t kMaxDepth = 200;
// ReadControl consumes a longer word to its end but passes on its first 32 letters; the longest
// word listed below has 18.
constexpr size_t kMaxWordLength = 32;

// Where the text of a group goes: into paragraphs, nowhere, or into the name of a font entry. In a
// colour table just the ';' that closes an entry counts. Nested groups inherit the destination.
enum class Destination { Body, Skip, FontTable, ColorTable };

struct TFont {
    std::string Name;
    int Charset = 0;
    int CodePage = 0; // \cpg of the entry; 0 when none
};

// What a group can change for itself. '{' copies the state on top and '}' drops the copy, which is
// how bold set inside a group ends with the group.
struct TGroupState {
    Destination Dest = Destination::Body;
    TRtfFormat Format;
    int Font = -1;
    int CodePage = 0;         // of 8-bit text in the font; 0: the document's
    int SkipAfterUnicode = 1; // \uc
    // Paragraph properties, reset by \pard.
    int LeftIndent = 0;
    int FirstIndent = 0;
    bool InTable = false;
};

// Indents beyond this (about 55 cm) are damage.
constexpr int kMaxIndent = 31680;

// Control words that open a destination the reader does not show.
bool IsSkippedDestination(std::string_view word) {
    // Looked up for the first word of a group. A group that opens with a word missing here keeps
    // the inherited destination and its text is shown: "fldinst" hides a field's instruction,
    // while the field's result, in a group of its own, stays visible.
    static constexpr std::array<std::string_view, 44> kSkipped = {"aftnsep",
                                                                  "aftnsepc",
                                                                  "annotation",
                                                                  "atnauthor",
                                                                  "atnid",
                                                                  "author",
                                                                  "bkmkend",
                                                                  "bkmkstart",
                                                                  "colorschememapping",
                                                                  "datastore",
                                                                  "docvar",
                                                                  "fldinst",
                                                                  "filetbl",
                                                                  "footer",
                                                                  "footerf",
                                                                  "footerl",
                                                                  "footerr",
                                                                  "footnote",
                                                                  "ftnsep",
                                                                  "ftnsepc",
                                                                  "generator",
                                                                  "header",
                                                                  "headerf",
                                                                  "headerl",
                                                                  "headerr",
                                                                  "info",
                                                                  "latentstyles",
                                                                  "listoverridetable",
                                                                  "listtable",
                                                                  "nonshppict",
                                                                  "object",
                                                                  "objdata",
                                                                  "pgdsctbl",
                                                                  "pict",
                                                                  "pntxta",
                                                                  "pntxtb",
                                                                  "revtbl",
                                                                  "rsidtbl",
                                                                  "shp",
                                                                  "stylesheet",
                                                                  "template",
                                                                  "themedata",
                                                                  "userprops",
                                                                  "xmlnstbl"};
    return std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end();
}

bool IsUnderlineOn(std::string_view word) {
    // The document knows one kind of underline, so each style here sets the same flag.
    static constexpr std::array<std::string_view, 17> kUnderlines = {
        "ul",         "uld",       "uldash",     "uldashd", "uldashdd", "uldb",
        "ulhwave",    "ulldash",   "ulth",       "ulthd",   "ulthdash", "ulthdashd",
        "ulthdashdd", "ulthldash", "ululdbwave", "ulw",     "ulwave"};
    return std::find(kUnderlines.begin(), kUnderlines.end(), word) != kUnderlines.end();
}

// Control words that stand for one character.
char32_t SpecialCharacter(std::string_view word) {
    // 0 can mark an unlisted word because no entry has that code. "nestcell" becomes a tab: tables
    // inside cells are not modelled, and their cells end up as text separated by tabs.
    static constexpr std::array<std::pair<std::string_view, char32_t>, 13> kSpecial = {{
        {"tab", U'\t'},
        {"line", U'\n'},
        {"nestcell", U'\t'},
        {"emdash", 0x2014},
        {"endash", 0x2013},
        {"bullet", 0x2022},
        {"lquote", 0x2018},
        {"rquote", 0x2019},
        {"ldblquote", 0x201C},
        {"rdblquote", 0x201D},
        {"emspace", 0x2003},
        {"enspace", 0x2002},
        {"qmspace", 0x2005},
    }};
    for (const auto& [name, code] : kSpecial)
        if (name == word)
            return code;
    return 0;
}

// Section and page breaks have no place in TRtfDocument and end the paragraph like \par.
bool IsParagraphEnd(std::string_view word) {
    return word == "par" || word == "sect" || word == "page";
}

// A cell border's line style (\brdrs, \brdrdb, ...); \brdrnone and the
// width and colour words are none.
bool IsBorderStyle(std::string_view word) {
    return word.starts_with("brdr") && word != "brdrnone" && word != "brdrw" && word != "brdrcf";
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class TRtfReader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
    explicit TRtfReader(std::string_view bytes) : in_(bytes) {}

    TRtfDocument Read() {
        // From here on there is an open paragraph, which AppendText and EndParagraph rely on when
        // they take back().
        document_.Paragraphs.emplace_back();
        while (pos_ < in_.size() && !finished_)
            Step();
        FlushBytes();
        // The \par that ends the last paragraph starts no other.
        if (document_.Paragraphs.size() > 1 && document_.Paragraphs.back().Runs.empty() &&
            endedWithParagraph_)
            document_.Paragraphs.pop_back();
        for (TRtfParagraph& paragraph : document_.Paragraphs)
            NormalizeRuns(paragraph);
        CompleteTables();
        return std::move(document_);
    }

private:
    void Step() {
        const char c = in_[pos_];
        if (c == '{') {
            ++pos_;
            OpenGroup();
        } else if (c == '}') {
            ++pos_;
            CloseGroup();
        } else if (c == '\\') {
            ++pos_;
            ReadControl();
        } else {
            ++pos_;
            if (c == '\r' || c == '\n')
                return;
            Character(static_cast<unsigned char>(c));
        }
    }

    bool Skipping() const {
        // An empty stack means text before the first brace of the document.
        return overflow_ > 0 || stack_.empty() || stack_.back().Dest == Destination::Skip;
    }

    void OpenGroup() {
        FlushBytes();
        // Groups past the limit are counted, not pushed, and CloseGroup counts them down first, so
        // the braces stay paired: with 200 open, the next '{' sets overflow_ to 1 and its '}' sets
        // it back to 0.
        if (overflow_ > 0 || stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        if (stack_.empty()) {
            if (started_) { // a second document after the first one ended
                finished_ = true;
                return;
            }
            started_ = true;
            stack_.emplace_back();
        } else {
            stack_.push_back(stack_.back());
        }
        // The next word or symbol may choose the destination; what is read after it may not.
        groupStart_ = true;
        unicodeSkip_ = 0;
    }

    void CloseGroup() {
        // Must precede pop_back: the waiting bytes belong to the group that is closing and to its
        // format.
        FlushBytes();
        unicodeSkip_ = 0;
        groupStart_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty())
            return; // a stray brace
        formatChanged_ = true;
        const Destination closed = stack_.back().Dest;
        stack_.pop_back();
        // An entry in a group of its own ends with that group even when the ';' is missing. An
        // inner group that was skipped has destination Skip and leaves the entry open.
        if (closed == Destination::FontTable && !stack_.empty() &&
            stack_.back().Dest == Destination::FontTable)
            EndFontEntry();
        if (stack_.empty())
            finished_ = true;
    }

    void ReadControl() {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const size_t start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_]))
            ++pos_;
        const std::string_view word = in_.substr(start, std::min(pos_ - start, kMaxWordLength));
        bool hasParameter = false;
        long long parameter = 0;
        bool negative = false;
        // A '-' is a sign only before a digit; otherwise it is left as text. "\li-360 x" gives the
        // word li with -360, and the text "x".
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            in_[pos_ + 1] >= '0' && in_[pos_ + 1] <= '9') {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
            hasParameter = true;
            // Further digits are consumed but no longer added, so a long number cannot overflow;
            // the clamp below then brings it into the range of int.
            if (parameter < 100000000000LL)
                parameter = parameter * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        // One space ends the control word and belongs to it; a second one is text.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        parameter = std::clamp(negative ? -parameter : parameter, -2147483647LL, 2147483647LL);
        ControlWord(word, hasParameter, static_cast<int>(parameter));
    }

    void ControlSymbol(char c) {
        const bool atGroupStart = groupStart_;
        groupStart_ = false;
        switch (c) {
        case '*':
            // \* marks a destination that a reader may ignore, so the whole group is skipped,
            // whatever word follows.
            if (atGroupStart && !stack_.empty())
                stack_.back().Dest = Destination::Skip;
            return;
        case '\'': {
            int value = -1;
            // Without two hex digits nothing more is consumed and what follows is read as text.
            // "\'cf" gives 12 * 16 + 15 = 207, a byte in the current code page.
            if (pos_ + 1 < in_.size()) {
                const int high = HexValue(in_[pos_]), low = HexValue(in_[pos_ + 1]);
                if (high >= 0 && low >= 0) {
                    value = high * 16 + low;
                    pos_ += 2;
                }
            }
            if (value >= 0)
                Character(static_cast<unsigned char>(value));
            return;
        }
        case '\\':
        case '{':
        case '}':
            Character(static_cast<unsigned char>(c));
            return;
        case '~':
            Special(0x00A0);
            return;
        case '_':
            Special(0x2011);
            return;
        case '\r':
        case '\n':
            // A backslash before a line break is \par. With CR LF the CR does this and Step drops
            // the LF, so one paragraph ends, not two.
            ControlWord("par", false, 0);
            return;
        case '\t':
            Special(U'\t');
            return;
        default: // \- (optional hyphen), \| and the rest show nothing
            CountSkipped();
            return;
        }
    }

    void ControlWord(std::string_view word, bool hasParameter, int parameter) {
        const bool atGroupStart = groupStart_;
        groupStart_ = false;
        if (overflow_ > 0 || stack_.empty())
            return;
        TGroupState& state = stack_.back();

        // Comes before the test for Skip, because the data of a skipped picture may contain braces
        // and backslashes that must not be read as RTF.
        if (word == "bin") {
            FlushBytes();
            // Binary data: skipped unread, even inside shown text.
            const size_t length =
                hasParameter && parameter > 0 ? static_cast<size_t>(parameter) : 0;
            pos_ += std::min(length, in_.size() - pos_);
            return;
        }
        if (state.Dest == Destination::Skip)
            return;
        if (word == "u" && hasParameter) {
            Unicode(parameter);
            return;
        }
        // A control word takes up one fallback position, like a character.
        if (unicodeSkip_ > 0) {
            --unicodeSkip_;
            return;
        }
        if (word == "uc") {
            state.SkipAfterUnicode = std::clamp(parameter, 0, 10);
            return;
        }
        if (atGroupStart &&
            (IsSkippedDestination(word) || word == "fonttbl" || word == "colortbl")) {
            FlushBytes();
            state.Dest = word == "fonttbl"    ? Destination::FontTable
                         : word == "colortbl" ? Destination::ColorTable
                                              : Destination::Skip;
            if (state.Dest == Destination::ColorTable)
                colors_.clear(), ResetColorEntry();
            return;
        }
        if (word == "ansicpg" && hasParameter) {
            if (IsKnownCodePage(parameter))
                ansiCodePage_ = parameter;
            return;
        }
        if (word == "deff" && hasParameter) {
            // Just the number is kept: the font table usually follows later, and \plain looks the
            // font up when it is needed.
            defaultFont_ = parameter;
            return;
        }
        if (state.Dest == Destination::FontTable) {
            FontTableWord(word, hasParameter, parameter);
            return;
        }
        if (state.Dest == Destination::ColorTable) {
            if (word == "red" || word == "green" || word == "blue") {
                // The three words may come in any order: red 255, green 128 and blue 0 add up to
                // 0xFF8000.
                const int shift = word == "red" ? 16 : word == "green" ? 8 : 0;
                colorEntry_ |= static_cast<std::uint32_t>(std::clamp(parameter, 0, 255)) << shift;
                colorEntrySet_ = true;
            }
            return;
        }
        BodyWord(state, word, hasParameter, parameter);
    }

    void BodyWord(TGroupState& state, std::string_view word, bool hasParameter, int parameter) {
        // A bare \b or \b1 switches on, \b0 switches off.
        const bool on = !hasParameter || parameter != 0;
        if (IsParagraphEnd(word)) {
            FlushBytes();
            EndParagraph(state, state.InTable);
            return;
        }
        if (TableOrParagraphWord(state, word, hasParameter, parameter))
            return;
        if (const char32_t special = SpecialCharacter(word)) {
            Special(special);
            return;
        }
        // The waiting text was written in the old format and has to be filed before any change.
        FlushBytes();
        TRtfFormat& format = state.Format;
        if (word == "plain") {
            format = TRtfFormat{};
            SelectFont(state, defaultFont_);
        } else if (word == "f" && hasParameter) {
            SelectFont(state, parameter);
        } else if (word == "fs" && hasParameter) {
            // Zero and negative sizes are ignored; the upper limit of 3276 half points is 1638
            // points.
            if (parameter > 0)
                format.HalfPoints = std::min(parameter, 3276);
        } else if (word == "b") {
            format.Bold = on;
        } else if (word == "i") {
            format.Italic = on;
        } else if (IsUnderlineOn(word)) {
            format.Underline = on;
        } else if (word == "ulnone") {
            format.Underline = false;
        } else if (word == "cf" && hasParameter) {
            const auto index = static_cast<size_t>(std::max(parameter, 0));
            // An index outside the table, or an entry without components such as the usual empty
            // first one, means the default colour.
            format.HasColor = index < colors_.size() && colors_[index].first;
            format.Color = format.HasColor ? colors_[index].second : 0;
        } else {
            return;
        }
        formatChanged_ = true;
    }

    // Paragraph and table properties; false for any other word.
    bool TableOrParagraphWord(TGroupState& state, std::string_view word, bool hasParameter,
                              int parameter) {
        if (word == "pard") {
            justEndedParagraph_ = false;
            state.LeftIndent = state.FirstIndent = 0;
            state.InTable = false;
        } else if ((word == "li" || word == "lin") && hasParameter) {
            state.LeftIndent = std::clamp(parameter, -kMaxIndent, kMaxIndent);
        } else if (word == "fi" && hasParameter) {
            state.FirstIndent = std::clamp(parameter, -kMaxIndent, kMaxIndent);
        } else if (word == "intbl") {
            state.InTable = true;
        } else if (word == "trowd") {
            // \trowd starts a row definition from nothing; \cellx then adds the right edge of one
            // column at a time. The definition reaches the table when EnterTable runs.
            rowCells_.clear();
            rowBorders_ = false;
            cellBorder_ = false;
        } else if (word == "cellx" && hasParameter) {
            if (rowCells_.size() < kMaxCells)
                rowCells_.push_back(std::clamp(parameter, -kMaxIndent, kMaxIndent));
        } else if (word.starts_with("clbrdr")) {
            // Lines at the sides of cells make a grid; a line under the
            // heading alone is none.
            cellBorder_ = word == "clbrdrl" || word == "clbrdrr";
        } else if (IsBorderStyle(word) || word == "brdrnone") {
            rowBorders_ = rowBorders_ || (cellBorder_ && word != "brdrnone");
            cellBorder_ = false;
        } else if (word == "cell") {
            FlushBytes();
            // A \par right before \cell ends the cell's last paragraph and
            // starts no other (an empty paragraph begun with \pard is one).
            const auto& paragraphs = document_.Paragraphs;
            // For "a\par\cell" the \par has filed "a" in cell 0 and opened an empty paragraph;
            // \cell leaves that one open for the next cell and just moves on to cell 1. The
            // paragraph before has to be in this very cell, or an empty cell would be lost.
            const bool parEnded = justEndedParagraph_ && paragraphs.back().Runs.empty() &&
                                  paragraphs.size() > 1 && table_ >= 0 &&
                                  paragraphs[paragraphs.size() - 2].Table == table_ &&
                                  paragraphs[paragraphs.size() - 2].Row == row_ &&
                                  paragraphs[paragraphs.size() - 2].Cell == cell_;
            if (!parEnded)
                EndParagraph(state, true);
            ++cell_;
        } else if (word == "row") {
            FlushBytes();
            // Text after the last cell of the row is a cell of its own.
            if (!document_.Paragraphs.back().Runs.empty()) {
                EndParagraph(state, true);
                ++cell_;
            }
            if (table_ >= 0 && cell_ > 0) { // a row without cells is none
                ++row_;
                cell_ = 0;
                // Asks EnterTable to merge the next row's columns when the first paragraph of that
                // row ends.
                rowStarted_ = false;
            }
            endedWithParagraph_ = true;
        } else {
            return false;
        }
        return true;
    }

    // Ends the paragraph in hand, in the cell in hand when `inTable`.
    void EndParagraph(const TGroupState& state, bool inTable) {
        TRtfParagraph& paragraph = document_.Paragraphs.back();
        TagIndents(paragraph, state);
        if (inTable) {
            EnterTable();
            paragraph.Table = table_;
            paragraph.Row = row_;
            // Cells past the limit share the last column, 62, so Cell stays a valid index of
            // CellRight.
            paragraph.Cell = std::min(cell_, kMaxCells - 1);
        } else {
            table_ = -1; // a paragraph outside ends the table
        }
        // Comes after the last use of `paragraph`: adding an element may move the vector's storage
        // and leave the reference dangling.
        document_.Paragraphs.emplace_back();
        endedWithParagraph_ = true;
        justEndedParagraph_ = true;
    }

    // Called when text is added and again at the paragraph's end: the last paragraph may have no
    // \par, and an empty one has no text. The values at the end win.
    static void TagIndents(TRtfParagraph& paragraph, const TGroupState& state) {
        paragraph.LeftIndent = state.LeftIndent;
        paragraph.FirstIndent = state.FirstIndent;
    }

    // The table in hand, begun with the row defined last when there is none;
    // a row may bring more columns than the rows before it.
    void EnterTable() {
        if (table_ < 0) {
            document_.Tables.push_back(TRtfTable{.CellRight = rowCells_, .Borders = rowBorders_});
            table_ = static_cast<int>(document_.Tables.size()) - 1;
            row_ = cell_ = 0;
            rowStarted_ = true;
        } else if (!rowStarted_) {
            TRtfTable& table = document_.Tables[static_cast<size_t>(table_)];
            // Adds just the columns past those already known; the edges of earlier rows stay.
            // {2000, 4000} and a row with {1000, 3000, 6000} give {2000, 4000, 6000}.
            for (size_t i = table.CellRight.size(); i < rowCells_.size() && i < kMaxCells; ++i)
                table.CellRight.push_back(rowCells_[i]);
            table.Borders = table.Borders || rowBorders_;
            rowStarted_ = true;
        }
    }

    // Every table as many rows and columns as its cells ask for, its column
    // edges rising.
    void CompleteTables() {
        for (const TRtfParagraph& paragraph : document_.Paragraphs) {
            if (paragraph.Table < 0)
                continue;
            TRtfTable& table = document_.Tables[static_cast<size_t>(paragraph.Table)];
            table.Rows = std::max(table.Rows, paragraph.Row + 1);
            // Missing columns start at 0 and get a width in the loop below: {2000, 0, 0} becomes
            // {2000, 3440, 4880}.
            if (table.CellRight.size() <= static_cast<size_t>(paragraph.Cell))
                table.CellRight.resize(static_cast<size_t>(paragraph.Cell) + 1, 0);
        }
        constexpr int kDefaultWidth = 1440;
        for (TRtfTable& table : document_.Tables) {
            if (table.CellRight.size() > kMaxCells)
                table.CellRight.resize(kMaxCells);
            int previous = 0;
            for (int& right : table.CellRight) {
                if (right <= previous)
                    right = previous + kDefaultWidth;
                previous = right;
            }
        }
    }

    void SelectFont(TGroupState& state, int number) {
        state.Font = number;
        // Name and character set are copied into the format, so the font's entry must have been
        // read before. A number not in the table falls back to the default font and the document's
        // code page.
        const auto font = fonts_.find(number);
        if (font != fonts_.end()) {
            state.Format.FontName = font->second.Name;
            state.Format.Charset = font->second.Charset;
            state.CodePage = CodePageOf(font->second);
        } else {
            state.Format.FontName.clear();
            state.Format.Charset = 0;
            state.CodePage = 0;
        }
    }

    void FontTableWord(std::string_view word, bool hasParameter, int parameter) {
        if (word == "f" && hasParameter) {
            EndFontEntry();
            fontNumber_ = parameter;
            fontEntry_ = TFont{};
            inFontEntry_ = true;
        } else if (word == "fcharset" && hasParameter) {
            fontEntry_.Charset = parameter;
        } else if (word == "cpg" && hasParameter) {
            fontEntry_.CodePage = parameter;
        }
    }

    void EndFontEntry() {
        // Several signs can end one entry: the ';', the closing brace or the next \f. The flag
        // lets the first of them count and makes the others do nothing.
        if (!inFontEntry_)
            return;
        // Runs while inFontEntry_ is still set, or FlushBytes would drop the rest of the name.
        FlushBytes();
        std::string name = fontEntry_.Name;
        while (!name.empty() && (name.back() == ' ' || name.back() == ';'))
            name.pop_back();
        const size_t first = name.find_first_not_of(' ');
        fontEntry_.Name = first == std::string::npos ? std::string() : name.substr(first);
        fonts_[fontNumber_] = fontEntry_;
        inFontEntry_ = false;
    }

    void ResetColorEntry() {
        colorEntry_ = 0;
        colorEntrySet_ = false;
    }

    // The code page of 8-bit text in the current font.
    int CurrentCodePage() const {
        if (stack_.empty())
            return ansiCodePage_;
        const TGroupState& state = stack_.back();
        // A font's name is read in the code page of its own entry, not in that of the body text.
        if (state.Dest == Destination::FontTable) {
            const int codePage = CodePageOf(fontEntry_);
            return codePage != 0 ? codePage : ansiCodePage_;
        }
        return state.CodePage != 0 ? state.CodePage : ansiCodePage_;
    }

    static bool IsKnownCodePage(int codePage) {
        return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
    }

    // 0 stands for the document's code page.
    static int CodePageOf(const TFont& font) {
        // A known \cpg takes precedence over the character set.
        if (IsKnownCodePage(font.CodePage))
            return font.CodePage;
        // These character sets follow \ansicpg: with 1251 declared, 8-bit text in a font of set 0
        // is read as 1251.
        if (font.Charset == 0 || font.Charset == 1 || font.Charset == 2)
            return 0;
        return CodePageOfCharset(font.Charset);
    }

    void CountSkipped() {
        if (unicodeSkip_ > 0)
            --unicodeSkip_;
    }

    void Character(unsigned char c) {
        groupStart_ = false;
        if (Skipping())
            return;
        if (unicodeSkip_ > 0) {
            --unicodeSkip_;
            return;
        }
        const Destination dest = stack_.back().Dest;
        if (dest == Destination::ColorTable) {
            if (c == ';') {
                // Stored even when no component was given, because \cfN counts entries by
                // position.
                colors_.emplace_back(colorEntrySet_, colorEntry_);
                ResetColorEntry();
            }
            return;
        }
        if (dest == Destination::FontTable) {
            if (!inFontEntry_)
                return;
            if (c == ';') {
                EndFontEntry();
                return;
            }
        } else if (c < 0x20 && c != '\t') {
            return;
        }
        const int codePage = CurrentCodePage();
        // Bytes of two code pages must not share one conversion: those waiting are converted in
        // theirs first.
        if (codePage != bytesCodePage_)
            FlushBytes();
        bytesCodePage_ = codePage;
        bytes_ += static_cast<char>(c);
    }

    void Special(char32_t code) {
        if (Skipping())
            return;
        if (unicodeSkip_ > 0) {
            --unicodeSkip_;
            return;
        }
        if (stack_.back().Dest != Destination::Body)
            return;
        // Earlier 8-bit text goes in first, or the order of characters would change.
        FlushBytes();
        std::string utf8;
        AppendUtf8(utf8, code);
        AppendText(utf8);
    }

    void Unicode(int parameter) {
        FlushBytes();
        // Values above 32767 are commonly written as negative numbers: -10179 + 65536 = 55357,
        // which is 0xD83D.
        char32_t code = static_cast<char32_t>(parameter < 0 ? parameter + 65536 : parameter);
        // Set before the surrogate tests, since each half of a pair brings a fallback of its own.
        unicodeSkip_ = stack_.back().SkipAfterUnicode;
        if (code >= 0xD800 && code <= 0xDBFF) {
            highSurrogate_ = code;
            return;
        }
        if (code >= 0xDC00 && code <= 0xDFFF) {
            if (highSurrogate_ == 0)
                return;
            // 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low half without
            // a high one was dropped above.
            code = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (code - 0xDC00);
        }
        highSurrogate_ = 0;
        if (code > 0x10FFFF || (code < 0x20 && code != '\t'))
            return;
        std::string utf8;
        AppendUtf8(utf8, code);
        if (stack_.back().Dest == Destination::FontTable) {
            if (inFontEntry_)
                fontEntry_.Name += utf8;
        } else if (stack_.back().Dest == Destination::Body) {
            AppendText(utf8);
        }
    }

    void FlushBytes() {
        if (bytes_.empty())
            return;
        const std::string utf8 = ToUtf8(bytes_, bytesCodePage_);
        bytes_.clear();
        // Files the text by the group on top now, so the stack must still be the one the bytes
        // were read under.
        if (!stack_.empty() && stack_.back().Dest == Destination::FontTable) {
            if (inFontEntry_)
                fontEntry_.Name += utf8;
            return;
        }
        AppendText(utf8);
    }

    void AppendText(std::string_view utf8) {
        if (stack_.empty() || stack_.back().Dest != Destination::Body)
            return;
        endedWithParagraph_ = false;
        justEndedParagraph_ = false;
        TagIndents(document_.Paragraphs.back(), stack_.back());
        std::vector<TRtfRun>& runs = document_.Paragraphs.back().Runs;
        // Formats are compared only after a change was flagged, and a change that was undone, as
        // in "\b\b0", goes on with the same run.
        if (runs.empty() || (formatChanged_ && !(runs.back().Format == stack_.back().Format)))
            runs.push_back(TRtfRun{stack_.back().Format, {}});
        formatChanged_ = false;
        runs.back().Text += utf8;
    }

    std::string_view in_;
    size_t pos_ = 0;
    TRtfDocument document_;
    std::vector<TGroupState> stack_;
    size_t overflow_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool groupStart_ = false;
    bool formatChanged_ = true;
    // Set when a paragraph or a row ends and cleared by text; unlike justEndedParagraph_ it
    // survives \pard.
    bool endedWithParagraph_ = false;
    int unicodeSkip_ = 0;
    char32_t highSurrogate_ = 0;
    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    std::map<int, TFont> fonts_;
    int fontNumber_ = 0;
    TFont fontEntry_;
    bool inFontEntry_ = false;
    // Whether the entry has a colour of its own, and that colour; the index is the number in \cfN.
    std::vector<std::pair<bool, std::uint32_t>> colors_;
    std::uint32_t colorEntry_ = 0;
    bool colorEntrySet_ = false;
    std::string bytes_;
    int bytesCodePage_ = 1252;
    // Tables: the row being defined (\trowd ... \cellx), and the table, row
    // and cell in hand (-1: none).
    static constexpr int kMaxCells = 63; // as many as word processors allow
    std::vector<int> rowCells_;
    bool rowBorders_ = false;
    bool cellBorder_ = false; // a \clbrdr word waits for its line style
    int table_ = -1;
    int row_ = 0;
    int cell_ = 0;
    // Tells that the definition of the row in hand has been merged into its table.
    bool rowStarted_ = false;
    bool justEndedParagraph_ = false; // nothing but groups since the last \par
};

} // namespace

bool LooksLikeRtf(std::string_view bytes) {
    // Leading white space is allowed; with fewer than five bytes after it the comparison fails, as
    // substr stops at the end.
    const size_t start = bytes.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && bytes.substr(start, 5) == "{\\rtf";
}

bool IsBinaryDocument(std::string_view bytes) {
    // Compared from the very first byte, unlike LooksLikeRtf. Neither signature contains a zero
    // byte, which would cut the literal short.
    return bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || bytes.starts_with("PK\x03\x04");
}

TRtfDocument ReadRtf(std::string_view bytes) {
    return TRtfReader(bytes).Read();
}

std::string TRtfDocument::PlainText() const {
    std::string text;
    for (const TRtfParagraph& paragraph : Paragraphs) {
        // Compares addresses, since two paragraphs can be equal in content; the first gets no line
        // break before it.
        if (&paragraph != &Paragraphs.front())
            text += '\n';
        for (const TRtfRun& run : paragraph.Runs)
            text += run.Text;
    }
    return text;
}

void NormalizeRuns(TRtfParagraph& paragraph) {
    std::vector<TRtfRun> runs;
    runs.reserve(paragraph.Runs.size());
    for (TRtfRun& run : paragraph.Runs) {
        // Dropped before the comparison, so the runs on both sides of an empty one can join.
        if (run.Text.empty())
            continue;
        if (!runs.empty() && runs.back().Format == run.Format)
            runs.back().Text += run.Text;
        else
            runs.push_back(std::move(run));
    }
    paragraph.Runs = std::move(runs);
}
