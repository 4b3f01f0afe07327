// Typed references read against a module: its own book names first, then the
// English names of the books in all the ways people write them.
#include "module/bible.h"
#include "module/book_names.h"
#include "module/reference_reading.h"
#include "test_support.h"
#include "text/errors.h"
#include "text/links_parser.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using TStatus = TReferenceReading::TStatus;

// The King James module is read from the source tree on the first call and then shared by the
// tests, so it is handed out const. LECTORIX_SOURCE_DIR has to be a string literal, since it is
// joined to the path at compile time.
const TBible& Kjv() {
    // The lambda runs once, when the static is initialized. The object is allocated and never
    // deleted, so no destructor runs at exit and the reference stays valid for the whole program.
    static const TBible& kjv = *[] {
        auto* bible = new TBible;
        bible->LoadIniFile(LECTORIX_SOURCE_DIR "/library/kjv/lectorix.ini");
        return bible;
    }();
    return kjv;
}

// The way the address box reads a text: split into references, the first one
// read (the text itself when the splitter gives none).
TReferenceReading ReadTyped(const TBible& bible, const std::string& text) {
    // Starts empty, and emptiness is what the last line tests. If the splitter throws, whatever it
    // had already added still counts; if it added nothing, the reader gets the text exactly as
    // typed and judges it itself.
    StringList references;
    try {
        ParseReferences(text, references);
    } catch (const EConvertError&) {
    }
    // Later references in the same text are ignored. A test that needs the reader's answer for the
    // whole text, without the splitter in between, calls ReadReference directly.
    return ReadReference(bible, references.empty() ? text : references.front());
}

// A descriptor-only Bible of 66 books in the Russian order, none of whose
// names is English.
struct RussianOrderBible {
    // Declared before the Bible, so it is destroyed after it: members are destroyed in reverse
    // order. Swapping the two would remove the directory while the Bible still exists.
    TempDir dir;
    TBible bible;
    RussianOrderBible() {
        std::string text = "BibleName = Test\r\nBookQty = 66\r\n";
        // Book numbers start at 1, and the names are Cyrillic plus that number. An English name
        // can therefore match none of them, and a reading that succeeds must come from the English
        // names and the book's place in the order. The 150 chapters leave room for the chapters
        // the tests ask for.
        for (int b = 1; b <= 66; ++b)
            text += "PathName = b" + std::to_string(b) + ".htm\r\nFullName = " + Cp1251("Книга ") +
                    std::to_string(b) + "\r\nShortName = " + Cp1251("Кн") + std::to_string(b) +
                    "\r\nChapterQty = 150\r\n";
        bible.LoadIniFile(dir.Write("mod/lectorix.ini", text));
    }
};

// Turns a book number of the English order into that of the Russian one by carrying chapter 1,
// verse 1 across and dropping the resulting chapter and verse. James, for example, is 59 in the
// English order but comes straight after Acts in the Russian one, which makes it 45.
int RussianBook(int englishBook) {
    int book = 0, chapter = 0, verse = 0;
    TBible::EnglishToRussian(englishBook, 1, 1, book, chapter, verse);
    return book;
}

// Each book written five ways: its full name, the abbreviation of the SBL
// handbook, its OSIS name, its three-letter code in Bible societies' files,
// and a common short form.
struct FiveForms {
    // Number in the English order, from 1. It is compared directly with the book number the King
    // James module gives, and goes through RussianBook before it is compared with the
    // Russian-order Bible.
    int book;
    const char* forms[5];
};
// Some rows repeat a form, such as Ruth or Job, where two of the systems agree. The repeats are
// kept so that a row always has five entries; a shorter row would leave a null pointer that the
// test would turn into a string.
const FiveForms kFiveForms[] = {
    {1, {"Genesis", "Gen", "Gen", "GEN", "Gn"}},
    {2, {"Exodus", "Exod", "Exod", "EXO", "Ex"}},
    {3, {"Leviticus", "Lev", "Lev", "LEV", "Lv"}},
    {4, {"Numbers", "Num", "Num", "NUM", "Nm"}},
    {5, {"Deuteronomy", "Deut", "Deut", "DEU", "Dt"}},
    {6, {"Joshua", "Josh", "Josh", "JOS", "Jsh"}},
    {7, {"Judges", "Judg", "Judg", "JDG", "Jdg"}},
    {8, {"Ruth", "Ruth", "Ruth", "RUT", "Ru"}},
    {9, {"1 Samuel", "1 Sam", "1Sam", "1SA", "1 Sm"}},
    {10, {"2 Samuel", "2 Sam", "2Sam", "2SA", "2 Sm"}},
    {11, {"1 Kings", "1 Kgs", "1Kgs", "1KI", "1 Kg"}},
    {12, {"2 Kings", "2 Kgs", "2Kgs", "2KI", "2 Kg"}},
    {13, {"1 Chronicles", "1 Chr", "1Chr", "1CH", "1 Ch"}},
    {14, {"2 Chronicles", "2 Chr", "2Chr", "2CH", "2 Ch"}},
    {15, {"Ezra", "Ezra", "Ezra", "EZR", "Ezr"}},
    {16, {"Nehemiah", "Neh", "Neh", "NEH", "Ne"}},
    {17, {"Esther", "Esth", "Esth", "EST", "Est"}},
    {18, {"Job", "Job", "Job", "JOB", "Jb"}},
    {19, {"Psalms", "Ps", "Ps", "PSA", "Psa"}},
    {20, {"Proverbs", "Prov", "Prov", "PRO", "Pr"}},
    {21, {"Ecclesiastes", "Eccl", "Eccl", "ECC", "Ecc"}},
    {22, {"Song of Solomon", "Song", "Song", "SNG", "SS"}},
    {23, {"Isaiah", "Isa", "Isa", "ISA", "Is"}},
    {24, {"Jeremiah", "Jer", "Jer", "JER", "Jr"}},
    {25, {"Lamentations", "Lam", "Lam", "LAM", "La"}},
    {26, {"Ezekiel", "Ezek", "Ezek", "EZK", "Ezk"}},
    {27, {"Daniel", "Dan", "Dan", "DAN", "Dn"}},
    {28, {"Hosea", "Hos", "Hos", "HOS", "Ho"}},
    {29, {"Joel", "Joel", "Joel", "JOL", "Jl"}},
    {30, {"Amos", "Amos", "Amos", "AMO", "Am"}},
    {31, {"Obadiah", "Obad", "Obad", "OBA", "Ob"}},
    {32, {"Jonah", "Jonah", "Jonah", "JON", "Jnh"}},
    {33, {"Micah", "Mic", "Mic", "MIC", "Mc"}},
    {34, {"Nahum", "Nah", "Nah", "NAM", "Na"}},
    {35, {"Habakkuk", "Hab", "Hab", "HAB", "Hb"}},
    {36, {"Zephaniah", "Zeph", "Zeph", "ZEP", "Zp"}},
    {37, {"Haggai", "Hag", "Hag", "HAG", "Hg"}},
    {38, {"Zechariah", "Zech", "Zech", "ZEC", "Zc"}},
    {39, {"Malachi", "Mal", "Mal", "MAL", "Ml"}},
    {40, {"Matthew", "Matt", "Matt", "MAT", "Mt"}},
    {41, {"Mark", "Mark", "Mark", "MRK", "Mk"}},
    {42, {"Luke", "Luke", "Luke", "LUK", "Lk"}},
    {43, {"John", "John", "John", "JHN", "Jn"}},
    {44, {"Acts", "Acts", "Acts", "ACT", "Ac"}},
    {45, {"Romans", "Rom", "Rom", "ROM", "Rm"}},
    {46, {"1 Corinthians", "1 Cor", "1Cor", "1CO", "1 Co"}},
    {47, {"2 Corinthians", "2 Cor", "2Cor", "2CO", "2 Co"}},
    {48, {"Galatians", "Gal", "Gal", "GAL", "Ga"}},
    {49, {"Ephesians", "Eph", "Eph", "EPH", "Ep"}},
    {50, {"Philippians", "Phil", "Phil", "PHP", "Php"}},
    {51, {"Colossians", "Col", "Col", "COL", "Colos"}},
    {52, {"1 Thessalonians", "1 Thess", "1Thess", "1TH", "1 Th"}},
    {53, {"2 Thessalonians", "2 Thess", "2Thess", "2TH", "2 Th"}},
    {54, {"1 Timothy", "1 Tim", "1Tim", "1TI", "1 Ti"}},
    {55, {"2 Timothy", "2 Tim", "2Tim", "2TI", "2 Ti"}},
    {56, {"Titus", "Titus", "Titus", "TIT", "Tt"}},
    {57, {"Philemon", "Phlm", "Phlm", "PHM", "Phm"}},
    {58, {"Hebrews", "Heb", "Heb", "HEB", "He"}},
    {59, {"James", "Jas", "Jas", "JAS", "Jm"}},
    {60, {"1 Peter", "1 Pet", "1Pet", "1PE", "1 Pe"}},
    {61, {"2 Peter", "2 Pet", "2Pet", "2PE", "2 Pe"}},
    {62, {"1 John", "1 John", "1John", "1JN", "1 Jn"}},
    {63, {"2 John", "2 John", "2John", "2JN", "2 Jn"}},
    {64, {"3 John", "3 John", "3John", "3JN", "3 Jn"}},
    {65, {"Jude", "Jude", "Jude", "JUD", "Jd"}},
    {66, {"Revelation", "Rev", "Rev", "REV", "Rv"}},
};

// Book names as people type them: ordinals as digits, words and Roman
// numerals, full stops or none, any case, common misspellings. One line a
// book: its number, then its names.
const char* const kTypedNames[] = {
    "1|genesis|GENESIS|Gen.|gen|Gn.|Genisis|Gensis|Genesi|Ge.",
    "2|exodus|Exo.|Exod.|EXODUS|Exdous|Ex.|Exodas|exd",
    "3|leviticus|Lev.|Levi|Levit.|Levitcus|Leviticas|LEV|Lv.",
    "4|numbers|Num.|Numb|Nmbrs|Nu.|Numbres|NUM|nm",
    "5|deuteronomy|Deut.|Deu|Dt.|Duet.|Deuteronomey|Deutronomy|Dueteronomy|DEUT",
    "6|joshua|Josh.|Jos.|Joshuah|Jsh|Josua|JOSH",
    "7|judges|Judg.|Jdg.|Jdgs|Judgs|Jg|Judgess|JUDGES",
    "8|ruth|Ru.|Rth|Rut|RUTH|Ruht",
    "9|1 samuel|1 Sam.|1Sam|I Samuel|First Samuel|1st Samuel|1 Sm|1 Sa|1 Samual|1S|1. Samuel",
    "10|2 samuel|2 Sam.|II Samuel|Second Samuel|2nd Samuel|2Sm|2 Samual|2 S.|ii samuel",
    "11|1 kings|1 Kgs|1Kgs.|I Kings|First Kings|1st Kings|1 Ki|1 Kin|1. Kings",
    "12|2 kings|2 Kgs.|II Kings|Second Kings|2nd Kgs|2Ki|2 Kngs|2 Kg|ii kings",
    "13|1 chronicles|1 Chr.|1 Chron.|I Chronicles|First Chronicles|1st Chron|1 Ch|1 Cronicles|1 "
    "Chronicals",
    "14|2 chronicles|2 Chr|II Chron.|Second Chronicles|2nd Chronicles|2Ch.|2 Chronicals|2 Chrn",
    "15|ezra|Ezr.|EZRA|Ezr|Ezrah",
    "16|nehemiah|Neh.|Ne.|Nehemia|Nehamiah|Nehimiah|NEH|Nehem",
    "17|esther|Esth.|Est.|Ester|Esthr|ESTHER|Es.|Hester",
    "18|job|Job.|Jb.|JOB|jb",
    "19|psalms|psalm|Ps.|Psa.|Psalm.|Pslm|Psm|Pss.|PSALMS|Psalms.|Palms|Salms|Psalsm|Psalter|Book "
    "of Psalms",
    "20|proverbs|Prov.|Pro.|Prv|Pr.|Proverb|Provebs|PROV|Prvbs",
    "21|ecclesiastes|Eccl.|Eccles.|Ecc.|Ecclesiates|Ecclesiastics|Eclesiastes|Qoh.|Ec.|"
    "Eccelsiastes|Qoheleth|The Preacher",
    "22|song of solomon|Song of Songs|Song.|Song of Sol.|SOS|Canticles|Cant.|Songs|Sg|Song of "
    "Soloman|SONG OF SOLOMON|Canticle of Canticles|Songs of Songs",
    "23|isaiah|Isa.|Is.|Isaih|Isiah|ISA|Isaia",
    "24|jeremiah|Jer.|Je.|Jerem.|Jeremia|Jermiah|Jer|Jeramiah",
    "25|lamentations|Lam.|La.|Lament.|Lamentation|Lamintations|LAM|Lamen|Lamentations of Jeremiah",
    "26|ezekiel|Ezek.|Eze.|Ezk|Ezekial|Ezekeil|EZEK|Ezechiel",
    "27|daniel|Dan.|Da.|Dn|Danial|DAN|Dnl",
    "28|hosea|Hos.|Ho.|Hosia|HOSEA|Hoseah",
    "29|joel|Joe.|Jl|JOEL|Jol",
    "30|amos|Am.|Amo.|AMOS|Ams",
    "31|obadiah|Obad.|Ob.|Oba|Obadia|Obidiah|OBAD|Obadyah",
    "32|jonah|Jon.|Jnh|Jona|JONAH|Jonha",
    "33|micah|Mic.|Mi.|Mc|Mica|MICAH|Michah",
    "34|nahum|Nah.|Na.|Nam|Nahm|NAHUM|Nahume",
    "35|habakkuk|Hab.|Habak.|Habakuk|Habbakuk|Hbk|HAB|Habbakkuk|Habakkuck",
    "36|zephaniah|Zeph.|Zep.|Zp|Zephania|ZEPH|Zephenaiah",
    "37|haggai|Hag.|Hg|Hagai|HAGGAI|Hagg.|Haggia",
    "38|zechariah|Zech.|Zec.|Zc|Zachariah|Zecharia|ZECH|Zechariha",
    "39|malachi|Mal.|Ml|Malachai|MAL|Malachy|Malichi",
    "40|matthew|Matt.|Mat.|Mt.|Mathew|Matthews|MATT|Matthw|Mattew|Mathews",
    "41|mark|Mk.|Mrk|Mar.|Mr.|MARK|Mrk.|Saint Mark|Gospel of Mark",
    "42|luke|Lk.|Luk|Lu.|LUKE|Luk.|Lke|St. Luke|Gospel according to Luke",
    "43|john|Jn.|Jhn|Joh.|Jno.|JOHN|Jhon|Jn|Gospel of John|St. John|Jhn.",
    "44|acts|Act.|Ac.|Acts of the Apostles|ACTS|Acs|Actts|The Acts|Acts of Apostles",
    "45|romans|Rom.|Ro.|Rm|Rms|ROMANS|Roman|Romens|Epistle to the Romans",
    "46|1 corinthians|1 Cor.|1Cor|I Corinthians|First Corinthians|1st Cor|1 Co|1 Corinthains|1 "
    "Corithians|1Corinth",
    "47|2 corinthians|2 Cor.|II Cor.|Second Corinthians|2nd Corinthians|2Co|2 Corintians|2 "
    "Corinth.",
    "48|galatians|Gal.|Ga.|Galations|GAL|Galatins|Galat.",
    "49|ephesians|Eph.|Ephes.|Ep.|Ephesions|Ephsians|EPH|Ephisians",
    "50|philippians|Phil.|Php.|Philip.|Phillipians|Philipians|Phillippians|PHIL|Phlp|Philipp.|Phi.",
    "51|colossians|Col.|Colos.|Collosians|Colosians|COL|Colossions",
    "52|1 thessalonians|1 Thess.|1 Thes.|I Thessalonians|First Thessalonians|1st Thess|1 "
    "Th|1Thess|1 Thesalonians",
    "53|2 thessalonians|2 Thess.|II Thess|Second Thessalonians|2nd Thes.|2 Th.|2 Thessalonains",
    "54|1 timothy|1 Tim.|1Tim|I Timothy|First Timothy|1st Tim|1 Ti|1 Tm|1 Timoty",
    "55|2 timothy|2 Tim.|II Tim.|Second Timothy|2nd Timothy|2Ti|2 Tm|2 Timothey",
    "56|titus|Tit.|Ti.|TITUS|Tts|Tt",
    "57|philemon|Phlm.|Phm.|Philem.|Phile.|PHLM|Philemom|Phlmn",
    "58|hebrews|Heb.|He.|Hebr.|Hebrew|HEB|Hebrws|Hebrwes|Letter to the Hebrews",
    "59|james|Jas.|Jam.|Jms|Ja.|JAMES|Jm|Jame",
    "60|1 peter|1 Pet.|1Pet|I Peter|First Peter|1st Peter|1 Pe|1 Pt|1 Ptr",
    "61|2 peter|2 Pet.|II Peter|Second Peter|2nd Pet.|2Pe|2 Pt.|2 Petr",
    "62|1 john|1 Jn.|1Jn|I John|First John|1st John|1 Jhn|1 Jo|1 Joh|1J|1. John",
    "63|2 john|2 Jn|II John|Second John|2nd John|2Jhn|2 Jo.|2J",
    "64|3 john|3 Jn.|III John|Third John|3rd John|3Jhn|3 Jo|3J|iii john",
    "65|jude|Jud.|Jd.|JUDE|Jde",
    "66|revelation|Rev.|Re.|Rv|Revelations|Revalation|Apocalypse|REV|Revelation of "
    "John|Revelaton|The Revelation|Apoc.|Revelation to John|Revelations of John",
};

} // namespace

// Three paths are checked for the same form: the King James module, which has names of its own; a
// module without English names, where the book must be found by its place; and the bare name
// lookup without any module.
TEST(ReferenceReading, FiveFormsOfEveryBookAreRead) {
    RussianOrderBible russian;
    int read = 0, total = 0;
    for (const FiveForms& book : kFiveForms) {
        for (const char* form : book.forms) {
            const std::string text = std::string(form) + " 1:1";
            // The second spelling puts a full stop after the form, as in "Gen. 1:1". Both are
            // counted, so the total is 66 books by 5 forms by 2 spellings, or 660.
            for (const std::string& typed : {text, std::string(form) + ". 1:1"}) {
                ++total;
                const TReferenceReading kjv = ReadTyped(Kjv(), typed);
                EXPECT_TRUE(kjv.Found()) << typed;
                EXPECT_EQ(kjv.Book, book.book) << typed;
                // Counts only a reading that was found and gave the right book, adding the
                // condition as 0 or 1. The count feeds the printed summary and the final
                // comparison.
                read += kjv.Found() && kjv.Book == book.book;
            }
            // Only the spelling without the full stop is tried here, and it is left out of the
            // count. The expected number is converted because this Bible's books stand in the
            // Russian order.
            const TReferenceReading other = ReadTyped(russian.bible, text);
            EXPECT_TRUE(other.Found()) << text;
            EXPECT_EQ(other.Book, RussianBook(book.book)) << text;
            // The lookup must give a list of exactly one book. A form that matched the right book
            // together with another one would fail here.
            EXPECT_EQ(FindEnglishBook(form).Books, std::vector<int>{book.book}) << form;
        }
    }
    std::printf("five forms of the 66 books, with and without a full stop: %d of %d read\n", read,
                total);
    EXPECT_EQ(read, total);
}

// At least nine in ten of the names people type are read as the book meant.
TEST(ReferenceReading, MostNamesAsPeopleTypeThemAreRead) {
    // Its results are only printed, never asserted: they show how many names are understood
    // without help from a module's own abbreviations.
    RussianOrderBible russian;
    int read = 0, readByNumbering = 0, total = 0;
    std::string missed;
    for (const char* line : kTypedNames) {
        std::string_view rest = line;
        const size_t bar = rest.find('|');
        // The digits before the first bar are the book number. A line of the table must begin with
        // a number and a bar, because std::stoi throws when it finds no digits.
        const int book = std::stoi(std::string(rest.substr(0, bar)));
        rest.remove_prefix(bar + 1);
        while (!rest.empty()) {
            const size_t next = rest.find('|');
            const std::string name(rest.substr(0, next));
            // The last name on a line has no bar after it. That case must be handled apart: npos +
            // 1 wraps to 0, so substr would return the same text again and the loop would never
            // end.
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
            ++total;
            const TReferenceReading r = ReadTyped(Kjv(), name + " 1:1");
            // A name that is not read only lowers the count and joins the printed list, since a
            // tenth of the names may fail.
            if (r.Found() && r.Book == book)
                ++read;
            else
                missed += " \"" + name + "\"";
            const TReferenceReading o = ReadTyped(russian.bible, name + " 1:1");
            readByNumbering += o.Found() && o.Book == RussianBook(book);
            // Reading a name as the wrong book is not covered by that allowance. A single such
            // name fails the test, while an unknown or ambiguous one does not.
            EXPECT_FALSE(r.Found() && r.Book != book) << name << " read as book " << r.Book;
        }
    }
    std::printf("names as people type them: %d of %d read (%.1f%%), %d of them by the English "
                "names alone; not read:%s\n",
                read, total, 100.0 * read / total, readByNumbering, missed.c_str());
    // Keeps the share meaningful: without a minimum, the ratio could be met by removing difficult
    // names from the table.
    EXPECT_GE(total, 500);
    // Compared in whole numbers to avoid rounding. With 500 names, 450 read gives 4500 against
    // 4500 and passes, while 449 gives 4490 and fails.
    EXPECT_GE(read * 10, total * 9) << "at least nine in ten must be read";
}

// A name that could be several books is not guessed: the reason lists them.
TEST(ReferenceReading, ANameOfSeveralBooksListsThem) {
    // A Bible without English names is needed here. A module whose own abbreviations include one
    // of these short texts would settle it at once, and the ambiguity would never show.
    RussianOrderBible russian;
    struct Case {
        const char* text;
        // Numbers of the English order, ascending, although the module used is in the Russian
        // order. The comparison is of whole vectors, so both the set of books and their sequence
        // matter.
        std::vector<int> books;
    } cases[] = {
        {"J 3:16", {6, 7, 18, 24, 29, 32, 43, 59, 65}},
        {"Jo 3:16", {6, 18, 29, 32, 43}},
        {"Ph 1:1", {50, 57}},
        {"Ju 1:1", {7, 65}},
        {"Samuel 1:1", {9, 10}},
        {"Ma 1:1", {39, 40, 41}},
    };
    for (const auto& c : cases) {
        const TReferenceReading r = ReadTyped(russian.bible, c.text);
        EXPECT_EQ(r.Status, TStatus::SeveralBooks) << c.text;
        // The candidates come back as English numbers, not as places in the module. For "Ju" that
        // means 7 and 65, Judges and Jude; Judith, a book beyond the 66, is not offered.
        EXPECT_EQ(r.EnglishBooks, c.books) << c.text;
    }
    // Read again to check the wording: the typed name is quoted without its chapter and verse, and
    // the books appear in the same ascending order as their numbers, from 6 to 43.
    const TReferenceReading jo = ReadTyped(russian.bible, "Jo 3:16");
    EXPECT_EQ(ReferenceProblem(russian.bible, jo, EnglishMessageText),
              "\"Jo\" could be Joshua, Job, Joel, Jonah, John: type more of the name.");
    // The module's own names come first: the KJV names "Ph" as Philippians.
    EXPECT_EQ(ReadTyped(Kjv(), "Ph 1:1").Book, 50);
}

// What the module's names read today reads the same: every abbreviation of
// the KJV and of a Russian module, and names of several words in a list.
TEST(ReferenceReading, TheModulesOwnNamesComeFirst) {
    const TBible& kjv = Kjv();
    for (int b = 1; b <= kjv.BookQty; ++b) {
        // The added space ends the last abbreviation, so the loop can cut at a space every time
        // and needs no special step for the final name.
        std::string list = kjv.ShortName[b] + " ";
        for (size_t start = 0, space; (space = list.find(' ', start)) != std::string::npos;
             start = space + 1) {
            const std::string name = list.substr(start, space - start);
            // Two spaces in a row, or an empty list, give an empty piece, which would otherwise be
            // tested as the text " 1:1".
            if (name.empty())
                continue;
            int book = 0, chapter = 0, from = 0, to = 0;
            // The expected book is the one ParsePassage finds, not the loop's b. If two books
            // share an abbreviation, the test asks only that both ways of reading agree on it.
            // ASSERT ends the test at a failure, because the comparison after it would have no
            // valid book.
            ASSERT_TRUE(kjv.ParsePassage(name + " 1:1", book, chapter, from, to)) << name;
            EXPECT_EQ(ReadTyped(kjv, name + " 1:1").Book, book) << name;
        }
    }
    TempDir dir;
    TBible russian;
    // Two books only, Lamentations placed before Joshua, so their places agree with neither order.
    // An abbreviation list is split at spaces, and one book may have several, such as the three of
    // the second book.
    russian.LoadIniFile(
        dir.Write("rst/lectorix.ini",
                  CrLf({"BibleName = " + Cp1251("Синодальный"), "BookQty = 2", "PathName = a.htm",
                        "FullName = " + Cp1251("Плач Иеремии"), "ShortName = " + Cp1251("Плач Плч"),
                        "ChapterQty = 5", "PathName = b.htm", "FullName = " + Cp1251("Иисус Навин"),
                        "ShortName = " + Cp1251("Иис.Нав. Нав 1Ин"), "ChapterQty = 24"})));
    // A zero verse means that none was typed, and a zero book marks a text that must not be found.
    // The list holds "1Ин" while the typed text is "1 Ин", so the space after the number must not
    // matter; "плч" and "нав" show the same for letter case.
    struct Case {
        const char* text;
        int book, chapter, from, to;
    } cases[] = {
        {"плч 3:22-23", 1, 3, 22, 23},  {"Плач Иеремии 3:22", 1, 3, 22, 0},
        {"Иис.Нав. 1:9", 2, 1, 9, 0},   {"нав 24", 2, 24, 0, 0},
        {"1 Ин 4:8", 2, 4, 8, 0},       {"Joshua 1:9", 0, 0, 0, 0},
        {"Lamentations 3", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The typed text goes through the same Cp1251 conversion as the names in the descriptor,
        // so both sides are compared in one encoding. Failure messages print the unconverted text.
        const TReferenceReading r = ReadReference(russian, Cp1251(c.text), false);
        if (c.book == 0) { // English names: this module is not in either numbering's order
            EXPECT_EQ(r.Status, TStatus::BookNotInModule) << c.text;
            continue;
        }
        EXPECT_TRUE(r.Found()) << c.text;
        EXPECT_EQ((std::vector<int>{r.Book, r.Chapter, r.FromVerse, r.ToVerse}),
                  (std::vector<int>{c.book, c.chapter, c.from, c.to}))
            << c.text;
    }
}

// What is not understood is said: the text, the book, or the chapter or
// verse that the book does not have.
TEST(ReferenceReading, TheReasonNamesWhatWasNotUnderstood) {
    // The directory must outlive the loading of the descriptor, so it is declared first, and it
    // serves only this one module.
    TempDir dir;
    TBible nt;
    std::string text = "BibleName = New Testament\r\nOldTestament = N\r\nNewTestament = Y\r\n"
                       "BookQty = 27\r\n";
    // The books are given neither full nor short names. A reading such as "Matt 1:1" can then
    // succeed only through the English names and the book's place among the 27.
    for (int b = 1; b <= 27; ++b)
        text += "PathName = b" + std::to_string(b) + ".htm\r\nChapterQty = 5\r\n";
    nt.LoadIniFile(dir.Write("nt/lectorix.ini", text));
    struct Case {
        const TBible* bible;
        const char* text;
        TStatus status;
        // The complete sentence shown to the user, compared exactly. It uses the book's name
        // rather than what was typed: "Jn 3:99" is answered with "John 3", and a book with one
        // chapter has the range written as "1", not "1-1".
        const char* reason;
    } cases[] = {
        {&Kjv(), "Xyz 9:9", TStatus::UnknownBook,
         "There is no book \"Xyz\" in King James Version."},
        {&Kjv(), "John 30:1", TStatus::NoSuchChapter,
         "John has no chapter 30 (its chapters are 1-21)."},
        {&Kjv(), "Jn 3:99", TStatus::NoSuchVerse, "John 3 has no verse 99 (its verses are 1-36)."},
        {&Kjv(), "Jn 3:16-40", TStatus::NoSuchVerse,
         "John 3 has no verse 40 (its verses are 1-36)."},
        {&Kjv(), "Obad 2:1", TStatus::NoSuchChapter,
         "Obadiah has no chapter 2 (its chapters are 1)."},
        {&Kjv(), "Jn 3:", TStatus::NotAReference,
         "\"Jn 3:\" is not a reference: type a book, a chapter and verses, such as John 3:16."},
        {&Kjv(), "3:16", TStatus::NotAReference,
         "\"3:16\" is not a reference: type a book, a chapter and verses, such as John 3:16."},
        {&nt, "Gen 1:1", TStatus::BookNotInModule, "New Testament has no book Genesis."},
    };
    for (const auto& c : cases) {
        // Called without the splitter so that broken texts like "Jn 3:" reach the reader as typed,
        // and the message can quote them unchanged.
        const TReferenceReading r = ReadReference(*c.bible, c.text);
        EXPECT_EQ(r.Status, c.status) << c.text;
        EXPECT_EQ(ReferenceProblem(*c.bible, r, EnglishMessageText), c.reason) << c.text;
    }
    // The New Testament numbers Matthew 1 and Romans 6 (after Acts in neither
    // order's place: this module is in the Russian one).
    EXPECT_EQ(ReadReference(nt, "Matt 1:1", false).Book, 1);
    // James is the sixth book here, right after the five from Matthew to Acts. In the English
    // order that place belongs to Romans, so the result shows which order the module is taken to
    // follow.
    EXPECT_EQ(ReadReference(nt, "James 1:1", false).Book, 6);

    // A language's texts take the values in turn.
    const TReferenceReading r = ReadReference(Kjv(), "John 30:1");
    // The callback receives a key and a second argument, which it ignores, and returns a pattern.
    // The book, chapter and range replace the %s marks from left to right.
    EXPECT_EQ(ReferenceProblem(Kjv(), r,
                               [](const char* key, const char*) {
                                   // The ending checks what happens to other percent signs: "%%"
                                   // becomes a single "%", and "%d" is left as it stands because
                                   // only %s takes a value. A mistaken mark in a translated text
                                   // therefore appears in the message and consumes nothing.
                                   return std::string(key) + ": %s / %s / %s %% %d";
                               }),
              "ReferenceNoSuchChapter: John / 30 / 1-21 % %d");
}

// Because the numbers are taken from the end, a leading number stays with the name: "1 Cor 13:4-7"
// gives the book "1 Cor", chapter 13 and verses 4 to 7. A full stop may separate chapter and
// verse, as in "5.1", and a comma may join two verses, as in "1,2".
TEST(ReferenceReading, ChapterAndVersesAreCutFromTheEnd) {
    struct Case {
        const char* text;
        // A missing verse is 0, both for a whole chapter such as "Gen.2" and for the end of a
        // range when a single verse is typed.
        int book, chapter, from, to;
    } cases[] = {
        {"Jn.3:16", 43, 3, 16, 0},
        {"Gen.2", 1, 2, 0, 0},
        {"Ps 119:1,2", 19, 119, 1, 2},
        {"1 Cor 13:4-7", 46, 13, 4, 7},
        {"Song of Solomon 2:1", 22, 2, 1, 0},
        {"First John 4 : 8", 62, 4, 8, 0},
        {"  jhn   5.1  ", 43, 5, 1, 0},
        {"II Kings 2", 12, 2, 0, 0},
    };
    for (const auto& c : cases) {
        const TReferenceReading r = ReadReference(Kjv(), c.text);
        EXPECT_TRUE(r.Found()) << c.text;
        EXPECT_EQ((std::vector<int>{r.Book, r.Chapter, r.FromVerse, r.ToVerse}),
                  (std::vector<int>{c.book, c.chapter, c.from, c.to}))
            << c.text;
    }
    // These fail on form, before any book is in question: nothing typed, no chapter, a range left
    // open, a range of chapters, too many parts, and numbers with no name.
    for (const char* text : {"", "John", "Jn 3:16-", "Jn 16-18", "Jn 3:16:17:18", "1 2"})
        EXPECT_EQ(ReadReference(Kjv(), text).Status, TStatus::NotAReference) << text;
}

// No name stands for two books exactly, and every usual name is exact.
TEST(ReferenceReading, TheEnglishNamesNameOneBookEach) {
    // Runs to kLastEnglishBook, beyond the 66, so the further books are held to the same rule: the
    // name given for a number must lead back to that number alone, in the exact lookup and in the
    // tolerant one.
    for (int b = 1; b <= kLastEnglishBook; ++b) {
        EXPECT_EQ(ExactEnglishBook(EnglishBookName(b)), b) << b;
        EXPECT_EQ(FindEnglishBook(EnglishBookName(b)).Books, std::vector<int>{b}) << b;
    }
    // The numbers just outside the range, 0 and one past the last, give an empty name, so a caller
    // can tell them apart by the result.
    EXPECT_TRUE(EnglishBookName(0).empty());
    EXPECT_TRUE(EnglishBookName(kLastEnglishBook + 1).empty());
    EXPECT_EQ(FindEnglishBook("Xyz").Kind, TEnglishBookMatch::TKind::None);
    EXPECT_EQ(FindEnglishBook("").Kind, TEnglishBookMatch::TKind::None);
    EXPECT_EQ(FindEnglishBook("T").Kind,
              TEnglishBookMatch::TKind::None); // one letter names nothing
}

namespace {

// Descriptor-only Bibles with books beyond the 66: Tobit, Sirach, 1 Esdras and
// Psalm 151 after Revelation in one; Sirach, Tobit and the Greek Esther under
// Spanish names, with the English abbreviation closing each list (as the
// installer writes them), in the other.
struct BiblesWithDeuterocanon {
    // As in the other fixture, the directory comes before the Bibles that are loaded from it, so
    // that it is destroyed last.
    TempDir dir;
    TBible english, spanish;
    // Writes the 66 books first and the extra ones after them, so the position in the list fixes a
    // book's number: the first pair becomes 67. BookQty is computed from the same list and cannot
    // disagree with the number of books written.
    static std::string Descriptor(const std::vector<std::pair<std::string, std::string>>& extra) {
        std::string text =
            "BibleName = Test\r\nApocrypha = Y\r\nBookQty = " + std::to_string(66 + extra.size()) +
            "\r\n";
        // Appends to the text through a captured reference. All books get 51 chapters, which is
        // enough for Sirach 51 and too few for a chapter 151 in Psalms; the tests depend on both.
        auto book = [&text](int b, const std::string& full, const std::string& shortNames) {
            text += "PathName = b" + std::to_string(b) + ".htm\r\nFullName = " + full +
                    "\r\nShortName = " + shortNames + "\r\nChapterQty = 51\r\n";
        };
        // The full names are the usual English ones, but the abbreviations are only "B1" to "B66",
        // so a short form such as "Ps" is not found among the module's own abbreviations.
        for (int b = 1; b <= 66; ++b)
            book(b, std::string(EnglishBookName(b)), "B" + std::to_string(b));
        for (size_t i = 0; i < extra.size(); ++i)
            book(67 + static_cast<int>(i), extra[i].first, extra[i].second);
        return text;
    }
    BiblesWithDeuterocanon() {
        english.LoadIniFile(dir.Write(
            "en/lectorix.ini",
            Descriptor({{"Tobit", "Tob. Tob"},
                        {"Sirach", "Sir. Sir"},
                        {"I Esdras", "1Esd"},
                        {"Psalm 151", "Ps151"}})));
        // Sirach is 67 and Tobit 68 here, the reverse of the other Bible. A test that confused a
        // book's place with its identity would fail on this pair.
        spanish.LoadIniFile(dir.Write(
            "es/lectorix.ini",
            Descriptor({{Cp1252("Eclesiástico"), "Eclo Sir"},
                        {Cp1252("Tobías"), "Tb Tob"},
                        {"Ester (griego)", "Est Esg"}})));
    }
};

} // namespace

TEST(ReferenceReading, BooksBeyondTheSixtySixAreReadByTheirNames) {
    BiblesWithDeuterocanon bibles;
    struct Case {
        const char* text;
        // The place of the book in each of the two Bibles. Zero means that the Bible does not have
        // it, which is the case for 1 Esdras in the Spanish one.
        int english, spanish;
    } cases[] = {
        {"Tob 1:1", 67, 68},
        {"Tobit 1:1", 67, 68},
        {"TOB 1:1", 67, 68},
        {"Sirach 2:1", 68, 67},
        {"Sir 2:1", 68, 67},
        {"Ecclesiasticus 2:1", 68, 67},
        {"Wisdom of Jesus Son of Sirach 2:1", 68, 67},
        {"1 Esdras 1:1", 69, 0},
        {"First Esdras 1:1", 69, 0},
        {"1Esd 1:1", 69, 0},
    };
    for (const Case& c : cases) {
        for (const auto& [bible, book] :
             {std::pair{&bibles.english, c.english}, std::pair{&bibles.spanish, c.spanish}}) {
            const TReferenceReading r = ReadTyped(*bible, c.text);
            if (book == 0) {
                // The name is still recognized, so the answer is that the Bible lacks the book,
                // not that the book is unknown. The message says "1 Esdras" however it was typed,
                // including "First Esdras" and "1Esd".
                EXPECT_EQ(r.Status, TStatus::BookNotInModule) << c.text;
                EXPECT_EQ(ReferenceProblem(*bible, r, EnglishMessageText),
                          "Test has no book 1 Esdras.");
            } else {
                EXPECT_TRUE(r.Found()) << c.text;
                EXPECT_EQ(r.Book, book) << c.text;
            }
        }
    }
    // The 66 books read as they did: the books beyond add no reading to them.
    EXPECT_EQ(FindEnglishBook("Ecclesiastes").Books, std::vector<int>{21});
    // The beginning fits Ecclesiasticus too, yet only 21 may come back. In the same way "Jud" has
    // to stay Jude although Judith begins with it.
    EXPECT_EQ(FindEnglishBook("Eccles").Books, std::vector<int>{21});
    EXPECT_EQ(FindEnglishBook("Jud").Books, std::vector<int>{65});
    EXPECT_EQ(FindEnglishBook("Song").Books, std::vector<int>{22});
    // Without a number the name fits four books, and all of them are listed; "4 Macc" narrows the
    // list to the last one.
    EXPECT_EQ(FindEnglishBook("Maccabees").Books, (std::vector<int>{77, 78, 82, 84}));
    EXPECT_EQ(FindEnglishBook("4 Macc").Books, std::vector<int>{84});
    EXPECT_EQ(ReadTyped(Kjv(), "Judith 1:1").Status, TStatus::BookNotInModule);
    // Psalm 151 is its own book where a Bible has it, a chapter Psalms lacks elsewhere.
    for (const char* typed : {"Psalm 151:3", "Ps 151:3", "Ps151 1:3"}) {
        // The three spellings must meet in one result: book 70, chapter 1, verse 3. In the first
        // two, 151 belongs to the name of the book and the number after the colon is the verse; in
        // the third, the chapter is typed separately.
        const TReferenceReading psalm = ReadTyped(bibles.english, typed);
        EXPECT_TRUE(psalm.Found()) << typed;
        EXPECT_EQ((std::vector<int>{psalm.Book, psalm.Chapter, psalm.FromVerse}),
                  (std::vector<int>{70, 1, 3}))
            << typed;
    }
    // This Bible has no separate Psalm 151, so the text is read as chapter 151 of Psalms, which
    // has only 51 chapters here.
    EXPECT_EQ(ReadTyped(bibles.spanish, "Psalm 151:3").Status, TStatus::NoSuchChapter);
}

TEST(Numbering, BooksBeyondTheSixtySixCarryByTheirNames) {
    BiblesWithDeuterocanon bibles;
    // One set of variables carries the place through the test: the result of one conversion is the
    // input of the next. The steps therefore depend on their order, and ASSERT stops the test when
    // a conversion fails.
    int b = 0, c = 0, v = 0;
    // Tobit 2:3 of one is Tobit 2:3 of the other, wherever each has it.
    ASSERT_TRUE(bibles.english.ModuleToRussian(67, 2, 3, b, c, v));
    EXPECT_EQ((std::vector<int>{b, c, v}), (std::vector<int>{67, 2, 3}));
    // The number between the two modules is a common one, not a place in either. Tobit is 67
    // there, and this Bible, where it stands second among the extra books, turns that into 68;
    // chapter and verse stay the same.
    ASSERT_TRUE(bibles.spanish.RussianToModule(b, c, v, b, c, v));
    EXPECT_EQ((std::vector<int>{b, c, v}), (std::vector<int>{68, 2, 3}));
    ASSERT_TRUE(bibles.spanish.ModuleToRussian(67, 51, 1, b, c, v)); // Sirach
    ASSERT_TRUE(bibles.english.RussianToModule(b, c, v, b, c, v));
    EXPECT_EQ((std::vector<int>{b, c, v}), (std::vector<int>{68, 51, 1}));
    // A localized abbreviation that is an English name of one of the 66 ("Est")
    // does not hide the one that names the book.
    ASSERT_TRUE(bibles.spanish.ModuleToRussian(69, 4, 6, b, c, v));
    // The list of this book is "Est Esg". Going by "Est" alone would give 17, the Esther of the
    // 66, so 69 shows that the closing abbreviation decided.
    EXPECT_EQ((std::vector<int>{b, c, v}), (std::vector<int>{69, 4, 6}));
    EXPECT_EQ(ReadTyped(bibles.spanish, "Greek Esther 4:6").Book, 69);
    // A book the other has not, and a module of the 66 alone, have no counterpart.
    ASSERT_TRUE(bibles.english.ModuleToRussian(69, 1, 1, b, c, v));
    // 1 Esdras has a common number, but the Spanish Bible has no such book. The call returns false
    // and leaves 1, 1, 1 in the outputs, so a caller has to check the result: the numbers alone
    // look like a real place, Genesis 1:1.
    EXPECT_FALSE(bibles.spanish.RussianToModule(b, c, v, b, c, v));
    EXPECT_EQ((std::vector<int>{b, c, v}), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(Kjv().RussianToModule(67, 1, 1, b, c, v));
    // The books of the 66 are carried as before.
    ASSERT_TRUE(bibles.english.ModuleToRussian(19, 23, 1, b, c, v));
    // Psalm 23:1 comes out with its chapter and verse unchanged, so the presence of extra books
    // has not shifted the numbering of the first 66.
    EXPECT_EQ((std::vector<int>{b, c, v}), (std::vector<int>{19, 23, 1}));
}
