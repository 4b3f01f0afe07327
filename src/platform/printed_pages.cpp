#include "platform/printed_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kMarginInches = 2 / 2.54;

// The device the copy is laid out for: a fixed resolution, so that the pages
// do not depend on the screen the program runs on.
QPaintDevice& LayoutDevice(double dpi) {
    // Built once, from the `dpi` of the first call; later calls get the same image whatever they
    // pass. Being static, it outlives the layouts that point to it.
    static QImage device = [dpi] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

bool IsBlank(QChar c) {
    return c.isSpace() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Removes the blank lines and spaces after the last visible character: a
// chapter page ends in empty lines that let its last verse scroll to the top
// of the pane, which on paper would fill a page of their own.
void RemoveTrailingBlanks(QTextDocument& document) {
    int end = document.characterCount() - 1; // the last paragraph end cannot go
    int start = end;
    while (start > 0 && IsBlank(document.characterAt(start - 1)))
        --start;
    if (start == end)
        return;
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// The page on white paper: the background of `colour` (when valid) taken off
// the text that has it, and each text colour given as `paperInk` gives it for
// what it is printed on. The fragments are found first: changing a format
// merges and splits them.
void FitForPaper(QTextDocument& document, const QColor& colour,
                 const std::function<QColor(const QColor&, const QColor&)>& paperInk) {
    struct Piece {
        int from;
        int to;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            bool changed = false;
            if (colour.isValid() && format.background().style() != Qt::NoBrush &&
                format.background().color() == colour) {
                format.clearBackground();
                changed = true;
            }
            if (paperInk && format.foreground().style() != Qt::NoBrush) {
                const QColor paper = format.background().style() != Qt::NoBrush
                                         ? format.background().color()
                                         : QColor(Qt::white);
                const QColor ink = paperInk(format.foreground().color(), paper);
                if (ink != format.foreground().color()) {
                    format.setForeground(ink);
                    changed = true;
                }
            }
            if (!changed)
                continue;
            pieces.push_back(
                {fragment.position(), fragment.position() + fragment.length(), format});
        }
    for (const Piece& piece : pieces) {
        QTextCursor cursor(&document);
        cursor.setPosition(piece.from);
        cursor.setPosition(piece.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(piece.format);
    }
}

} // namespace

TPrintedPages::TPrintedPages(const QTextDocument& document, QPrinter& printer,
                             const TPrintLayout& layout)
    : document_(document.clone()), header_(layout.Header) {
    RemoveTrailingBlanks(*document_);
    FitForPaper(*document_, layout.ScreenOnlyBackground, layout.PaperInk);
    printer.setFullPage(true);
    dpiX_ = std::max(1, printer.resolution());
    dpiY_ = dpiX_;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    pageSize_ = QSize(static_cast<int>(std::lround(paper.width())),
                      static_cast<int>(std::lround(paper.height())));

    QPaintDevice& device = LayoutDevice(layoutDpi_);
    document_->documentLayout()->setPaintDevice(&device);
    const QSizeF sheet(pageSize_.width() * layoutDpi_ / dpiX_,
                       pageSize_.height() * layoutDpi_ / dpiY_);
    const double margin = kMarginInches * layoutDpi_;
    side_ = margin;
    if (layout.MaxLineCharacters > 0) {
        const double column = QFontMetricsF(document_->defaultFont(), &device).averageCharWidth() *
                              layout.MaxLineCharacters;
        side_ = std::max(margin, (sheet.width() - column) / 2);
    }
    QTextFrameFormat frame = document_->rootFrame()->frameFormat();
    frame.setMargin(margin);
    frame.setLeftMargin(side_);
    frame.setRightMargin(side_);
    document_->rootFrame()->setFrameFormat(frame);
    document_->setPageSize(sheet);
}

QString TPrintedPages::PageHeader(int page) const {
    return page >= 0 && page < PageCount() ? header_ : QString();
}

QString TPrintedPages::PageFooter(int page) const {
    if (page < 0 || page >= PageCount())
        return QString();
    return QStringLiteral("%1 / %2").arg(page + 1).arg(PageCount());
}

double TPrintedPages::ColumnWidthPoints() const {
    return (document_->pageSize().width() - 2 * side_) * 72 / layoutDpi_;
}

// Defined here because unique_ptr needs the complete QTextDocument to delete it.
TPrintedPages::~TPrintedPages() = default;

int TPrintedPages::PageCount() const {
    return document_->pageCount();
}

void TPrintedPages::DrawPage(QPainter& painter, int page) const {
    if (page < 0 || page >= PageCount())
        return;
    const QSizeF size = document_->pageSize();
    const QRectF view(0, page * size.height(), size.width(), size.height());
    painter.save();
    painter.scale(dpiX_ / layoutDpi_, dpiY_ / layoutDpi_);
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    document_->documentLayout()->draw(&painter, context);
    painter.restore();

    // The header and the page number in the top and bottom margins, in the
    // text's face at a size that fits them whatever the text's size.
    const double margin = kMarginInches * layoutDpi_;
    const double column = size.width() - 2 * side_;
    QFont font = document_->defaultFont();
    // 9 points in pixels of the layout: a painter would take a size in points
    // at its own device's resolution.
    font.setPixelSize(static_cast<int>(std::lround(9 * layoutDpi_ / 72)));
    painter.save();
    painter.scale(dpiX_ / layoutDpi_, dpiY_ / layoutDpi_);
    painter.setFont(font);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    const QString header = PageHeader(page);
    if (!header.isEmpty())
        painter.drawText(QRectF(side_, margin * 0.35, column, margin * 0.4),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, header);
    painter.drawText(QRectF(side_, size.height() - margin * 0.75, column, margin * 0.4),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, PageFooter(page));
    painter.restore();
}

bool PrintDocument(const QTextDocument& document, QPrinter& printer, const QString& title,
                   const TPrintLayout& layout) {
    printer.setDocName(title);
    const TPrintedPages pages(document, printer, layout);
    int first = 1, last = pages.PageCount();
    if (printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage())
            return false;
        pages.DrawPage(painter, page - 1);
    }
    return painter.end();
}
