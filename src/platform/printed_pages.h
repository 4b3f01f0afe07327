#pragma once

// A text document laid out on the pages of a printer, for printing and for the
// print preview alike, so that the preview shows the pages as they print.

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

// What a printout carries besides the text.
struct TPrintLayout {
    // Printed at the top of every page (the module and the passage); none when empty.
    QString Header;
    // The column's lines hold at most this many average characters of the
    // document's font, the column centred on the sheet; 0: the width between
    // the margins.
    int MaxLineCharacters = 0;
    // A background the screen shows that paper does not (the mark of the
    // verse gone to); none when invalid.
    QColor ScreenOnlyBackground;
    // The colour a text colour of the screen is printed in on a paper colour
    // (the light links of a dark page darkened for white paper); none keeps
    // the colours.
    std::function<QColor(const QColor& ink, const QColor& paper)> PaperInk;
};

class TPrintedPages {
public:
    // Lays a copy of `document` out on the paper of `printer` (the whole sheet,
    // with margins of 2 cm on each side) without the blank lines at its end,
    // so that no page is empty; the document itself is not changed. Every page
    // carries the header and, at its foot, its number and the page count.
    TPrintedPages(const QTextDocument& document, QPrinter& printer,
                  const TPrintLayout& layout = {});
    ~TPrintedPages();
    TPrintedPages(const TPrintedPages&) = delete;
    TPrintedPages& operator=(const TPrintedPages&) = delete;

    int PageCount() const;
    // The sheet in printer pixels, and the printer's resolution in pixels per inch.
    QSize PageSize() const { return pageSize_; }
    int DpiX() const { return dpiX_; }
    int DpiY() const { return dpiY_; }

    // The texts printed above and below the text of page `page` (from 0).
    QString PageHeader(int page) const;
    QString PageFooter(int page) const;
    // The width of the text column, in points.
    double ColumnWidthPoints() const;

    // Draws page `page` (from 0) with the painter's coordinates in printer
    // pixels of the sheet; a page that does not exist draws nothing.
    void DrawPage(QPainter& painter, int page) const;

private:
    std::unique_ptr<QTextDocument> document_;
    QSize pageSize_;
    int dpiX_ = 300;
    int dpiY_ = 300;
    double layoutDpi_ = 96;
    QString header_;
    double side_ = 0; // the side margins, in layout pixels
};

// Prints `document` on `printer` as one job named `title`: the pages the
// printer's range asks for (all when none). False when the printer failed.
bool PrintDocument(const QTextDocument& document, QPrinter& printer, const QString& title,
                   const TPrintLayout& layout = {});
