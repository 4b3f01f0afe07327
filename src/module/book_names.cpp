/*
 * Turns an English name of a Bible book, as people type it, into the book's number, and a number
 * back into its usual name. A table of accepted spellings is reduced once to keys of ordinal and
 * letters, and a name looked up goes through the same reduction, so both sides compare like with
 * like. The tolerant lookup tries an exact key first and then looser and looser readings, stopping
 * at the first that finds something; it may answer with several books. The exact lookups skip the
 * loose readings and give one number, or 0.
 */
#include "module/book_names.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

// One book: the ordinal of its name (0 for none) and its names without the
// ordinal, '|' between them; the first is the usual name. Full stops, letter
// case and the spaces inside a name do not count.
struct TBookEntry {
    int Ordinal;
    std::string_view Names;
};

// A book's number is its position here plus one, so moving or inserting a row renumbers what
// follows. A spelling given to two books of the same ordinal makes FindEnglishBook answer Several,
// while ExactEnglishBook takes the earlier row. A row too few still compiles and leaves an empty
// last entry that no name can match.
constexpr std::array<TBookEntry, kLastEnglishBook> kBooks = {{
    {0, "Genesis|Gen|Ge|Gn|Gns|Genisis|Geneses|Genesys|Gensis|Genises"},
    {0, "Exodus|Exod|Exo|Ex|Exd|Exodis|Exodous|Exidus"},
    {0, "Leviticus|Lev|Le|Lv|Levit|Lvt|Levitcus|Leviticous|Leviticis|Levitikus"},
    {0, "Numbers|Num|Nu|Nm|Nb|Numb|Number|Nmb|Numbrs"},
    {0, "Deuteronomy|Deut|Deu|Dt|De|Duet|Deuteron|Duetoronomy|Deutoronomy|Deuteronomey|"
        "Dueteronomy|Deutronomy"},
    {0, "Joshua|Josh|Jos|Jsh|Joshuah|Jashua|Josua"},
    {0, "Judges|Judg|Jdg|Jdgs|Jg|Jgs|Judge|Judgs"},
    {0, "Ruth|Rut|Ru|Rt|Rth|Ruthe"},
    {1, "Samuel|Sam|Sa|Sm|S|Sml|Samual|Saml"},
    {2, "Samuel|Sam|Sa|Sm|S|Sml|Samual|Saml"},
    {1, "Kings|Kgs|Ki|Kin|Kg|K|Kn|King|Kng|Kngs"},
    {2, "Kings|Kgs|Ki|Kin|Kg|K|Kn|King|Kng|Kngs"},
    {1, "Chronicles|Chr|Chron|Ch|Chrn|Chrono|Cron|Chronicals|Cronicles|Chronicle|Chronicels"},
    {2, "Chronicles|Chr|Chron|Ch|Chrn|Chrono|Cron|Chronicals|Cronicles|Chronicle|Chronicels"},
    {0, "Ezra|Ezr|Esra"},
    {0, "Nehemiah|Neh|Ne|Nehem|Nehemia|Nehamiah|Nehemaih|Nehimiah"},
    {0, "Esther|Esth|Est|Es|Ester|Esthr"},
    {0, "Job|Jb"},
    {0, "Psalms|Psalm|Ps|Psa|Pss|Psal|Psm|Pslm|Psalter|Salms|Salm|Pslams|Psalsm"},
    {0, "Proverbs|Prov|Pro|Prv|Pr|Proverb|Provs|Prvbs|Proverbes"},
    {0, "Ecclesiastes|Eccl|Eccles|Ecc|Ec|Qoh|Qoheleth|Ecclesia|Eccle|Ecclesiates|Ecclesiaste|"
        "Ecclesiastics|Eclesiastes|Ecclesiasties|Eccelsiastes"},
    {0, "Song of Solomon|Song of Songs|Song|Songs|Song of Sol|Canticles|Canticle of Canticles|"
        "Canticle|Cant|SS|Sol|SOS|Sng|Sg|Song of Salomon|Songs of Solomon|Song of Soloman"},
    {0, "Isaiah|Isa|Is|Isiah|Isaih|Isaia|Isaiha"},
    {0, "Jeremiah|Jer|Je|Jr|Jerem|Jeremia|Jermiah|Jeremaih|Jerimiah"},
    {0, "Lamentations|Lam|La|Lament|Lamentation|Lm|Lamentaions"},
    {0, "Ezekiel|Ezek|Eze|Ezk|Ezekial|Ezekeil|Ezechiel"},
    {0, "Daniel|Dan|Da|Dn|Danial"},
    {0, "Hosea|Hos|Ho|Hosia|Osee"},
    {0, "Joel|Joe|Jl|Jol"},
    {0, "Amos|Am|Amo"},
    {0, "Obadiah|Obad|Ob|Oba|Obd|Obadia|Abdias"},
    {0, "Jonah|Jon|Jnh|Jona|Jonas"},
    {0, "Micah|Mic|Mi|Mc|Mica|Michah"},
    {0, "Nahum|Nah|Na|Nam|Nahm"},
    {0, "Habakkuk|Hab|Hb|Habak|Habakuk|Habbakuk|Habbakkuk|Hbk|Habacuc"},
    {0, "Zephaniah|Zeph|Zep|Zp|Zephania|Sophonias"},
    {0, "Haggai|Hag|Hg|Hagai|Hagg|Aggeus"},
    {0, "Zechariah|Zech|Zec|Zc|Zecharia|Zachariah|Zacharias|Zechariahs"},
    {0, "Malachi|Mal|Ml|Malachai|Malachy|Malachias"},
    {0, "Matthew|Matt|Mat|Mt|Mathew|Matthews|Math|Mattew"},
    {0, "Mark|Mrk|Mk|Mar|Mr|Marc|Mrc"},
    {0, "Luke|Luk|Lk|Lu|Luc|Lke"},
    {0, "John|Jn|Jhn|Joh|Jno|Jhon"},
    {0, "Acts|Act|Ac|Acts of the Apostles|Acs|Acts of Apostles"},
    {0, "Romans|Rom|Ro|Rm|Rms|Roman|Romams"},
    {1, "Corinthians|Cor|Co|Corinth|Corin|Corinthian|Corithians|Corintians|Corinthains|Crinthians"},
    {2, "Corinthians|Cor|Co|Corinth|Corin|Corinthian|Corithians|Corintians|Corinthains|Crinthians"},
    {0, "Galatians|Gal|Ga|Galat|Galations|Galatian|Galatains"},
    {0, "Ephesians|Eph|Ephes|Ep|Ephesian|Ephsians|Ephesions|Ephisians"},
    {0, "Philippians|Phil|Php|Philip|Phillipians|Philipians|Phillippians|Philippian|Phlp|Pp|"
        "Philipp"},
    {0, "Colossians|Col|Colos|Colossian|Collosians|Colosians|Collossians"},
    {1, "Thessalonians|Thess|Thes|Th|Thessalonian|Thesalonians|Thessalonains|Ths|Thss|"
        "Thessalonica"},
    {2, "Thessalonians|Thess|Thes|Th|Thessalonian|Thesalonians|Thessalonains|Ths|Thss|"
        "Thessalonica"},
    {1, "Timothy|Tim|Ti|Tm|Timothe|Timoth|Timoty|Timonthy"},
    {2, "Timothy|Tim|Ti|Tm|Timothe|Timoth|Timoty|Timonthy"},
    {0, "Titus|Tit|Ti|Tt|Tts"},
    {0, "Philemon|Phlm|Phm|Phile|Philem|Phlmn|Philemom|Philemen"},
    {0, "Hebrews|Heb|He|Hebr|Hebrew|Hbr|Hebrws"},
    {0, "James|Jas|Jam|Jms|Ja|Jm|Jame"},
    {1, "Peter|Pet|Pe|Pt|Ptr|Pete|Petr"},
    {2, "Peter|Pet|Pe|Pt|Ptr|Pete|Petr"},
    {1, "John|Jn|Jhn|Joh|Jo|Jno|Jhon|J"},
    {2, "John|Jn|Jhn|Joh|Jo|Jno|Jhon|J"},
    {3, "John|Jn|Jhn|Joh|Jo|Jno|Jhon|J"},
    {0, "Jude|Jud|Jd|Jde"},
    {0, "Revelation|Rev|Re|Rv|Revelations|Revelation of John|Revelation to John|Apocalypse|Apoc|"
        "Revalation|Revelaton|Rvl|Revel|Revelatons"},
    // The books some Bibles carry beyond the 66.
    {0, "Tobit|Tob|Tb|Tobias|Tobith|Tobt"},
    {0, "Judith|Jdt|Jdth|Jth|Judeth"},
    {0, "Additions to Esther|Esther (Greek)|Greek Esther|Rest of Esther|AddEsth|Add Esth|AddEst|"
        "EsthGr|EstGr|Esg"},
    {0, "Wisdom|Wisdom of Solomon|Wis|Wisd|Ws|Wsd|Wisd of Sol|Sapientia|Sap"},
    {0, "Sirach|Sir|Ecclesiasticus|Ecclus|Wisdom of Sirach|Wisdom of Jesus Son of Sirach|"
        "Ben Sira|Sirac|Sira"},
    {0, "Baruch|Bar|Ba|Baruc|Brch"},
    {0, "Letter of Jeremiah|Epistle of Jeremiah|Epistle of Jeremy|Letter of Jeremy|EpJer|"
        "Let Jer|LJe"},
    {0, "Prayer of Azariah|Song of the Three Young Men|Song of the Three Holy Children|"
        "Song of the Three Children|Song of Three Youths|PrAzar|Azariah|Aza|S3Y"},
    {0, "Susanna|Sus|Susannah|Susana|Shoshana"},
    {0, "Bel and the Dragon|Bel|Bel and Dragon|Bel and the Snake"},
    {1, "Maccabees|Macc|Mac|Mc|Ma|Mcc|Maccabbees|Machabees"},
    {2, "Maccabees|Macc|Mac|Mc|Ma|Mcc|Maccabbees|Machabees"},
    {1, "Esdras|Esd|Esdr|Es"},
    {0, "Prayer of Manasseh|Prayer of Manasses|PrMan|Pr Man|Manasseh|Manasses|Man"},
    {0, "Psalm 151|Ps 151|Additional Psalm|AddPs|PS2"},
    {3, "Maccabees|Macc|Mac|Mc|Ma|Mcc|Maccabbees|Machabees"},
    {2, "Esdras|Esd|Esdr|Es"},
    {4, "Maccabees|Macc|Mac|Mc|Ma|Mcc|Maccabbees|Machabees"},
    {0, "Additions to Daniel|AddDan|Rest of Daniel|Greek Daniel|DanGr|Dag"},
    {0, "Odes|Ode|Odae|Oda"},
    {0, "Psalms of Solomon|PssSol|Ps Sol|Pssol"},
    {1, "Enoch|En|Enoc"},
    {0, "Laodiceans|Epistle to the Laodiceans|Letter to the Laodiceans|EpLao|Laod|Lao"},
}};

// A name reduced to what is compared: its ordinal and its letters, lower-cased.
struct TKey {
    int Ordinal = 0;
    // The words run together without separators. Digits and signs that are not separators stay in:
    // "Ps 151" becomes "ps151" and "Esther (Greek)" becomes "esther(greek)".
    std::string Letters;
};

// Changes ASCII capitals only and does not depend on the locale; the bytes of a UTF-8 letter pass
// through as they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        if (c == ' ' || c == '.' || c == '\t' || c == '_' || c == '-') {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string holds an unspecified value, so it is cleared before the next
            // word is gathered. Separators in a row find the word empty and add nothing.
            word.clear();
        } else {
            word += Lower(c);
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// Gives 1 to 4 for a whole word that is a number, else 0. The word must already be lower-cased, as
// Words leaves it.
int OrdinalWord(const std::string& word) {
    static constexpr std::array<std::array<std::string_view, 5>, 4> kWords = {{
        {"1", "1st", "first", "i", "one"},
        {"2", "2nd", "second", "ii", "two"},
        {"3", "3rd", "third", "iii", "three"},
        {"4", "4th", "fourth", "iv", "four"},
    }};
    for (size_t n = 0; n < kWords.size(); ++n)
        for (std::string_view w : kWords[n])
            if (word == w)
                return static_cast<int>(n) + 1;
    return 0;
}

// Lookup and table both go through here, so a change to the reduction reaches both sides at once.
// The steps run in order: split, drop leading words, take the ordinal, join the rest.
TKey KeyOf(std::string_view name) {
    std::vector<std::string> words = Words(name);
    // Words that stand before a name without being part of it.
    auto drop = [&words](std::initializer_list<std::string_view> prefix) {
        // At least one word must remain, so a bare "The" keeps its letters. The test also keeps
        // std::equal from reading past the end of the words.
        if (words.size() <= prefix.size())
            return false;
        if (!std::equal(prefix.begin(), prefix.end(), words.begin()))
            return false;
        words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
        return true;
    };
    // Each pass removes one prefix and starts again, so they may come one behind another: "The
    // Gospel according to St. John" loses "the", then "gospel according to", then "st", and leaves
    // "john".
    while (drop({"the"}) || drop({"book", "of"}) || drop({"gospel", "of"}) ||
           drop({"gospel", "according", "to"}) || drop({"saint"}) || drop({"st"})) {
    }
    TKey key;
    size_t first = 0;
    // A number standing alone is kept as letters, since there is no name after it to count. When
    // the first word is no ordinal, the assignment leaves 0 and the glued form is tried.
    if (words.size() > 1 && (key.Ordinal = OrdinalWord(words[0])) != 0) {
        first = 1;
    } else if (!words.empty() && words[0].size() > 1 && words[0][0] >= '1' && words[0][0] <= '4' &&
               !(words[0][1] >= '0' && words[0][1] <= '9')) {
        // "1John", "2Sam"
        key.Ordinal = words[0][0] - '0';
        // The word had at least two characters, so some of it is left after the digit. A second
        // digit rules this branch out, so a word such as "151" stays whole.
        words[0].erase(0, 1);
    }
    for (size_t i = first; i < words.size(); ++i)
        key.Letters += words[i];
    return key;
}

// The keys of every name of every book, built once.
struct TName {
    // Counted from 1, unlike the index into kBooks.
    int Book;
    TKey Key;
};

// The static is built on the first call, and the language makes that safe between threads. Names
// come out in ascending book order, which ExactEnglishBook relies on when it returns the first
// hit.
const std::vector<TName>& AllNames() {
    static const std::vector<TName> names = [] {
        std::vector<TName> out;
        for (size_t b = 0; b < kBooks.size(); ++b) {
            std::string_view list = kBooks[b].Names;
            while (!list.empty()) {
                const size_t bar = list.find('|');
                TKey key = KeyOf(list.substr(0, bar));
                // The ordinal comes from the table's own column, since the spellings there are
                // written without it.
                key.Ordinal = kBooks[b].Ordinal;
                out.push_back({static_cast<int>(b) + 1, std::move(key)});
                // After the last name there is no bar, and the empty view ends the loop; npos + 1
                // would wrap to 0 and read the same name for ever.
                list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
            }
        }
        return out;
    }();
    return names;
}

// Takes the earliest place for each letter, which leaves the most room for the rest, so no
// backtracking is needed. "jdgs" in "judges" is found at 0, 2, 3 and 5.
bool IsSubsequence(const std::string& part, const std::string& whole) {
    size_t at = 0;
    for (char c : part) {
        at = whole.find(c, at);
        if (at == std::string::npos)
            return false;
        ++at;
    }
    return true;
}

// Edits (a letter added, left out, changed, or two neighbours swapped) that
// turn one word into the other.
size_t EditDistance(const std::string& a, const std::string& b) {
    const size_t n = a.size(), m = b.size();
    // One flat table with a row for each prefix of a: cell (i, j) holds the edits that turn the
    // first i letters of a into the first j of b. The row and column 0 stand for the empty prefix.
    std::vector<size_t> d((n + 1) * (m + 1));
    auto at = [&d, m](size_t i, size_t j) -> size_t& { return d[i * (m + 1) + j]; };
    for (size_t i = 0; i <= n; ++i)
        at(i, 0) = i;
    for (size_t j = 0; j <= m; ++j)
        at(0, j) = j;
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // Two neighbours swapped cost one edit, not two changes: "jhon" to "john" reaches cell
            // (3, 3) from (1, 1) with 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    return at(n, m);
}

// The set has already put the numbers in ascending order and merged a book found under several
// spellings. With no books, Kind keeps its default, which callers compare with None.
TEnglishBookMatch Result(const std::set<int>& books) {
    TEnglishBookMatch match;
    match.Books.assign(books.begin(), books.end());
    if (books.size() == 1)
        match.Kind = TEnglishBookMatch::TKind::Book;
    else if (books.size() > 1)
        match.Kind = TEnglishBookMatch::TKind::Several;
    return match;
}

// Names that any book's name could be are long enough to compare safely.
constexpr size_t kShortestAbbreviation = 2;
// Holds for the typed name and for the table's name alike. Among three-letter names one edit is
// too much: "jon" and "joe" are a single letter apart.
constexpr size_t kShortestMisspelt = 4;
// Also bounds the table EditDistance allocates for each name it compares.
constexpr size_t kLongestMisspelt = 40; // longer than any name by far

// The names of the 66 books, or (`deuterocanonical`) those of the books beyond.
TEnglishBookMatch FindByKey(const TKey& key, bool anyOrdinal, bool deuterocanonical) {
    auto sameOrdinal = [&](const TName& name) {
        if ((name.Book >= kFirstDeuterocanonical) != deuterocanonical)
            return false;
        return anyOrdinal ? name.Key.Ordinal != 0 : name.Key.Ordinal == key.Ordinal;
    };
    const std::vector<TName>& names = AllNames();
    std::set<int> books;
    for (const TName& name : names)
        if (sameOrdinal(name) && name.Key.Letters == key.Letters)
            books.insert(name.Book);
    // Empty letters must stop here, because an empty string is the beginning of every name.
    if (!books.empty() || key.Letters.empty())
        return Result(books);

    // The beginning of a name.
    for (const TName& name : names)
        if (sameOrdinal(name) && name.Key.Letters.rfind(key.Letters, 0) == 0)
            books.insert(name.Book);
    if (!books.empty()) {
        // "q" begins names of Ecclesiastes alone among the 66 and is cleared to no match, while
        // "o" begins names of Hosea and Obadiah and is returned as Several.
        if (books.size() == 1 && key.Letters.size() < kShortestAbbreviation)
            books.clear(); // one letter names nothing
        return Result(books);
    }
    if (key.Letters.size() < kShortestAbbreviation)
        return {};

    // The letters of a name in their order, from its first ("Jdgs", "Hbk").
    for (const TName& name : names)
        if (sameOrdinal(name) && name.Key.Letters[0] == key.Letters[0] &&
            IsSubsequence(key.Letters, name.Key.Letters))
            books.insert(name.Book);
    if (!books.empty())
        return Result(books);

    // A name misspelt by one letter, or two in a long name.
    if (key.Letters.size() < kShortestMisspelt || key.Letters.size() > kLongestMisspelt)
        return {};
    const size_t allowed = key.Letters.size() >= 7 ? 2 : 1;
    // Starting one above the limit means that a distance over the limit can neither become the
    // best nor tie with it.
    size_t best = allowed + 1;
    for (const TName& name : names) {
        if (!sameOrdinal(name) || name.Key.Letters.size() < kShortestMisspelt)
            continue;
        const size_t distance = EditDistance(key.Letters, name.Key.Letters);
        // A closer name throws out the books gathered so far; an equal one joins them. "Joan" is
        // one swap from "jona" and one change from "john", so Jonah and John both come back.
        if (distance < best) {
            best = distance;
            books.clear();
        }
        if (distance == best)
            books.insert(name.Book);
    }
    return Result(books);
}

} // namespace

// Books holds one number for a clear answer, several for an ambiguous name, and none when nothing
// fits. A number the user gave is not relaxed: "3 Kings" is not read as 1 or 2 Kings.
TEnglishBookMatch FindEnglishBook(std::string_view name) {
    const TKey key = KeyOf(name);
    if (key.Letters.empty())
        return {};
    // An exact name of any book first ("Ecclesiasticus" is Sirach, not a
    // misspelt Ecclesiastes); then the 66 books, then the books beyond them,
    // which add nothing to what a name of the 66 reads as.
    std::set<int> exact;
    for (const TName& entry : AllNames())
        if (entry.Key.Ordinal == key.Ordinal && entry.Key.Letters == key.Letters)
            exact.insert(entry.Book);
    if (!exact.empty())
        return Result(exact);
    for (const bool deuterocanonical : {false, true}) {
        TEnglishBookMatch match = FindByKey(key, false, deuterocanonical);
        // "Samuel", "Kings": a name of numbered books without its number.
        if (match.Kind == TEnglishBookMatch::TKind::None && key.Ordinal == 0 &&
            key.Letters.size() >= kShortestAbbreviation) {
            // Comes after every unnumbered reading has failed, so "John" stays the Gospel while
            // "Tim" gives both letters to Timothy. A single numbered book is not returned from
            // here, as the number was not given.
            TEnglishBookMatch numbered = FindByKey(key, true, deuterocanonical);
            if (numbered.Books.size() > 1)
                return numbered;
        }
        if (match.Kind != TEnglishBookMatch::TKind::None)
            return match;
    }
    return {};
}

// Applies the same test as the first step of FindEnglishBook, without abbreviations by prefix or
// corrected spellings, and stops at the first hit. Gives 0 for no match, which is no book's
// number.
int ExactEnglishBook(std::string_view name) {
    const TKey key = KeyOf(name);
    if (key.Letters.empty())
        return 0;
    for (const TName& entry : AllNames())
        if (entry.Key.Ordinal == key.Ordinal && entry.Key.Letters == key.Letters)
            return entry.Book;
    return 0;
}

// The view points into a static array, so it stays valid after the call and the caller owns
// nothing. Book 9 gives "1 Samuel"; a number out of range gives an empty view.
std::string_view EnglishBookName(int book) {
    // The first name of the book's entry, after its ordinal.
    static const std::array<std::string, kLastEnglishBook> names = [] {
        std::array<std::string, kLastEnglishBook> out;
        for (size_t b = 0; b < kBooks.size(); ++b) {
            const std::string_view first = kBooks[b].Names.substr(0, kBooks[b].Names.find('|'));
            out[b] = (kBooks[b].Ordinal ? std::to_string(kBooks[b].Ordinal) + " " : "") +
                     std::string(first);
        }
        return out;
    }();
    return book >= 1 && book <= kLastEnglishBook
               ? std::string_view(names[static_cast<size_t>(book) - 1])
               : std::string_view();
}

// The full name is tried first, then each short name in its order; a hit below firstBook is passed
// over and the search goes on. With firstBook 67, "Esther" (17) is skipped and a short name
// "EsthGr" gives 69. firstBook must be at least 1, or the 0 of a failed lookup would pass as a hit
// and end the search.
int NamedEnglishBook(std::string_view fullName, std::string_view shortNames, int firstBook) {
    if (const int book = ExactEnglishBook(fullName); book >= firstBook)
        return book;
    while (!shortNames.empty()) {
        // Blanks part the short names, so an ordinal has to be glued to its name: "1Sam" is found,
        // while "1 Sam" is read as two names. Two blanks in a row give an empty piece, which
        // matches nothing.
        const size_t blank = shortNames.find(' ');
        if (const int book = ExactEnglishBook(shortNames.substr(0, blank)); book >= firstBook)
            return book;
        shortNames =
            blank == std::string_view::npos ? std::string_view() : shortNames.substr(blank + 1);
    }
    return 0;
}
