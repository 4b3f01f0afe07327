/*
 * Converts between the RTF model and a Qt text document, and puts text on the clipboard in up to
 * three formats. SetRichText walks the model's paragraphs and writes blocks, tables and runs
 * through one cursor; RichTextOf walks the document's blocks and gathers the same structure again.
 * Small helpers in the unnamed namespace translate character formats, line breaks, lengths and
 * tables for each direction. The charset, for which Qt's character format has no field, travels as
 * kCharsetProperty, so both directions depend on that property.
 */
#include "platform/rich_text.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QFont>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <vector>

#include <cmath>

// Stops the build if the charset's property id leaves this place in the range Qt reserves for
// programs.
static_assert(platform::kCharsetProperty == QTextFormat::UserProperty + 1);

namespace platform {

namespace {

QTextCharFormat CharFormat(const TRtfFormat& format, const QFont& defaultFont, int defaultCharset) {
    QTextCharFormat out;
    out.setFontFamilies(
        {format.FontName.empty() ? defaultFont.family() : QString::fromStdString(format.FontName)});
    // Sizes are counted in half points, so 21 becomes 10.5 points.
    out.setFontPointSize(format.HalfPoints / 2.0);
    out.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(format.Italic);
    out.setFontUnderline(format.Underline);
    // A run without a colour gets no foreground at all, so RtfFormat finds none to write back. The
    // colour is packed as red, green, blue: 0xFF8000 gives 255, 128, 0.
    if (format.HasColor)
        out.setForeground(QColor(static_cast<int>((format.Color >> 16) & 0xFF),
                                 static_cast<int>((format.Color >> 8) & 0xFF),
                                 static_cast<int>(format.Color & 0xFF)));
    // The default stands in only when the run names neither a font nor a charset; a charset of 0
    // beside a named font stays 0.
    out.setProperty(kCharsetProperty, format.FontName.empty() && format.Charset == 0
                                          ? defaultCharset
                                          : format.Charset);
    return out;
}

TRtfFormat RtfFormat(const QTextCharFormat& format, int defaultCharset) {
    TRtfFormat out;
    const QStringList families = format.fontFamilies().toStringList();
    out.FontName = (families.isEmpty() ? format.font().family() : families.front()).toStdString();
    const double points =
        format.fontPointSize() > 0 ? format.fontPointSize() : format.font().pointSizeF();
    // A font sized in pixels reports no size in points; 24 half points, that is 12 points, stand
    // in for it.
    out.HalfPoints = points > 0 ? static_cast<int>(std::lround(points * 2)) : 24;
    // Weights between normal and bold have no place in the model: DemiBold and above become bold,
    // anything lighter becomes normal.
    out.Bold = format.fontWeight() >= QFont::DemiBold;
    out.Italic = format.fontItalic();
    out.Underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush) {
        out.HasColor = true;
        // The mask drops the alpha byte that rgb() puts on top.
        out.Color = format.foreground().color().rgb() & 0xFFFFFFu;
    }
    out.Charset = format.hasProperty(kCharsetProperty) ? format.intProperty(kCharsetProperty)
                                                       : defaultCharset;
    return out;
}

// Qt keeps line breaks inside a paragraph as U+2028.
QString ToQtText(const std::string& utf8) {
    QString text = QString::fromStdString(utf8);
    // A plain newline would make insertText begin a new block and so split the paragraph.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

std::string FromQtText(QString text) {
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.toStdString();
}

// Twips and the document's units (pixels of 1/96 inch).
constexpr double kTwipsPerUnit = 15;

// Rounds to the nearest twip: 48 units, half an inch, give 720.
int Twips(double units) {
    return static_cast<int>(std::lround(units * kTwipsPerUnit));
}

// With a left indent of 720 and a first indent of -360, the margin is 48 units, the first line
// starts 24 units before it, and the tab at 24 brings the text after the bullet level with the
// lines below.
QTextBlockFormat BlockFormat(const TRtfParagraph& paragraph) {
    QTextBlockFormat format;
    format.setLeftMargin(paragraph.LeftIndent / kTwipsPerUnit);
    format.setTextIndent(paragraph.FirstIndent / kTwipsPerUnit);
    // The bullet of a hanging first line reaches the text by a tab, which
    // Qt measures from where that line starts.
    if (paragraph.FirstIndent < 0 && paragraph.LeftIndent > 0)
        format.setTabPositions(
            {QTextOption::Tab(-paragraph.FirstIndent / kTwipsPerUnit, QTextOption::LeftTab)});
    return format;
}

QTextTableFormat TableFormat(const TRtfTable& table) {
    QTextTableFormat format;
    QList<QTextLength> widths;
    int previous = 0;
    // The model keeps the right edge of each cell, Qt the width of each column: edges at 3000 and
    // 9000 twips give widths of 200 and 400 units.
    for (const int right : table.CellRight) {
        widths << QTextLength(QTextLength::FixedLength, (right - previous) / kTwipsPerUnit);
        previous = right;
    }
    format.setColumnWidthConstraints(widths);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setBorderCollapse(true);
    format.setBorder(table.Borders ? 1 : 0);
    format.setBorderStyle(table.Borders ? QTextFrameFormat::BorderStyle_Solid
                                        : QTextFrameFormat::BorderStyle_None);
    format.setAlignment(Qt::AlignLeft);
    return format;
}

TRtfTable RtfTable(const QTextTable& table) {
    const QTextTableFormat format = table.format();
    const QList<QTextLength> widths = format.columnWidthConstraints();
    TRtfTable out;
    out.Rows = table.rows();
    out.Borders = format.border() > 0 && format.borderStyle() != QTextFrameFormat::BorderStyle_None;
    // Columns of no fixed width share the width of a page.
    constexpr int kPageWidth = 9360;
    const int columns = std::max(table.columns(), 1);
    int right = 0;
    for (int column = 0; column < columns; ++column) {
        // A column counts as fixed only with a positive width of its own. Others get an equal
        // share, so three such columns take 3120 twips each.
        const bool fixed = column < widths.size() &&
                           widths[column].type() == QTextLength::FixedLength &&
                           widths[column].rawValue() > 0;
        // The minimum of 1 keeps the edges rising even where a fixed width rounds to 0.
        right += fixed ? std::max(Twips(widths[column].rawValue()), 1) : kPageWidth / columns;
        out.CellRight.push_back(right);
    }
    return out;
}

} // namespace

void SetRichText(QTextDocument& document, const TRtfDocument& rtf, const QFont& defaultFont,
                 int defaultCharset) {
    document.clear();
    QTextCursor cursor(&document);
    // One edit block makes the many insertions a single change for layout and undo.
    cursor.beginEditBlock();
    bool fresh = true; // the cursor's block is empty and no paragraph's yet
    QTextTable* table = nullptr;
    int tableIndex = -1, row = -1, cell = -1;
    for (const TRtfParagraph& paragraph : rtf.Paragraphs) {
        // A table index outside the list makes the paragraph ordinary body text instead of reading
        // past the end.
        const bool inTable =
            paragraph.Table >= 0 && static_cast<size_t>(paragraph.Table) < rtf.Tables.size();
        if (table && (!inTable || paragraph.Table != tableIndex)) {
            // On after the table, in the block that follows it.
            cursor = table->lastCursorPosition();
            cursor.movePosition(QTextCursor::NextBlock);
            table = nullptr;
            tableIndex = -1;
            fresh = true;
        }
        if (inTable) {
            if (!table) {
                const TRtfTable& format = rtf.Tables[static_cast<size_t>(paragraph.Table)];
                // After the paragraph in hand, which the table does not split.
                table = cursor.insertTable(std::max(format.Rows, 1),
                                           std::max<int>(format.CellRight.size(), 1),
                                           TableFormat(format));
                tableIndex = paragraph.Table;
                // No cell counted from 0 matches -1, so the table's first paragraph moves the
                // cursor into its cell even when that is row 0, cell 0.
                row = cell = -1;
            }
            if (paragraph.Row != row || paragraph.Cell != cell) {
                row = paragraph.Row;
                cell = paragraph.Cell;
                // Paragraphs may name cells beyond the size the table was made with: row 4 in a
                // table of 3 rows appends two rows.
                if (row >= table->rows())
                    table->appendRows(row + 1 - table->rows());
                if (cell >= table->columns())
                    table->appendColumns(cell + 1 - table->columns());
                cursor = table->cellAt(std::max(row, 0), std::max(cell, 0)).firstCursorPosition();
                fresh = true;
            }
        }
        // A block already waiting, at the start, in a newly entered cell or after a table, takes
        // the paragraph itself; inserting another would leave an empty line before it.
        if (!fresh)
            cursor.insertBlock();
        fresh = false;
        // Set for every paragraph, since insertBlock carries over the format of the block before.
        cursor.setBlockFormat(BlockFormat(paragraph));
        for (const TRtfRun& run : paragraph.Runs)
            cursor.insertText(ToQtText(run.Text),
                              CharFormat(run.Format, defaultFont, defaultCharset));
    }
    cursor.endEditBlock();
}

TRtfDocument RichTextOf(const QTextDocument& document, int defaultCharset) {
    TRtfDocument rtf;
    std::vector<const QTextTable*> tables;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextTable* table = QTextCursor(block).currentTable();
        // A document cannot start with a table: the empty block Qt keeps
        // before it is no paragraph of the text. (The block Qt keeps after a
        // table is kept: word processors end a table with a paragraph.)
        const bool onlyBeforeTable = block == document.begin() && block.length() <= 1 &&
                                     block.next().isValid() && !table &&
                                     QTextCursor(block.next()).currentTable();
        if (onlyBeforeTable)
            continue;
        TRtfParagraph paragraph;
        const QTextBlockFormat blockFormat = block.blockFormat();
        paragraph.LeftIndent = Twips(blockFormat.leftMargin());
        paragraph.FirstIndent = Twips(blockFormat.textIndent());
        if (table) {
            // Tables are told apart by their address and numbered as they first appear. This
            // vector and rtf.Tables grow together, so one index serves both.
            auto known = std::find(tables.begin(), tables.end(), table);
            if (known == tables.end()) {
                tables.push_back(table);
                rtf.Tables.push_back(RtfTable(*table));
                // Taken anew because push_back may have moved the storage and left the old
                // iterator invalid.
                known = tables.end() - 1;
            }
            const QTextTableCell cell = table->cellAt(block.position());
            paragraph.Table = static_cast<int>(known - tables.begin());
            // An invalid cell reports -1, which is raised to 0 here.
            paragraph.Row = std::max(cell.row(), 0);
            paragraph.Cell = std::max(cell.column(), 0);
        }
        // A fragment is a stretch of text in one character format, so each becomes one run; an
        // empty block gives a paragraph without runs.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                paragraph.Runs.push_back(TRtfRun{RtfFormat(fragment.charFormat(), defaultCharset),
                                                 FromQtText(fragment.text())});
        }
        NormalizeRuns(paragraph);
        rtf.Paragraphs.push_back(std::move(paragraph));
    }
    return rtf;
}

// The formats go into one object, from which the pasting program picks the one it can use. Plain
// text is set in any case, while an empty HTML or RTF version is not offered.
void PutOnClipboard(const QString& plain, const QString& html, const QByteArray& rtf) {
    auto* data = new QMimeData;
    data->setText(plain);
    if (!html.isEmpty())
        data->setHtml(html);
    if (!rtf.isEmpty())
        data->setData(QStringLiteral("text/rtf"), rtf);
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

} // namespace platform
