#include "reference/dict_search.h"

#include "module/bible.h"
#include "text/codepage.h"
#include "text/markup_text.h"
#include "text/string_procs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

TWordCharTable WordCharTable(std::string_view alphabet) {
    TWordCharTable table;
    table.fill(' ');
    for (unsigned char c : alphabet)
        table[c] = c;
    for (unsigned char c = '0'; c <= '9'; ++c)
        table[c] = c;
    return table;
}

std::string PrepareSearchText(std::string_view typed) {
    std::string text = Trim(typed);
    for (char& c : text)
        if (c == '.' || c == ',' || c == ';' || c == '?' || c == '"')
            c = ' ';
    // Trimmed a second time because punctuation at the ends has just become spaces: "Who?" turns
    // into "Who " and then "Who".
    return Trim(text);
}

StringList DictionarySearchItems(std::string_view searchText, std::uint8_t options) {
    StringList items;
    if (options & sfExactPhrase) {
        std::string phrase = Trim(searchText);
        if (!phrase.empty())
            items.push_back(std::move(phrase));
    } else {
        std::string rest(searchText), word;
        // Blank text gives an empty list, which SearchDictionaries takes as nothing to look for.
        while (!Trim(rest).empty()) {
            CutFirstWord(rest, word);
            if (!word.empty())
                items.push_back(word);
        }
    }
    // Padding turns "ark" into " ark ", which is not found inside "dark" or "arks". An exact
    // phrase is one item, so it is padded only at its outer ends.
    if (!(options & sfPartsOfWords))
        for (auto& item : items)
            item = " " + item + " ";
    return items;
}

TArticleMatcher::TArticleMatcher(StringList items, std::uint8_t options,
                                 const TWordCharTable& wordChars, int codePage)
    : items_(std::move(items)), options_(options), codePage_(codePage) {
    const bool wholeWords = !(options_ & sfPartsOfWords);
    const bool ignoreCase = (options_ & sfIgnoreCase) != 0;
    // By Unicode rules the text is folded first; the map then sees UTF-8,
    // whose bytes above ASCII belong to word characters.
    if (codePage_ == kUtf8CodePage || (options_ & sfIgnoreAccents))
        folder_.emplace(codePage_, wordChars.data(), ignoreCase, (options_ & sfIgnoreAccents) != 0);
    for (int c = 0; c < 256; ++c) {
        unsigned char mapped = folder_ && c >= 0x80 ? static_cast<unsigned char>(c)
                               : wholeWords         ? wordChars[static_cast<size_t>(c)]
                                                    : static_cast<unsigned char>(c);
        if (ignoreCase)
            mapped = LowerChar(mapped, folder_ ? kUtf8CodePage : codePage_);
        map_[static_cast<size_t>(c)] = mapped;
    }
    for (auto& item : items_) {
        if (folder_) {
            std::string folded;
            folder_->Append(item, false, folded);
            item = std::move(folded);
        }
        if (ignoreCase)
            item = LowerCase(item, folder_ ? kUtf8CodePage : codePage_);
    }
    // A word of marks alone (accents ignored) is no word to look for.
    std::erase_if(items_, [](const std::string& item) { return Trim(item).empty(); });
}

bool TArticleMatcher::Matches(std::string_view article) {
    const bool wholeWords = !(options_ & sfPartsOfWords);
    if (folder_) {
        // Folded by Unicode rules, then mapped.
        text_.assign(wholeWords ? 1 : 0, ' ');
        piece_.clear();
        AppendMarkupFreeText(article, codePage_, piece_);
        folder_->Append(piece_, wholeWords, text_);
        for (char& c : text_)
            c = static_cast<char>(map_[static_cast<unsigned char>(c)]);
    } else {
        text_.assign(wholeWords ? 1 : 0, static_cast<char>(map_[' ']));
        AppendMarkupFreeText(article, codePage_, map_.data(), text_);
    }
    if (wholeWords)
        text_.push_back(' ');
    // An item of whole words starts with a space, and the text holds one at
    // every word: memmem skips through it where string::find compares at each.
    auto holds = [this](const std::string& item) {
        return memmem(text_.data(), text_.size(), item.data(), item.size()) != nullptr;
    };
    if (options_ & sfAllWords)
        return std::all_of(items_.begin(), items_.end(), holds);
    return std::any_of(items_.begin(), items_.end(), holds);
}

namespace {

std::int64_t ArticleFileSize(const TDict& dictionary) {
    std::error_code ec;
    // The overload with an error code reports failure without throwing; -1 then makes
    // SearchOneDictionary pass over the dictionary.
    const auto size = std::filesystem::file_size(ResolvePath(dictionary.ArticleFile()), ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

// Reads the articles of one dictionary front to back. Where an article cannot
// be read (too long, or its offsets are damaged), the reader starts again
// after it instead of leaving the rest of the dictionary unsearched.
// With `recodeFrom` set, the articles are matched in UTF-8, turned from that code page.
void SearchOneDictionary(TDict& dictionary, int number, TArticleMatcher& matcher, int recodeFrom,
                         int& found, const TDictSearchEvents& events) {
    const std::int64_t fileSize = ArticleFileSize(dictionary);
    if (fileSize < 0)
        return;
    const auto& words = dictionary.Words();
    const int count = static_cast<int>(words.size());
    auto readable = [&](int entry) {
        const std::int64_t offset = words[static_cast<size_t>(entry)].offset;
        return offset >= 0 && offset < fileSize;
    };
    auto stopped = [&] { return events.Stopped && events.Stopped(); };

    std::string article, utf8;
    int entry = 0;
    while (entry < count && !stopped()) {
        if (!readable(entry) || !dictionary.BeginReading(entry)) {
            dictionary.EndReading();
            ++entry;
            continue;
        }
        for (;;) {
            if (stopped())
                break;
            if (events.Progress)
                events.Progress(found, number);
            if (!dictionary.ReadNextArticle(article))
                break;
            if (recodeFrom != 0)
                utf8 = ToUtf8(article, recodeFrom);
            if (matcher.Matches(recodeFrom != 0 ? utf8 : article)) {
                ++found;
                if (events.Found)
                    events.Found(found, number, article, entry);
            }
            ++entry;
        }
        dictionary.EndReading();
        ++entry; // the one that could not be read
    }
}

} // namespace

int SearchDictionaries(TDictTable& table, const TDictSet& chosen, std::string_view searchText,
                       std::uint8_t options, const TWordCharTable& wordChars, int codePage,
                       const TDictSearchEvents& events) {
    int found = 0;
    // Without accents the words go to each dictionary's code page as their
    // bare letters, which an 8-bit page can write where it lacks the accents.
    std::string bare;
    if ((options & sfIgnoreAccents) && codePage == kUtf8CodePage) {
        TTextFolder(codePage, wordChars.data(), false, true).Append(searchText, false, bare);
        searchText = bare;
    }
    const StringList items = DictionarySearchItems(searchText, options);
    if (items.empty())
        return found;
    const auto matchOptions = static_cast<std::uint8_t>(options | sfAnyOrder);
    // One matcher for each code page met: the items written in it. Where an
    // 8-bit code page cannot write them all, its articles are matched in UTF-8:
    // what it lacks they can only hold as character references.
    struct TPageMatcher {
        int page;
        std::optional<TArticleMatcher> matcher;
        bool inUtf8 = false;
    };
    std::vector<TPageMatcher> matchers;
    auto writtenIn = [&](int page, bool& lost) {
        StringList written;
        for (const auto& item : items) {
            std::string recoded;
            if (RecodeText(item, codePage, page, recoded))
                written.push_back(std::move(recoded));
            else
                lost = true;
        }
        return written;
    };
    auto matcherFor = [&](int articleCodePage) -> TPageMatcher& {
        for (auto& known : matchers)
            if (known.page == articleCodePage)
                return known;
        bool lost = false;
        StringList written = writtenIn(articleCodePage, lost);
        auto& known = matchers.emplace_back(TPageMatcher{articleCodePage, std::nullopt});
        known.inUtf8 = lost;
        if (lost)
            written = writtenIn(kUtf8CodePage, lost);
        if (!written.empty())
            known.matcher.emplace(std::move(written), matchOptions, wordChars,
                                  known.inUtf8 ? kUtf8CodePage : articleCodePage);
        return known;
    };
    const size_t count = std::min(table.size(), chosen.size());
    for (size_t i = 0; i < count; ++i) {
        if (!chosen.test(i) || !table[i])
            continue;
        if (events.Stopped && events.Stopped())
            break;
        if (events.Progress)
            events.Progress(found, static_cast<int>(i));
        const int articleCodePage = table[i]->CodePage();
        TPageMatcher& page = matcherFor(articleCodePage);
        if (page.matcher)
            SearchOneDictionary(*table[i], static_cast<int>(i), *page.matcher,
                                page.inUtf8 ? articleCodePage : 0, found, events);
    }
    return found;
}

namespace {

// The text of an attribute: the command the link gives is the text itself,
// character references included (those of a word its code page cannot write).
std::string QuotesEscaped(std::string_view text) {
    std::string out(text);
    ReplaceText(out, "&", "&amp;", true);
    ReplaceText(out, "\"", "&quot;", true);
    return out;
}

} // namespace

TResultItemStyle ResultItemStyleFor(const TResultItemStyle& style, int articleCodePage) {
    TResultItemStyle written = style;
    written.WordsCodePage = 0;
    if (style.WordsCodePage == 0 || articleCodePage == 0)
        return written;
    // The words as the article writes them; one it cannot write is not in it.
    written.SearchWords.clear();
    for (const auto& word : style.SearchWords) {
        std::string recoded;
        if (RecodeText(word, style.WordsCodePage, articleCodePage, recoded))
            written.SearchWords.push_back(std::move(recoded));
    }
    return written;
}

std::string DictionaryResultItem(std::string_view article, int dictionary, std::string_view word,
                                 std::string_view dictionaryName, const TResultItemStyle& style,
                                 int articleCodePage) {
    std::string text(article);
    const size_t cutLength = static_cast<size_t>(std::max(style.CutLength, 3));
    const bool cut = style.Cut && text.size() > cutLength;
    if (cut)
        text = CutBeforeMarkup(FilterHTML(text, std::string_view()), cutLength);
    const int pageCodePage = style.PageCodePage;
    if (articleCodePage == 0)
        articleCodePage = pageCodePage;
    const StringList& words = style.WordsCodePage != 0 && articleCodePage != 0
                                  ? ResultItemStyleFor(style, articleCodePage).SearchWords
                                  : style.SearchWords;
    MarkWordsInText(text, words, style.CaseSensitive,
                    style.WholeWords ? style.WholeWords->data() : nullptr, articleCodePage);
    if (pageCodePage != 0 && articleCodePage != pageCodePage)
        text = RecodeHtml(text, articleCodePage, pageCodePage);

    const std::string link = "showword " + std::to_string(dictionary) + " " + std::string(word);
    std::string item = "<font face=\"" + style.FontName + "\"><a href=\"" + QuotesEscaped(link) +
                       "\">" + std::string(word) + "</a><small><i> (" +
                       std::string(dictionaryName) + ")</i></small><br> ";
    item += text;
    item += cut ? "</font>...<br><br>" : "</font><br><br>";
    // What follows starts a paragraph of its own, which looks the same: the
    // viewer lays a page out a paragraph at a time, and a page of long
    // articles in one paragraph takes it a second to show.
    item += "<p style=\"margin:0\">";
    return item;
}

TArticleHits::TArticleHits(TResultItemStyle style) : style_(std::move(style)) {}

void TArticleHits::Add(int dictionary, std::string_view word, std::string_view dictionaryName,
                       std::string_view article, int codePage) {
    if (!styles_.contains(codePage))
        styles_.emplace(codePage, ResultItemStyleFor(style_, codePage));
    if (!names_.contains(dictionary))
        names_.emplace(dictionary, dictionaryName);
    const size_t wordAt = text_.size();
    text_ += word;
    const size_t articleAt = text_.size();
    text_ += article;
    hits_.push_back({dictionary, codePage, wordAt, word.size(), articleAt, article.size()});
}

std::string TArticleHits::Item(std::size_t index) const {
    const THit& hit = hits_[index];
    const std::string_view text(text_);
    return DictionaryResultItem(text.substr(hit.article, hit.articleLength), hit.dictionary,
                                text.substr(hit.word, hit.wordLength), names_.at(hit.dictionary),
                                styles_.at(hit.codePage), hit.codePage);
}
