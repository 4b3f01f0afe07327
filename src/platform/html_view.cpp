#include "platform/html_view.h"

#include "platform/html_source.h"
#include "platform/services.h"
#include "text/codepage.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

std::string LocalBytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromLocalBytes(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// `name` (a leading '#' already taken off) matches an anchor called `name` or
// `#name`: pages write both forms.
bool AnchorMatches(const QString& anchor, const QString& name) {
    if (anchor.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    return anchor.startsWith(QLatin1Char('#')) &&
           QStringView(anchor).mid(1).compare(name, Qt::CaseInsensitive) == 0;
}

bool HasAnchorName(const QTextCharFormat& format, const QString& name) {
    if (!format.isAnchor())
        return false;
    const QStringList names = format.anchorNames();
    for (const QString& anchor : names)
        if (AnchorMatches(anchor, name))
            return true;
    return false;
}

// Document position of the named anchor; -1 when the page has none. The first
// anchor of a block is kept in the block's format, the others in fragments.
int FindAnchor(const QTextDocument* document, QString name) {
    if (name.startsWith(QLatin1Char('#')))
        name.remove(0, 1);
    if (name.isEmpty())
        return -1;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (HasAnchorName(block.charFormat(), name))
            return block.position();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (HasAnchorName(fragment.charFormat(), name))
                return fragment.position();
        }
    }
    return -1;
}

bool IsPageFile(const QString& target) {
    return target.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           target.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

bool IsEntityNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

// The start of the page source up to `end`, cut back to before a tag, comment
// or entity that `end` falls into: a half-read tag would be shown as text.
std::string_view WholeMarkupBefore(std::string_view text, size_t end) {
    text = text.substr(0, end);
    const size_t comment = text.rfind("<!--");
    if (comment != std::string_view::npos &&
        text.find("-->", comment + 4) == std::string_view::npos)
        text = text.substr(0, comment);
    const size_t open = text.rfind('<');
    if (open != std::string_view::npos && text.find('>', open) == std::string_view::npos)
        text = text.substr(0, open);
    // Entity names are short; a longer run after '&' is plain text.
    const size_t amp = text.rfind('&');
    if (amp != std::string_view::npos && text.size() - amp <= 10 &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(amp) + 1, text.end(),
                    IsEntityNameChar))
        text = text.substr(0, amp);
    return text;
}

// Put into the source where a position is mapped; a character pages do not use.
constexpr char16_t kEndMark = 0xE000;

// Top of the line holding document position `position`, in document (and
// scroll) coordinates.
qreal LineTop(const QTextDocument* document, int position) {
    const QTextBlock block = document->findBlock(position);
    qreal top = document->documentLayout()->blockBoundingRect(block).top();
    if (const QTextLayout* layout = block.layout()) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        if (line.isValid())
            top += line.y();
    }
    return top;
}

} // namespace

THtmlView::THtmlView(QWidget* parent) : QTextBrowser(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // Links are followed by Activate() only; the browser's own navigation
    // would turn page targets into URLs.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ApplyStyle();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &THtmlView::ShowWhatComesIntoView);
}

void THtmlView::JoinLines(const StringList& lines) {
    std::string html;
    size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 1;
    html.reserve(size);
    lineEnds_.clear();
    for (const std::string& line : lines) {
        if (&line != &lines.front())
            html += '\n';
        html += line;
        lineEnds_.push_back(html.size());
    }
    source_ = std::move(html);
}

void THtmlView::LoadLines(const StringList& lines) {
    JoinLines(lines);
    lineEnds_.clear();
    shownSize_ = source_.size();
    ShowSource();
    SetPosition(0);
}

namespace {

// A page in parts starts with the lines of this many bytes; one of up to four
// times as much is shown whole.
constexpr size_t kFirstPart = 4 * 1024;

} // namespace

void THtmlView::LoadLinesInParts(const StringList& lines) {
    JoinLines(lines);
    shownSize_ = source_.size();
    if (source_.size() > 4 * kFirstPart) {
        const auto end = std::lower_bound(lineEnds_.begin(), lineEnds_.end(), kFirstPart);
        shownSize_ = end == lineEnds_.end() ? source_.size() : *end;
    }
    ShowSource();
    SetPosition(0);
    ShowWhatComesIntoView();
}

void THtmlView::LoadHtml(std::string_view html) {
    source_.assign(html);
    lineEnds_.clear();
    shownSize_ = source_.size();
    ShowSource();
    SetPosition(0);
}

void THtmlView::ShowWholePage() {
    if (!IsWhole())
        ShowMore(source_.size());
}

void THtmlView::WholePageForQuery() const {
    // The view is not changed as far as its callers can tell: the page they
    // ask about is the one loaded, which it now shows to its end.
    if (!IsWhole())
        const_cast<THtmlView*>(this)->ShowWholePage();
}

void THtmlView::ShowMore(size_t size) {
    if (IsWhole() || growing_)
        return;
    growing_ = true;
    size = std::max(size, 2 * shownSize_);
    const auto end = std::lower_bound(lineEnds_.begin(), lineEnds_.end(), size);
    // The lines shown lie where they were: the page is shown to a later line
    // end, and its scroll position and selection are kept.
    const int position = verticalScrollBar()->value();
    const QTextCursor cursor = textCursor();
    const int anchor = cursor.anchor(), at = cursor.position();
    const int pendingPosition = pendingPosition_;
    const QString pendingAnchor = pendingAnchor_;
    const bool pendingInContext = pendingInContext_;
    shownSize_ = end == lineEnds_.end() ? source_.size() : *end;
    ShowSource();
    pendingPosition_ = pendingPosition;
    pendingAnchor_ = pendingAnchor;
    pendingInContext_ = pendingInContext;
    if (anchor != 0 || at != 0) {
        QTextCursor kept(document());
        kept.setPosition(anchor);
        kept.setPosition(at, QTextCursor::KeepAnchor);
        setTextCursor(kept);
    }
    const QTextDocument* doc = document();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    verticalScrollBar()->setValue(position);
    growing_ = false;
}

void THtmlView::ShowWhatComesIntoView() {
    if (IsWhole() || growing_ || !isVisible())
        return;
    const QTextDocument* doc = document();
    for (;;) {
        // Lays out what is shown (a small page at first) to its end.
        const qreal end = doc->documentLayout()->blockBoundingRect(doc->lastBlock()).bottom();
        if (IsWhole() || end >= verticalScrollBar()->value() + 2 * viewport()->height())
            return;
        ShowMore(0);
    }
}

bool THtmlView::LoadFile(const QString& path) {
    const std::string resolved = ResolvePath(LocalBytes(path));
    std::string bytes;
    if (!ReadFileBytes(resolved, bytes, read_limits::Page))
        return false;
    SetBaseFolder(QFileInfo(FromLocalBytes(resolved)).absolutePath());
    LoadHtml(bytes);
    return true;
}

QString& THtmlView::SharedFolderRef() {
    static QString folder;
    return folder;
}

void THtmlView::SetSharedFolder(const QString& folder) {
    QString& shared = SharedFolderRef();
    shared = folder;
    shared.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!shared.isEmpty() && !shared.endsWith(QLatin1Char('/')))
        shared += QLatin1Char('/');
}

QString THtmlView::SharedFolder() {
    return SharedFolderRef();
}

std::string THtmlView::PageFile(QString name) const {
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString& shared = SharedFolderRef();
    const QString& base = baseFolder_.isEmpty() ? shared : baseFolder_;
    if (!name.startsWith(QLatin1Char('/')))
        name.prepend(base);
    const std::string file = ResolvePath(LocalBytes(name));
    for (const QString* folder : {&baseFolder_, &shared})
        if (!folder->isEmpty() && IsInsideFolder(LocalBytes(*folder), file))
            return file;
    std::fprintf(stderr, "lectorix: %s: not read, it lies outside the page's folder\n",
                 file.c_str());
    return {};
}

void THtmlView::SetBaseFolder(const QString& folder) {
    baseFolder_ = folder;
    baseFolder_.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!baseFolder_.isEmpty() && !baseFolder_.endsWith(QLatin1Char('/')))
        baseFolder_ += QLatin1Char('/');
}

void THtmlView::SetCodePage(int codePage) {
    codePage_ = codePage;
}

void THtmlView::SetCharset(int charset) {
    codePage_ = CodePageOfCharset(charset);
}

QString THtmlView::Decode(std::string_view bytes) const {
    return platform::Decode(bytes, codePage_);
}

std::string THtmlView::Encode(const QString& text) const {
    return platform::Encode(text, codePage_);
}

void THtmlView::SetStyle(const THtmlStyle& style) {
    if (style == style_)
        return;
    style_ = style;
    ApplyStyle();
}

void THtmlView::SetKeyboardSelection(bool on) {
    keyboardSelection_ = on;
    Qt::TextInteractionFlags flags = textInteractionFlags();
    flags.setFlag(Qt::TextSelectableByKeyboard, on);
    setTextInteractionFlags(flags);
}

int THtmlView::Position() const {
    if (pendingPosition_ >= 0)
        return pendingPosition_;
    return verticalScrollBar()->value();
}

void THtmlView::SetPosition(int position) {
    position = std::max(position, 0);
    // Until the view is shown its width, and so the height of the page, is not
    // known; the position is applied when it is.
    if (!isVisible()) {
        pendingPosition_ = position;
        pendingAnchor_.clear();
        pendingInContext_ = false;
        return;
    }
    pendingPosition_ = -1;
    pendingAnchor_.clear();
    pendingInContext_ = false;
    QScrollBar* bar = verticalScrollBar();
    // A page in parts shows more until the place is on it (each step shows at
    // least twice as much).
    while (!IsWhole() && !growing_ && bar->maximum() < position)
        ShowMore(0);
    if (bar->maximum() < position) {
        // Lays the page out to its end, which updates the scroll range.
        const QTextDocument* doc = document();
        doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    }
    bar->setValue(position);
}

bool THtmlView::ScrollToAnchorName(const QString& name) {
    WholePageForQuery();
    const int position = FindAnchor(document(), name);
    if (position < 0)
        return false;
    ScrollToDocumentPosition(position);
    // The place of the anchor depends on the width of the view.
    if (!isVisible())
        pendingAnchor_ = name;
    return true;
}

bool THtmlView::ScrollToAnchorInContext(const QString& name) {
    WholePageForQuery();
    const int position = FindAnchor(document(), name);
    if (position < 0)
        return false;
    if (!isVisible()) {
        // Placed when the view is shown and its height known.
        ScrollToDocumentPosition(position);
        pendingAnchor_ = name;
        pendingInContext_ = true;
        return true;
    }
    const int y = DocumentY(position);
    const int height = viewport()->height();
    const int line = QFontMetrics(document()->defaultFont()).lineSpacing();
    // Seen from the top of the page, with a line of the verse below it too.
    if (y + 2 * line <= height * 2 / 3)
        SetPosition(0);
    else
        SetPosition(y - height / 4);
    return true;
}

void THtmlView::SetMaxLineCharacters(int characters) {
    characters = std::max(characters, 0);
    if (characters == maxLineCharacters_)
        return;
    maxLineCharacters_ = characters;
    FitTextColumn();
}

int THtmlView::TextColumnWidth() const {
    const QTextDocument* doc = document();
    const QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    return qRound(viewport()->width() - frame.leftMargin() - frame.rightMargin());
}

void THtmlView::FitTextColumn() {
    QTextDocument* doc = document();
    const qreal margin = doc->documentMargin();
    qreal side = margin;
    if (maxLineCharacters_ > 0) {
        const qreal column =
            QFontMetricsF(doc->defaultFont()).averageCharWidth() * maxLineCharacters_;
        side = std::max(margin, (viewport()->width() - column) / 2);
    }
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    // Setting the frame lays the page out again: only when it changes.
    if (std::abs(frame.leftMargin() - side) < 0.5 && std::abs(frame.rightMargin() - side) < 0.5)
        return;
    frame.setLeftMargin(side);
    frame.setRightMargin(side);
    doc->rootFrame()->setFrameFormat(frame);
}

void THtmlView::ScrollToDocumentPosition(int position) {
    SetPosition(DocumentY(position));
}

int THtmlView::DocumentY(int position) const {
    const QTextDocument* doc = document();
    return qRound(LineTop(doc, std::clamp(position, 0, doc->characterCount() - 1)));
}

bool THtmlView::HasAnchor(const QString& name) const {
    return AnchorPosition(name) >= 0;
}

int THtmlView::AnchorPosition(const QString& name) const {
    WholePageForQuery();
    return FindAnchor(document(), name);
}

std::vector<int> THtmlView::NumberedAnchorPositions(int first) const {
    WholePageForQuery();
    // The first place of each number at or above `first`.
    std::vector<int> found;
    auto note = [&](const QTextCharFormat& format, int position) {
        if (!format.isAnchor())
            return;
        const QStringList names = format.anchorNames();
        for (QString name : names) {
            if (name.startsWith(QLatin1Char('#')))
                name.remove(0, 1);
            bool ok = false;
            const int number = name.toInt(&ok);
            if (!ok || number < first || number - first > 100000)
                continue;
            const auto index = static_cast<size_t>(number - first);
            if (index >= found.size())
                found.resize(index + 1, -1);
            if (found[index] < 0)
                found[index] = position + 1;
        }
    };
    const QTextDocument* doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        note(block.charFormat(), block.position());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            note(it.fragment().charFormat(), it.fragment().position());
    }
    const auto gap = std::find(found.begin(), found.end(), -1);
    found.erase(gap, found.end());
    return found;
}

QString THtmlView::DocumentTitle() const {
    return document()->metaInformation(QTextDocument::DocumentTitle);
}

// Anchors sit in the format of the first fragment they cover, the first one of
// a block also in the block's format.
QString THtmlView::AnchorNameBefore(int position) const {
    WholePageForQuery();
    const QTextDocument* doc = document();
    position = std::clamp(position, 0, std::max(0, doc->characterCount() - 1));
    for (QTextBlock block = doc->findBlock(position); block.isValid(); block = block.previous()) {
        QString found;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() > position)
                break;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isAnchor() && !format.anchorNames().isEmpty())
                found = format.anchorNames().back();
        }
        if (found.isEmpty() && block.charFormat().isAnchor() &&
            !block.charFormat().anchorNames().isEmpty())
            found = block.charFormat().anchorNames().back();
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

// The page is rendered again, as ShowSource renders it, with a mark put into
// the source at the position: the mark lands where the text from there on
// goes (in a new block after a heading, after the line break of a <BR>,
// behind collapsed white space), so its position is the display position.
// Rendering only the source before the position is not enough: what follows
// decides where white space and block breaks fall.
int THtmlView::DisplayPosition(std::string_view pageText, int sourcePosition) const {
    const size_t end =
        static_cast<size_t>(std::clamp(sourcePosition - 1, 0, static_cast<int>(pageText.size())));
    std::string_view prefix = WholeMarkupBefore(pageText, end);
    // Not between the CR and the LF of a line end.
    if (!prefix.empty() && prefix.back() == '\r' && prefix.size() < pageText.size() &&
        pageText[prefix.size()] == '\n')
        prefix.remove_suffix(1);

    QTextDocument scratch;
    scratch.setDefaultStyleSheet(document()->defaultStyleSheet());
    scratch.setDefaultFont(document()->defaultFont());
    scratch.setHtml(
        DisplayHtml(Decode(prefix) + QChar(kEndMark) + Decode(pageText.substr(prefix.size()))));
    const QTextCursor mark = scratch.find(QString(QChar(kEndMark)));
    int position = mark.isNull() ? -1 : mark.selectionStart();
    if (position < 0) {
        // The position is inside something not shown (the <title>, a
        // <style>): what the page shows before it.
        scratch.setHtml(DisplayHtml(Decode(prefix)));
        position = scratch.characterCount() - 1;
    }
    return std::min(position, document()->characterCount() - 1) + 1;
}

void THtmlView::SelectDisplayRange(int start, int length) {
    ShowWholePage();
    const int last = document()->characterCount() - 1;
    start = std::clamp(start, 0, last);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + std::max(length, 0), start, last),
                       QTextCursor::KeepAnchor);
    // setTextCursor scrolls the cursor into view; the caller places the page.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    setTextCursor(cursor);
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

int THtmlView::DisplayY(int displayPosition) const {
    WholePageForQuery();
    return DocumentY(displayPosition - 1);
}

void THtmlView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    pressedAnchor_ = event->button() == Qt::LeftButton ? anchorAt(pos) : QString();
    pressPoint_ = pos;
    QTextBrowser::mousePressEvent(event);
}

void THtmlView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    QString target;
    // A drag that selects text inside a link does not follow it.
    if (event->button() == Qt::LeftButton && !pressedAnchor_.isEmpty() &&
        (pos - pressPoint_).manhattanLength() < QApplication::startDragDistance() &&
        anchorAt(pos) == pressedAnchor_)
        target = pressedAnchor_;
    pressedAnchor_.clear();
    QTextBrowser::mouseReleaseEvent(event);
    if (!target.isEmpty())
        Activate(target);
}

void THtmlView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTextBrowser::mouseDoubleClickEvent(event);
    QTextCursor cursor = cursorForPosition(event->position().toPoint());
    cursor.select(QTextCursor::WordUnderCursor);
    emit DoubleClicked(cursor.selectedText());
}

// Without Shift, the keys that move a caret scroll the page instead.
bool THtmlView::ScrollKey(const QKeyEvent* event) {
    if (event->modifiers().testFlag(Qt::ShiftModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Home:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        QKeyEvent plain(QEvent::KeyPress, event->key(), Qt::NoModifier);
        QAbstractScrollArea::keyPressEvent(&plain);
        return true;
    }
    default:
        return false;
    }
}

namespace {

struct TLinkSpan {
    int Start = 0;
    int End = 0;
};

// The links of the page in order; a link split over several fragments (a
// change of font inside it) is one span.
std::vector<TLinkSpan> LinkSpans(const QTextDocument* document) {
    std::vector<TLinkSpan> spans;
    QString last;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            const int start = fragment.position(), end = start + fragment.length();
            if (href.isEmpty()) {
                last.clear();
                continue;
            }
            if (!spans.empty() && href == last && spans.back().End == start)
                spans.back().End = end;
            else
                spans.push_back({start, end});
            last = href;
        }
        last.clear();
    }
    return spans;
}

bool IsPlainKey(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

QString THtmlView::SelectedLink() const {
    const QTextCursor selection = textCursor();
    if (!selection.hasSelection())
        return QString();
    QTextCursor cursor(document());
    cursor.setPosition(selection.selectionStart());
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().anchorHref();
}

void THtmlView::SelectLinkSpan(int start, int end) {
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool THtmlView::SelectLinkInSight(bool first) {
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const std::vector<TLinkSpan> spans = LinkSpans(document());
    const TLinkSpan* found = nullptr;
    for (const TLinkSpan& span : spans) {
        const int y = DocumentY(span.Start);
        if (y >= bottom)
            break;
        if (y < top)
            continue;
        found = &span;
        if (first)
            break;
    }
    if (!found)
        return false;
    SelectLinkSpan(found->Start, found->End);
    return true;
}

bool THtmlView::SelectLink(bool next) {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && SelectLinkInSight(next))
        return true;
    const std::vector<TLinkSpan> spans = LinkSpans(document());
    const int from = !cursor.hasSelection() ? cursor.position()
                     : next                 ? cursor.selectionEnd()
                                            : cursor.selectionStart();
    // Going on from the last link shown, or back from the first, goes round
    // the whole page.
    const bool wraps =
        spans.empty() || (next ? spans.back().Start < from : spans.front().End > from);
    if (wraps && !IsWhole()) {
        ShowWholePage();
        return SelectLink(next);
    }
    if (spans.empty())
        return false;
    const TLinkSpan* found = nullptr;
    if (next) {
        const auto it = std::find_if(spans.begin(), spans.end(),
                                     [from](const TLinkSpan& span) { return span.Start >= from; });
        found = it == spans.end() ? &spans.front() : &*it;
    } else {
        const auto it = std::find_if(spans.rbegin(), spans.rend(),
                                     [from](const TLinkSpan& span) { return span.End <= from; });
        found = it == spans.rend() ? &spans.back() : &*it;
    }
    SelectLinkSpan(found->Start, found->End);
    return true;
}

void THtmlView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_End || event->matches(QKeySequence::SelectAll) ||
        event->matches(QKeySequence::MoveToEndOfDocument) ||
        event->matches(QKeySequence::SelectEndOfDocument))
        ShowWholePage();
    if ((key == Qt::Key_Down || key == Qt::Key_Up) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        SelectLink(key == Qt::Key_Down);
        event->accept();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select ||
         key == Qt::Key_Space) &&
        IsPlainKey(event)) {
        // The link selected by the keys (or by a click that selected it).
        const QString target = SelectedLink();
        if (!target.isEmpty()) {
            event->accept();
            Activate(target);
            return;
        }
    }
    if (keyboardSelection_ && ScrollKey(event)) {
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

// A view whose text is selected with the keys keeps its caret and selection;
// the others offer their first (last) link in sight to the keys at once.
void THtmlView::focusInEvent(QFocusEvent* event) {
    QTextBrowser::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (keyboardSelection_ || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
        return;
    if (SelectedLink().isEmpty())
        SelectLinkInSight(reason == Qt::TabFocusReason);
}

// Tab goes on to the next control instead of walking the links.
bool THtmlView::focusNextPrevChild(bool next) {
    return QTextEdit::focusNextPrevChild(next);
}

void THtmlView::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    if (restylePending_) {
        const int position =
            pendingPosition_ >= 0 ? pendingPosition_ : verticalScrollBar()->value();
        const QString anchor = pendingAnchor_;
        const bool inContext = pendingInContext_;
        ShowSource();
        pendingAnchor_ = anchor;
        pendingInContext_ = inContext;
        pendingPosition_ = position;
    }
    FitTextColumn();
    const QString anchor = pendingAnchor_;
    const bool inContext = std::exchange(pendingInContext_, false);
    if (!anchor.isEmpty() &&
        (inContext ? ScrollToAnchorInContext(anchor) : ScrollToAnchorName(anchor)))
        return;
    if (pendingPosition_ >= 0)
        SetPosition(pendingPosition_);
    ShowWhatComesIntoView();
}

void THtmlView::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    FitTextColumn();
    ShowWhatComesIntoView();
}

// The menu selects and copies the whole page.
void THtmlView::contextMenuEvent(QContextMenuEvent* event) {
    ShowWholePage();
    QTextBrowser::contextMenuEvent(event);
}

QVariant THtmlView::loadResource(int type, const QUrl& name) {
    // Never a null value or a null picture: given one of those, the document
    // and its picture handler read the file themselves, whatever it is. A
    // picture that is not read is one transparent dot.
    QVariant nothing;
    if (type == QTextDocument::ImageResource) {
        QImage dot(1, 1, QImage::Format_ARGB32);
        dot.fill(Qt::transparent);
        nothing = dot;
    } else if (type == QTextDocument::StyleSheetResource) {
        nothing = QString();
    } else {
        nothing = QByteArray();
    }
    QString path;
    if (name.isLocalFile())
        path = name.toLocalFile();
    else if (name.scheme().isEmpty())
        path = name.path(QUrl::FullyDecoded);
    else
        return QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource)
        return nothing;
    const std::string file = PageFile(path);
    if (file.empty())
        return nothing;
    std::string bytes;
    if (!ReadFileBytes(file, bytes,
                       type == QTextDocument::StyleSheetResource ? read_limits::StyleSheet
                                                                 : read_limits::Picture))
        return nothing;
    if (type == QTextDocument::StyleSheetResource)
        return Decode(bytes);
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                       static_cast<int>(bytes.size()));
    return image.isNull() ? nothing : QVariant(image);
}

void THtmlView::ApplyStyle() {
    const QString css =
        QStringLiteral("body { color: %1; background-color: %2; }\n"
                       "a[href] { color: %3; text-decoration: %4; }\n")
            .arg(style_.TextColor.name(), style_.Background.name(), style_.LinkColor.name(),
                 style_.UnderlineLinks ? QStringLiteral("underline") : QStringLiteral("none"));
    document()->setDefaultStyleSheet(css);

    QFont font(style_.FontFamily);
    if (style_.FontSize > 0)
        font.setPointSize(style_.FontSize);
    // The widget passes its own font on to the document when it changes.
    setFont(font);
    document()->setDefaultFont(font);

    QPalette colors = palette();
    colors.setColor(QPalette::Text, style_.TextColor);
    colors.setColor(QPalette::Base, style_.Background);
    colors.setColor(QPalette::Link, style_.LinkColor);
    setPalette(colors);
    FitTextColumn(); // the column is counted in characters of the font

    if (source_.empty())
        return;
    // Laying out a page nobody sees is left for when it is shown.
    if (!isVisible()) {
        restylePending_ = true;
        return;
    }
    const int position = Position();
    ShowSource();
    SetPosition(position);
}

void THtmlView::ShowSource() {
    restylePending_ = false;
    pendingPosition_ = -1;
    pendingAnchor_.clear();
    pendingInContext_ = false;
    // Setting a page empties the view first, which hides the scroll bar, and a
    // long page shows it again: the page would be laid out twice, at two
    // widths. The bar stays while the page is set; it goes after if the new
    // page does not need it.
    const bool keepBar =
        verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && verticalScrollBar()->isVisible();
    if (keepBar)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHtml(DisplayHtml(Decode(std::string_view(source_).substr(0, shownSize_))));
    // A new page starts with the frame of its own.
    FitTextColumn();
    if (keepBar)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void THtmlView::Activate(const QString& target) {
    bool handled = false;
    emit HotSpotClicked(target, &handled);
    if (handled)
        return;
    if (target.startsWith(QLatin1Char('#'))) {
        ScrollToAnchorName(target);
        return;
    }
    // "page.htm#name" opens the page at that anchor.
    QString path = target;
    QString anchor;
    const qsizetype hash = target.lastIndexOf(QLatin1Char('#'));
    if (hash > 0 && IsPageFile(target.left(hash))) {
        path = target.left(hash);
        anchor = target.mid(hash);
    }
    if (!IsPageFile(path))
        return;
    const std::string file = PageFile(path);
    if (file.empty() || !LoadFile(FromLocalBytes(file))) {
        QString shown = path;
        shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!shown.startsWith(QLatin1Char('/')))
            shown.prepend(baseFolder_);
        emit PageNotFound(shown);
    } else if (!anchor.isEmpty())
        ScrollToAnchorName(anchor);
}
