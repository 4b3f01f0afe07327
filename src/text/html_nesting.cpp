#include "text/html_nesting.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace {

// The elements the rules below tell apart; every other name is Other.
enum class EId {
    Other,
    Table,
    Tr,
    Td,
    Th,
    THead,
    TBody,
    TFoot,
    Caption,
    P,
    Li,
    Dl,
    Dt,
    Dd,
    Body,
    Head,
    A,
    List, // ul, ol, menu, dir
    Void, // no content: br, img, hr, meta
};

struct TKnown {
    std::u16string_view name;
    EId id;
    bool block;
};

// Blocks are the elements a paragraph does not close when it starts; taking
// more names for blocks than the reader does only counts a level too many.
constexpr TKnown kKnown[] = {
    {u"table", EId::Table, true},
    {u"tr", EId::Tr, true},
    {u"td", EId::Td, true},
    {u"th", EId::Th, true},
    {u"thead", EId::THead, true},
    {u"tbody", EId::TBody, true},
    {u"tfoot", EId::TFoot, true},
    {u"caption", EId::Caption, true},
    {u"p", EId::P, true},
    {u"li", EId::Li, true},
    {u"dl", EId::Dl, true},
    {u"dt", EId::Dt, true},
    {u"dd", EId::Dd, true},
    {u"body", EId::Body, true},
    {u"head", EId::Head, true},
    {u"a", EId::A, false},
    {u"br", EId::Void, false},
    {u"img", EId::Void, false},
    {u"hr", EId::Void, false},
    {u"meta", EId::Void, false},
    {u"html", EId::Other, true},
    {u"div", EId::Other, true},
    {u"ul", EId::List, true},
    {u"ol", EId::List, true},
    {u"blockquote", EId::Other, true},
    {u"center", EId::Other, true},
    {u"pre", EId::Other, true},
    {u"h1", EId::Other, true},
    {u"h2", EId::Other, true},
    {u"h3", EId::Other, true},
    {u"h4", EId::Other, true},
    {u"h5", EId::Other, true},
    {u"h6", EId::Other, true},
    {u"address", EId::Other, true},
    {u"title", EId::Other, true},
    {u"style", EId::Other, true},
    {u"script", EId::Other, true},
    {u"nav", EId::Other, true},
    {u"section", EId::Other, true},
    {u"article", EId::Other, true},
    {u"aside", EId::Other, true},
    {u"header", EId::Other, true},
    {u"footer", EId::Other, true},
    {u"main", EId::Other, true},
    {u"figure", EId::Other, true},
    {u"figcaption", EId::Other, true},
    {u"form", EId::Other, true},
    {u"fieldset", EId::Other, true},
    {u"menu", EId::List, true},
    {u"dir", EId::List, true},
    {u"noscript", EId::Other, true},
    {u"details", EId::Other, true},
    {u"summary", EId::Other, true},
    {u"legend", EId::Other, true},
    {u"select", EId::Other, true},
    {u"option", EId::Other, true},
    {u"textarea", EId::Other, true},
    {u"object", EId::Other, true},
    {u"iframe", EId::Other, true},
    {u"frameset", EId::Other, true},
};

// A code unit as a character: bytes count as Latin-1.
template <typename Char>
char32_t Unit(Char c) {
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c));
}

// The reader's white space.
bool IsSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Lower case as far as names of the elements above go: the two letters
// outside ASCII whose lower case is an ASCII letter included.
char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + ('a' - 'A');
    if (c == 0x130)
        return 'i';
    if (c == 0x212A)
        return 'k';
    return c;
}

struct TElement {
    std::u32string name;
    EId id;
    bool block;
    int items = 0; // of a list: its items so far
};

template <typename Char>
class TNester {
public:
    TNester(std::basic_string_view<Char> html, TNestingLimits limits, bool write)
        : html_(html), limits_(limits), write_(write) {}

    // Reads the whole page; true when a tag was taken out or changed.
    bool Run() {
        const size_t n = html_.size();
        size_t copied = 0;
        size_t i = html_.find(Char('<'));
        while (i != std::basic_string_view<Char>::npos) {
            const size_t start = i;
            const Action action = ReadTag(i);
            if (action == Action::Keep) {
                openBefore_ = !ended_;
            } else {
                changed_ = true;
                // A tag cut short by the '<' of this one would take in what
                // follows once this one is gone: an empty tag stands between.
                const bool close =
                    openBefore_ && (action == Action::Remove || action == Action::Space);
                openBefore_ = false;
                if (write_) {
                    out_.append(html_.substr(copied, start - copied));
                    // The reader ends a word in single quotes at a quote
                    // only when the character after the next one is there
                    // and no quote: a quote two before this tag saw its '<'
                    // and sees one still.
                    const bool quoteBefore = action == Action::Remove && out_.size() >= 2 &&
                                             Unit(out_[out_.size() - 2]) == '\'';
                    if (close || quoteBefore)
                        Append(u"<>");
                    if (action == Action::AppendEnd) {
                        out_.append(html_.substr(start, i - start));
                        Append(u"</a>");
                    } else if (action == Action::Space) {
                        Append(u" ");
                    } else if (action == Action::Break) {
                        Append(u"<br>");
                    }
                }
                copied = i;
            }
            i = i < n ? html_.find(Char('<'), i) : std::basic_string_view<Char>::npos;
        }
        if (changed_ && write_)
            out_.append(html_.substr(copied));
        return changed_;
    }

    std::basic_string<Char>& Out() { return out_; }
    TNestingDepth Deepest() const { return deepest_; }

private:
    // What becomes of a tag: kept, taken out (with a space or a line break
    // in its place), or kept with an end tag after it.
    enum class Action { Keep, Remove, Space, Break, AppendEnd };

    void Append(std::u16string_view text) { out_.append(text.begin(), text.end()); }

    bool At(size_t pos, char32_t c) const { return pos < html_.size() && Unit(html_[pos]) == c; }

    void EatSpace(size_t& pos) const {
        while (pos < html_.size() && IsSpace(Unit(html_[pos])) && Unit(html_[pos]) != 0x2029)
            ++pos;
    }

    // An entity at `pos` (after the '&'), as the reader resolves it: numeric
    // ones to their character, named ones to a character no name holds. The
    // reader's names are ASCII letters and digits; what is not a name nor a
    // number it reads as a plain '&', the text after it read again as text
    // (so an entity never takes in the '<' of a tag, nor a quote or a '>').
    char32_t Entity(size_t& pos) const {
        const size_t recover = pos;
        size_t length = 0;
        bool closed = false;
        while (pos < html_.size()) {
            const char32_t c = Unit(html_[pos++]);
            if (IsSpace(c) || pos - recover > 9)
                break;
            if (c == ';') {
                closed = true;
                break;
            }
            ++length;
        }
        if (closed && length > 0) {
            std::u32string entity;
            for (size_t k = recover; k < recover + length; ++k)
                entity += Unit(html_[k]);
            if (entity.size() > 1 && entity[0] == '#') {
                size_t d = 1;
                int base = 10;
                if (Lower(entity[1]) == 'x') {
                    base = 16;
                    ++d;
                }
                if (d < entity.size() && entity[d] == '+')
                    ++d;
                // The reader's number takes "0x" before hex digits.
                if (base == 16 && d + 2 < entity.size() && entity[d] == '0' &&
                    Lower(entity[d + 1]) == 'x')
                    d += 2;
                std::uint32_t value = 0;
                bool ok = d < entity.size();
                for (; ok && d < entity.size(); ++d) {
                    const char32_t c = Lower(entity[d]);
                    const int digit = c >= '0' && c <= '9'                 ? int(c - '0')
                                      : base == 16 && c >= 'a' && c <= 'f' ? int(c - 'a' + 10)
                                                                           : -1;
                    ok = digit >= 0 && value < 0x1000000;
                    value = value * static_cast<std::uint32_t>(base) +
                            static_cast<std::uint32_t>(std::max(digit, 0));
                }
                if (ok)
                    return value;
            } else if (std::all_of(entity.begin(), entity.end(), [](char32_t c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                                  (c >= 'A' && c <= 'Z');
                       })) {
                return 0xFFFF; // a named entity: no letter of an element name
            }
        }
        pos = recover;
        return '&';
    }

    // A word of a tag as the reader takes it: quoted, or up to '>', "/>",
    // '<', '=' or white space. Entities are resolved where `entities` says so.
    // A '<' ends any word here, quoted or not, and so the tag (see ReadTag).
    std::u32string Word(size_t& pos, bool entities) const {
        std::u32string word;
        const size_t n = html_.size();
        if (At(pos, '"') || At(pos, '\'')) {
            const char32_t quote = Unit(html_[pos++]);
            bool closed = false;
            while (pos < n && !At(pos, '<') && !closed) {
                const char32_t c = Unit(html_[pos++]);
                // The reader takes a single quote with another one after the
                // next character for part of the value.
                closed = c == quote && (quote == '"' || (pos + 1 < n && !At(pos + 1, '\'')));
                if (!closed)
                    word += c == '&' && entities && quote == '"' ? Entity(pos) : c;
            }
            return word;
        }
        while (pos < n) {
            const char32_t c = Unit(html_[pos]);
            if (c == '>' || (c == '/' && At(pos + 1, '>')) || c == '<' || c == '=' || IsSpace(c))
                break;
            ++pos;
            word += c == '&' && entities ? Entity(pos) : c;
        }
        return word;
    }

    static const TKnown* Find(const std::u32string& name) {
        for (const TKnown& known : kKnown)
            if (known.name.size() == name.size() &&
                std::equal(name.begin(), name.end(), known.name.begin()))
                return &known;
        return nullptr;
    }

    // The index of the nearest open element with one of `ids`, or -1.
    long Nearest(std::initializer_list<EId> ids) const {
        for (long k = static_cast<long>(stack_.size()) - 1; k >= 0; --k)
            if (std::find(ids.begin(), ids.end(), stack_[static_cast<size_t>(k)].id) != ids.end())
                return k;
        return -1;
    }

    void PopTo(long size) {
        while (static_cast<long>(stack_.size()) > size) {
            if (stack_.back().id == EId::Table)
                --tables_;
            stack_.pop_back();
        }
    }

    void Push(std::u32string name, EId id, bool block) {
        if (id == EId::Table)
            ++tables_;
        stack_.push_back({std::move(name), id, block, 0});
        deepest_.Elements = std::max(deepest_.Elements, static_cast<int>(stack_.size()));
        deepest_.Tables = std::max(deepest_.Tables, tables_);
    }

    static bool IsTablePart(EId id) {
        return id == EId::Tr || id == EId::Td || id == EId::Th || id == EId::THead ||
               id == EId::TBody || id == EId::TFoot || id == EId::Caption;
    }

    // What stands for a start tag that is taken out.
    static Action Drop(EId id, const std::u32string& name) {
        if (id == EId::Td || id == EId::Th)
            return Action::Space;
        static const char16_t* const kLines[] = {
            u"tr", u"li", u"p",   u"div", u"dt", u"dd", u"h1",         u"h2",     u"h3",     u"h4",
            u"h5", u"h6", u"pre", u"ul",  u"ol", u"dl", u"blockquote", u"center", u"address"};
        for (const char16_t* line : kLines) {
            const std::u16string_view l(line);
            if (l.size() == name.size() && std::equal(name.begin(), name.end(), l.begin()))
                return Action::Break;
        }
        return Action::Remove;
    }

    // Reads the tag at `pos` (a '<') and moves past it. A tag ends at its '>'
    // or before the next '<': every '<' the reader takes for the start of a tag
    // is one here too, and where the reader reads one tag this may read two,
    // which can only count a level too many.
    Action ReadTag(size_t& pos) {
        const size_t n = html_.size();
        ended_ = true; // declarations and comments run to their end
        ++pos;
        EatSpace(pos);
        if (At(pos, '!')) {
            ++pos;
            if (At(pos, '-') && At(pos + 1, '-')) {
                pos += 2;
                size_t end = pos;
                while (end + 2 < n && !(Unit(html_[end]) == '-' && Unit(html_[end + 1]) == '-' &&
                                        Unit(html_[end + 2]) == '>'))
                    ++end;
                pos = end + 2 < n ? end + 3 : n;
            } else {
                while (pos < n && Unit(html_[pos++]) != '>') {
                }
            }
            return Action::Keep;
        }
        if (At(pos, '/')) {
            ++pos;
            // Names of end tags are taken as written: an end tag read as
            // another name leaves its element open, which only counts more.
            std::u32string name = Word(pos, false);
            for (char32_t& c : name)
                c = Lower(c);
            while (!name.empty() && IsSpace(name.back()))
                name.pop_back();
            while (pos < n && !At(pos, '<') && !At(pos, '>'))
                ++pos;
            ended_ = At(pos, '>');
            if (ended_)
                ++pos;
            return EndTag(name);
        }
        std::u32string name = Word(pos, true);
        for (char32_t& c : name)
            c = Lower(c);
        // The attributes, as the reader skips them: a value may hold '>'.
        while (pos < n) {
            EatSpace(pos);
            if (At(pos, '>') || At(pos, '/'))
                break;
            if (Word(pos, false).empty())
                break;
            EatSpace(pos);
            if (At(pos, '=')) {
                ++pos;
                EatSpace(pos);
                Word(pos, false);
            }
        }
        bool closed = false;
        while (pos < n && Unit(html_[pos]) != '>' && Unit(html_[pos]) != '<') {
            if (Unit(html_[pos]) == '/')
                closed = true;
            ++pos;
        }
        const bool ended = At(pos, '>');
        ended_ = ended;
        if (ended)
            ++pos;
        if (name.empty() || closed)
            return Action::Keep;
        const Action action = StartTag(std::move(name));
        if (action != Action::AppendEnd)
            return action;
        // An end tag after a tag cut short would be read as part of it.
        if (!ended)
            return Action::Remove;
        // An anchor that is empty already stays as it is.
        if (At(pos, '<') && At(pos + 1, '/') &&
            Lower(pos + 2 < n ? Unit(html_[pos + 2]) : 0) == 'a' && At(pos + 3, '>')) {
            --dropped_[U"a"];
            pos += 4;
            return Action::Keep;
        }
        return action;
    }

    Action StartTag(std::u32string name) {
        const TKnown* known = Find(name);
        const EId id = known ? known->id : EId::Other;
        const bool block = known && known->block;
        if (id == EId::Void)
            return Action::Keep;
        // Inside a table that is taken out, its rows and cells go with it.
        if (flattened_ > 0 && (IsTablePart(id) || id == EId::Table)) {
            if (id == EId::Table)
                ++flattened_;
            return Drop(id, name);
        }

        // Where the reader puts the element: what it closes first, and the
        // table and row it makes up for a cell or row without one.
        long parent = static_cast<long>(stack_.size());
        int made = 0; // elements made up around it
        switch (id) {
        case EId::Td:
        case EId::Th: {
            const long row = Nearest({EId::Tr});
            if (row >= 0)
                parent = row + 1;
            else
                made = 2;
            break;
        }
        case EId::Tr: {
            if (Nearest({EId::Table}) < 0)
                made = 1;
            else
                parent = Nearest({EId::Table, EId::THead, EId::TBody, EId::TFoot}) + 1;
            break;
        }
        case EId::THead:
        case EId::TBody:
        case EId::TFoot:
        case EId::Caption:
            parent = Nearest({EId::Table}) + 1;
            break;
        case EId::Dd:
            parent = Nearest({EId::Dt, EId::Dl}) + 1;
            break;
        case EId::Dt:
            parent = Nearest({EId::Dl}) + 1;
            break;
        case EId::Body:
            if (!stack_.empty() && stack_.back().id == EId::Head)
                parent = static_cast<long>(stack_.size()) - 1;
            break;
        case EId::P: {
            long k = static_cast<long>(stack_.size()) - 1;
            while (k >= 0 && !stack_[static_cast<size_t>(k)].block)
                --k;
            if (k >= 0 && stack_[static_cast<size_t>(k)].id == EId::P)
                parent = k;
            break;
        }
        case EId::Li:
            if (!stack_.empty() && stack_.back().id == EId::Li)
                parent = static_cast<long>(stack_.size()) - 1;
            break;
        default:
            break;
        }
        int tablesAbove = 0;
        for (long k = 0; k < parent; ++k)
            tablesAbove += stack_[static_cast<size_t>(k)].id == EId::Table;
        const bool table = id == EId::Table || made > 0;
        const bool tooDeep = parent + made + 1 > limits_.Elements;
        const bool tableTooDeep = table && tablesAbove + 1 > limits_.Tables;
        // Every table, row and cell costs its time, whatever it holds.
        const bool cell = table || id == EId::Tr || id == EId::Td || id == EId::Th;
        const bool tooMany = cell && cells_ + made + 1 > limits_.TableCells;
        if (tooDeep || tableTooDeep || tooMany) {
            if ((tableTooDeep || tooMany) && id == EId::Table)
                ++flattened_;
            else if (!IsTablePart(id) || tooMany)
                ++dropped_[name];
            if (id == EId::A && tooDeep && !tableTooDeep && !tooMany) {
                // A named anchor stays, empty: it names the text after it.
                return Action::AppendEnd;
            }
            return Drop(id, name);
        }
        // The items of a list go to the nearest list around them, whatever
        // stands between; adding one costs what the list holds already.
        if (id == EId::Li) {
            long list = parent - 1;
            while (list >= 0 && stack_[static_cast<size_t>(list)].id != EId::List)
                --list;
            if (list >= 0) {
                const int items = ++stack_[static_cast<size_t>(list)].items;
                deepest_.ListItems = std::max(deepest_.ListItems, items);
                if (items > limits_.ListItems)
                    return Action::Break;
            }
        }
        if (cell) {
            cells_ += made + 1;
            deepest_.TableCells = cells_;
        }
        PopTo(parent);
        if (made == 2) {
            Push(U"table", EId::Table, true);
            Push(U"tr", EId::Tr, true);
        } else if (made == 1) {
            Push(U"table", EId::Table, true);
        }
        Push(std::move(name), id, block);
        return Action::Keep;
    }

    Action EndTag(const std::u32string& name) {
        const TKnown* known = Find(name);
        const EId id = known ? known->id : EId::Other;
        if (flattened_ > 0 && (IsTablePart(id) || id == EId::Table)) {
            if (id == EId::Table)
                --flattened_;
            return Action::Remove;
        }
        if (!name.empty()) {
            const auto found = dropped_.find(name);
            if (found != dropped_.end() && found->second > 0) {
                --found->second;
                return Action::Remove;
            }
        }
        for (long k = static_cast<long>(stack_.size()) - 1; k >= 0; --k)
            if (stack_[static_cast<size_t>(k)].name == name) {
                PopTo(k);
                break;
            }
        return Action::Keep;
    }

    std::basic_string_view<Char> html_;
    TNestingLimits limits_;
    bool write_;
    bool changed_ = false;
    std::basic_string<Char> out_;
    std::vector<TElement> stack_;
    int tables_ = 0;
    int flattened_ = 0;                      // tables taken out that are still open
    int cells_ = 0;                          // tables, rows and cells kept
    std::map<std::u32string, long> dropped_; // start tags taken out, by name
    TNestingDepth deepest_;
    bool ended_ = false;      // the tag last read ended in its '>'
    bool openBefore_ = false; // the last tag kept ended without one
};

template <typename Char>
bool Limit(std::basic_string_view<Char> html, std::basic_string<Char>& out, TNestingLimits limits) {
    TNester<Char> nester(html, limits, true);
    if (!nester.Run())
        return false;
    out = std::move(nester.Out());
    return true;
}

} // namespace

bool LimitHtmlNesting(std::string_view html, std::string& out, TNestingLimits limits) {
    return Limit(html, out, limits);
}

bool LimitHtmlNesting(std::u16string_view html, std::u16string& out, TNestingLimits limits) {
    return Limit(html, out, limits);
}

TNestingDepth HtmlNestingDepth(std::string_view html) {
    TNester<char> nester(html, {INT_MAX / 2, INT_MAX / 2, INT_MAX / 2, INT_MAX / 2}, false);
    nester.Run();
    return nester.Deepest();
}
