// A dictionary: the word index and the article file (with the code page it
// may declare in front of its first article), looked up by word and read one
// article after another, also as a UTF-8 dictionary looked up by Unicode
// rules. Input parts (cut at NUL): the index, the articles, words to look up
// (one a line).

#include "fuzz_support.h"
#include "reference/dict.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "text/files.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    const std::string index = ScratchFolder() + "dict.idx";
    const std::string articles = ScratchFolder() + "dict.htm";
    WriteWholeFile(index, parts[0]);
    WriteWholeFile(articles, parts[1]);

    TDict dict;
    try {
        dict.LoadDictionary(index, articles);
    } catch (const EConvertError&) {
        return 0;
    }
    const int declared = DeclaredCodePage(parts[1]);
    if (declared < -1 || (declared > 0 && !IsKnownCodePage(declared)))
        std::abort();
    // A code page read is one the engine has; one it cannot read is a problem.
    if (!IsKnownCodePage(dict.CodePage()) ||
        (dict.DeclaredCodePage() != 0 &&
         (dict.DeclaredCodePage() != dict.CodePage() || !dict.CodePageProblem().empty())))
        std::abort();
    (void)dict.NameInArticleCodePage();
    if (declared > 0 && DeclaredCodePage(CodePageDeclaration(declared)) != declared)
        std::abort();

    StringList words = SplitLines(parts[2]);
    for (std::size_t i = 0; i < dict.Words().size() && i < 8; ++i)
        words.push_back(dict.Words()[i].word);
    const bool utf8 = dict.IndexCodePage() == kUtf8CodePage;
    if (utf8 != (dict.DeclaredCodePage() == kUtf8CodePage))
        std::abort();
    for (const auto& word : words) {
        if (dict.GetArticle(word).size() > TDict::MaxArticleSize ||
            dict.GetArticle(word, kUtf8CodePage).size() > TDict::MaxArticleSize ||
            dict.GetArticle(word, 1253).size() > TDict::MaxArticleSize)
            std::abort();
        // Folded headwords of any bytes are UTF-8 that the folding keeps as it is.
        const std::string key = HeadwordKey(word, kUtf8CodePage, word.size() % 2 == 0);
        if (ValidUtf8(key) != key)
            std::abort();
        if (utf8 && ValidUtf8(ToUtf8(dict.GetArticle(word), dict.CodePage())) !=
                        ToUtf8(dict.GetArticle(word), dict.CodePage()))
            std::abort();
    }

    std::string article;
    if (dict.BeginReading(0)) {
        std::size_t read = 0;
        while (dict.ReadNextArticle(article)) {
            if (article.size() > TDict::MaxArticleSize || ++read > dict.Words().size())
                std::abort();
        }
    }
    dict.EndReading();
    (void)dict.BeginReading(static_cast<std::int32_t>(dict.Words().size() / 2));
    return 0;
}
