#include "platform/html_source.h"

#include "text/html_nesting.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Elements that open and close inside a line of text: when they are closed
// again, what was the innermost element before them is again.
bool IsInline(QStringView name) {
    static const char16_t* const kInline[] = {
        u"a",    u"abbr",   u"b",      u"big",  u"cite", u"code", u"dfn",  u"em",
        u"font", u"i",      u"kbd",    u"nobr", u"q",    u"s",    u"samp", u"small",
        u"span", u"strike", u"strong", u"sub",  u"sup",  u"tt",   u"u",    u"var"};
    for (const char16_t* tag : kInline)
        if (name.compare(QStringView(tag), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsVoid(QStringView name) {
    return name.compare(u"br", Qt::CaseInsensitive) == 0 ||
           name.compare(u"img", Qt::CaseInsensitive) == 0 ||
           name.compare(u"wbr", Qt::CaseInsensitive) == 0;
}

// One tag of the source: its name, whether it is an end tag or ends in "/>",
// and whether it is an anchor with a name and no link.
struct TTag {
    QStringView name;
    bool end = false;
    bool selfClosed = false;
    bool namedAnchor = false;
    qsizetype next = 0; // position after the tag
};

// Reads the tag at `at` (a '<'); false when what stands there is no tag.
bool ReadTag(const QString& html, qsizetype at, TTag& tag) {
    const qsizetype n = html.size();
    qsizetype i = at + 1;
    tag.end = i < n && html[i] == u'/';
    if (tag.end)
        ++i;
    const qsizetype nameStart = i;
    while (i < n && IsNameChar(html[i]))
        ++i;
    if (i == nameStart || !html[nameStart].isLetter())
        return false;
    tag.name = QStringView(html).mid(nameStart, i - nameStart);
    bool hasName = false, hasHref = false;
    while (i < n && html[i] != u'>') {
        if (!IsNameChar(html[i])) {
            ++i;
            continue;
        }
        const qsizetype attributeStart = i;
        while (i < n && IsNameChar(html[i]))
            ++i;
        const QStringView attribute = QStringView(html).mid(attributeStart, i - attributeStart);
        hasName = hasName || attribute.compare(u"name", Qt::CaseInsensitive) == 0;
        hasHref = hasHref || attribute.compare(u"href", Qt::CaseInsensitive) == 0;
        while (i < n && html[i].isSpace())
            ++i;
        if (i < n && html[i] == u'=') {
            ++i;
            while (i < n && html[i].isSpace())
                ++i;
            if (i < n && (html[i] == u'"' || html[i] == u'\'')) {
                const qsizetype close = html.indexOf(html[i], i + 1);
                i = close < 0 ? n : close + 1;
            } else {
                while (i < n && !html[i].isSpace() && html[i] != u'>')
                    ++i;
            }
        }
    }
    qsizetype last = i - 1;
    while (last > at && html[last].isSpace())
        --last;
    tag.selfClosed = html[last] == u'/';
    tag.next = i < n ? i + 1 : n;
    tag.namedAnchor =
        !tag.end && hasName && !hasHref && tag.name.compare(u"a", Qt::CaseInsensitive) == 0;
    return true;
}

} // namespace

QString WithoutBlankLines(const QString& html) {
    QString out;
    out.reserve(html.size());
    int preDepth = 0;
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c == QLatin1Char('<')) {
            if (QStringView(html).mid(i, 4).compare(QLatin1String("<pre"), Qt::CaseInsensitive) ==
                0)
                ++preDepth;
            else if (QStringView(html).mid(i, 5).compare(QLatin1String("</pre"),
                                                         Qt::CaseInsensitive) == 0 &&
                     preDepth > 0)
                --preDepth;
        }
        if (c == QLatin1Char('\r') && i + 1 < html.size() && html[i + 1] == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\n') && preDepth == 0) {
            // Skip a run of blank lines: keep one line break.
            qsizetype j = i + 1;
            while (j < html.size() &&
                   (html[j] == QLatin1Char('\n') || html[j] == QLatin1Char('\r') ||
                    html[j] == QLatin1Char(' ') || html[j] == QLatin1Char('\t')))
                ++j;
            out += QLatin1Char('\n');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// The anchors are closed only along a run of verse-like lines: named anchors
// each holding text and balanced inline elements, ended by the end tag of an
// element that holds the whole run (or by the end of the page), where Qt closes
// every anchor still open anyway. Anything else that comes ends the run
// without a change: how Qt places it depends on the elements open around it.
QString WithNamedAnchorsClosed(const QString& html) {
    // The inline elements open since the last element of another kind; true
    // for a named anchor.
    std::vector<std::pair<QStringView, bool>> open;
    std::vector<qsizetype> inserts; // where a "</a>" goes
    std::vector<qsizetype> pending; // the same, for the run not yet ended
    size_t runBase = 0;             // the elements open before the run
    // Since the last named anchor opened, text has been shown and an element
    // has opened in it. Without text, the anchor gives its name to the text
    // after it; without an element, Qt puts the next anchor in a paragraph of
    // its own after a block.
    bool shownSinceAnchor = false;
    bool elementSinceAnchor = false;
    bool strayBracket = false;
    auto reset = [&] {
        open.clear();
        pending.clear();
    };

    const qsizetype n = html.size();
    qsizetype text = 0; // start of the text after the last tag
    auto noteText = [&](qsizetype end) {
        for (qsizetype k = text; k < end && !shownSinceAnchor; ++k)
            shownSinceAnchor = !html[k].isSpace();
    };
    qsizetype i = html.indexOf(u'<');
    while (i >= 0) {
        if (QStringView(html).mid(i, 4) == u"<!--") {
            noteText(i);
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            text = end < 0 ? n : end + 3;
            i = end < 0 ? -1 : html.indexOf(u'<', text);
            continue;
        }
        TTag tag;
        if (!ReadTag(html, i, tag)) {
            // Qt may read a stray '<' and the tag after it as one tag.
            strayBracket = true;
            i = html.indexOf(u'<', i + 1);
            continue;
        }
        noteText(i);
        const qsizetype tagStart = i;
        text = tag.next;
        i = html.indexOf(u'<', tag.next);
        if (std::exchange(strayBracket, false) || (!IsInline(tag.name) && !IsVoid(tag.name)) ||
            tag.selfClosed) {
            if (!IsVoid(tag.name))
                reset();
            continue;
        }
        if (IsVoid(tag.name))
            continue;
        if (tag.end) {
            const auto same = [&](const auto& element) {
                return element.first.compare(tag.name, Qt::CaseInsensitive) == 0;
            };
            if (!open.empty() && same(open.back())) {
                // The page closing a named anchor itself: what follows is in the
                // anchor before it only as long as that one stays open.
                if (open.back().second && !pending.empty())
                    reset();
                else
                    open.pop_back();
                continue;
            }
            // The end of an element around the run closes the anchors in it.
            const bool endsRun = !pending.empty() && runBase > 0 && same(open[runBase - 1]) &&
                                 std::all_of(open.begin() + static_cast<std::ptrdiff_t>(runBase),
                                             open.end(), [](const auto& e) { return e.second; });
            if (endsRun) {
                inserts.insert(inserts.end(), pending.begin(), pending.end());
                pending.clear();
                open.resize(runBase - 1);
            } else {
                reset();
            }
            continue;
        }
        if (tag.namedAnchor && !open.empty() && open.back().second) {
            if (shownSinceAnchor && elementSinceAnchor) {
                if (pending.empty())
                    runBase = open.size() - 1;
                pending.push_back(tagStart);
                open.pop_back();
            } else {
                reset();
            }
        }
        open.emplace_back(tag.name, tag.namedAnchor);
        elementSinceAnchor = !tag.namedAnchor;
        if (tag.namedAnchor)
            shownSinceAnchor = false;
    }
    inserts.insert(inserts.end(), pending.begin(), pending.end());
    if (inserts.empty())
        return html;

    QString out;
    out.reserve(n + 4 * static_cast<qsizetype>(inserts.size()));
    qsizetype copied = 0;
    for (qsizetype at : inserts) {
        out += QStringView(html).mid(copied, at - copied);
        out += QStringLiteral("</a>");
        copied = at;
    }
    out += QStringView(html).mid(copied);
    return out;
}

QString WithNestingLimited(const QString& html) {
    std::u16string limited;
    if (!LimitHtmlNesting(std::u16string_view(reinterpret_cast<const char16_t*>(html.utf16()),
                                              static_cast<size_t>(html.size())),
                          limited))
        return html;
    std::fprintf(stderr, "lectorix: a page nests elements deeper than it can be laid out in "
                         "good time; the deepest ones are taken out\n");
    return QString(reinterpret_cast<const QChar*>(limited.data()),
                   static_cast<qsizetype>(limited.size()));
}

QString DisplayHtml(const QString& html) {
    return WithNestingLimited(WithNamedAnchorsClosed(WithoutBlankLines(html)));
}
