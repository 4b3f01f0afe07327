// Typed references: the free-text parser, the passage splitter and the book
// name lookup of the address box, against the KJV's names, the built-in
// English list and the English names of the books, and the reason given for
// a reference that is not read.

#include "fuzz_support.h"
#include "module/bible.h"
#include "module/book_names.h"
#include "module/reference_reading.h"
#include "text/errors.h"
#include "text/links_parser.h"
#include "text/string_procs.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TBible& kjv = *[] {
        auto* bible = new TBible;
        bible->LoadIniFile(LECTORIX_SOURCE_DIR "/library/kjv/lectorix.ini");
        return bible;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    StringList tokens;
    TokenizeReference(text, tokens);
    StringList references;
    try {
        ParseReferences(text, references);
    } catch (const EConvertError&) {
    }
    references.emplace_back(text);
    for (const auto& reference : references) {
        int book = 0, chapter = 0, from = 0, to = 0;
        if (kjv.ParsePassage(reference, book, chapter, from, to) &&
            (book < 1 || book > kjv.BookQty))
            std::abort();
        if (TBible::ParseEnglishPassage(reference, book, chapter, from, to) &&
            (book < 1 || book > 66))
            std::abort();
        std::string name;
        (void)SplitPassageText(reference, name, chapter, from, to);
        for (bool check : {false, true}) {
            const TReferenceReading reading = ReadReference(kjv, reference, check);
            if (reading.Found() && (reading.Book < 1 || reading.Book > kjv.BookQty))
                std::abort();
            if (reading.Found() == !ReferenceProblem(kjv, reading, EnglishMessageText).empty())
                std::abort();
        }
        const TEnglishBookMatch match = FindEnglishBook(reference);
        for (int b : match.Books)
            if (b < 1 || b > kLastEnglishBook)
                std::abort();
        (void)kjv.ShortPassageText(book, chapter, from, to);
    }
    return 0;
}
