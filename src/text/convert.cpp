/*
 * Turns text into numbers and builds text from formats. StrToInt wraps TryStrToInt and throws
 * where that one returns false. FormatText joins the two halves that SplitMessageFormat cuts, so
 * its format is not handed to the printf-style Format.
 */
#include "text/convert.h"

#include "text/errors.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

// `value` is written only on success, so a caller's default survives a failed read. A sign without
// digits fails, and so does a trailing blank.
bool TryStrToInt(std::string_view text, int& value) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
        // One more than INT32_MAX passes here because the sign is applied later: "-2147483648" is
        // valid, "2147483648" fails below. Stopping at once keeps n from overflowing on long runs
        // of digits.
        if (n > int64_t{INT32_MAX} + 1)
            return false;
    }
    if (negative)
        n = -n;
    if (n > INT32_MAX || n < INT32_MIN)
        return false;
    value = static_cast<int>(n);
    return true;
}

int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t{a} + b;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int StrToInt(std::string_view text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring call uses up the list it is given, so it gets a copy and `args` stays fresh
    // for the second call.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

TMessageFormat SplitMessageFormat(std::string_view format) {
    TMessageFormat parts;
    std::string* out = &parts.Before;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char next = format[i + 1];
            if (next == '%') {
                *out += '%';
                ++i;
                continue;
            }
            // Only the first "%s" switches to After; a later one is copied as it stands. "50%% of
            // %s" gives Before "50% of " and an empty After.
            if (next == 's' && out == &parts.Before) {
                out = &parts.After;
                ++i;
                continue;
            }
        }
        *out += format[i];
    }
    if (out == &parts.Before && !parts.Before.empty())
        parts.Before += ' ';
    return parts;
}

std::string FormatText(std::string_view format, std::string_view text) {
    const TMessageFormat parts = SplitMessageFormat(format);
    std::string out = parts.Before;
    out += text;
    out += parts.After;
    return out;
}
