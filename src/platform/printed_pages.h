#pragma once

// A text document laid out on the pages of a printer, for printing and for the
// print preview alike, so that the preview shows the pages as they print.

#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

class TPrintedPages {
public:
    // Lays a copy of `document` out on the paper of `printer` (the whole sheet,
    // with margins of 2 cm on each side) without the blank lines at its end,
    // so that no page is empty; the document itself is not changed.
    TPrintedPages(const QTextDocument& document, QPrinter& printer);
    ~TPrintedPages();
    TPrintedPages(const TPrintedPages&) = delete;
    TPrintedPages& operator=(const TPrintedPages&) = delete;

    int PageCount() const;
    // The sheet in printer pixels, and the printer's resolution in pixels per inch.
    QSize PageSize() const { return pageSize_; }
    int DpiX() const { return dpiX_; }
    int DpiY() const { return dpiY_; }

    // Draws page `page` (from 0) with the painter's coordinates in printer
    // pixels of the sheet; a page that does not exist draws nothing.
    void DrawPage(QPainter& painter, int page) const;

private:
    std::unique_ptr<QTextDocument> document_;
    QSize pageSize_;
    int dpiX_ = 300;
    int dpiY_ = 300;
    double layoutDpi_ = 96;
};

// Prints `document` on `printer` as one job named `title`: the pages the
// printer's range asks for (all when none). False when the printer failed.
bool PrintDocument(const QTextDocument& document, QPrinter& printer, const QString& title);
