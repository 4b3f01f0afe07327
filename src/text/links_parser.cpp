#include "text/links_parser.h"

#include "text/convert.h"
#include "text/string_procs.h"

#include <string>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsDelimiter(char c) {
    return c == ',' || c == '-' || c == '.' || c == ':' || c == ';';
}

bool IsNumber(const std::string& token) {
    if (token.empty())
        return false;
    for (char c : token)
        if (!IsDigit(c))
            return false;
    return true;
}

// "1 Cor 13", "2 Kings 5": a book's number typed apart from its name belongs
// to the name, or the number would be read as a chapter of the book before.
// Joined the way book lists write such names ("1Cor"). The words of a name
// ("Song of Solomon", "First John") stay one name, and so do the parts of a
// name closed by full stops ("Иис.Нав.").
void JoinBookNames(StringList& tokens) {
    auto isWord = [](const std::string& token) {
        return !token.empty() && !IsDigit(token[0]) && !IsDelimiter(token[0]);
    };
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const bool bookPlace = i == 0 || tokens[i - 1] == ";";
        if (!bookPlace)
            continue;
        if (IsNumber(tokens[i]) && isWord(tokens[i + 1])) {
            tokens[i] += tokens[i + 1];
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
        if (tokens[i].empty() || IsDelimiter(tokens[i][0]))
            continue;
        while (i + 1 < tokens.size() && isWord(tokens[i + 1])) {
            if (tokens[i].back() != '.')
                tokens[i] += ' ';
            tokens[i] += tokens[i + 1];
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
}

} // namespace

void TokenizeReference(std::string_view text, StringList& tokens) {
    const std::string t = Trim(text);
    std::string current;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        // A delimiter counts as one only after a number or another delimiter, so
        // "1Кор." and "Иис.Нав." keep their dots as part of the name.
        const bool afterNumberOrDelimiter = i > 0 && (IsDigit(t[i - 1]) || IsDelimiter(t[i - 1]));
        if (c == ' ') {
            if (!current.empty())
                tokens.push_back(std::move(current));
            current.clear();
        } else if (IsDelimiter(c) && afterNumberOrDelimiter) {
            tokens.push_back(std::move(current));
            tokens.emplace_back(1, c);
            current.clear();
        } else if (c == '.') {
            current += c;
            tokens.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        tokens.push_back(std::move(current));
}

void ParseReferences(std::string_view text, StringList& result) {
    result.clear();
    StringList tokens;
    TokenizeReference(text, tokens);
    JoinBookNames(tokens);
    if (tokens.size() == 2) {
        tokens.emplace_back(":");
        tokens.emplace_back("1");
    }
    tokens.emplace_back(";");

    // A token outside the list reads as empty text, which is not a number.
    auto number = [&](size_t i) {
        return StrToInt(i < tokens.size() ? std::string_view(tokens[i]) : std::string_view());
    };

    std::string book = tokens[0];
    int chapter = 1;
    int verse = 1;
    int last = 0;
    auto emit = [&] {
        result.push_back(last == 0 ? Format("%s %d:%d", book.c_str(), chapter, verse)
                                   : Format("%s %d:%d-%d", book.c_str(), chapter, verse, last));
    };

    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token == ",") {
            emit();
            verse = number(i + 1);
            last = 0;
        } else if (token == ";") {
            emit();
            if (i + 1 < tokens.size()) {
                const std::string& next = tokens[i + 1];
                if (!next.empty() && IsDigit(next.back())) {
                    chapter = number(i + 1);
                } else {
                    book = next;
                    chapter = number(i + 2);
                }
            }
            verse = 1;
            last = 0;
        } else if (token == "." || token == ":") {
            chapter = number(i - 1);
            verse = number(i + 1);
            last = 0;
        } else if (token == "-") {
            verse = number(i - 1);
            last = number(i + 1);
        } else if (i == 1 && !token.empty() && IsDigit(token[0])) {
            chapter = number(i);
        }
    }
}
