/*
 * Converts between the RTF model (paragraphs of formatted runs) and a QTextDocument, and puts text
 * on the clipboard. A paragraph becomes a text block and a run becomes a fragment with its own
 * character format. The character set, which Qt has no property for, travels in a user property of
 * that format, so that RichTextOf can give back what SetRichText stored.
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

#include <cmath>

// Qt leaves property numbers from UserProperty up to applications; a lower one could collide with
// its own.
static_assert(platform::kCharsetProperty == QTextFormat::UserProperty + 1);

namespace platform {

namespace {

QTextCharFormat CharFormat(const TRtfFormat& format, const QFont& defaultFont, int defaultCharset) {
    QTextCharFormat out;
    out.setFontFamilies(
        {format.FontName.empty() ? defaultFont.family() : QString::fromStdString(format.FontName)});
    out.setFontPointSize(format.HalfPoints / 2.0);
    out.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(format.Italic);
    out.setFontUnderline(format.Underline);
    // Color is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. Without a color no
    // foreground is set, which RtfFormat reads back as HasColor false.
    if (format.HasColor)
        out.setForeground(QColor(static_cast<int>((format.Color >> 16) & 0xFF),
                                 static_cast<int>((format.Color >> 8) & 0xFF),
                                 static_cast<int>(format.Color & 0xFF)));
    // Character set 0 counts as unset only when the run names no font either; with a font name, 0
    // is kept.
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
    // Half points keep sizes such as 12.5 (25) exact. A font sized in pixels has no point size,
    // and 24, or 12 points, stands in.
    out.HalfPoints = points > 0 ? static_cast<int>(std::lround(points * 2)) : 24;
    // Weights from DemiBold up become plain bold, so a round trip turns DemiBold into Bold.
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
    // insertText would start a new block at '\n', splitting the paragraph in two.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

std::string FromQtText(QString text) {
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.toStdString();
}

} // namespace

void SetRichText(QTextDocument& document, const TRtfDocument& rtf, const QFont& defaultFont,
                 int defaultCharset) {
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const TRtfParagraph& paragraph : rtf.Paragraphs) {
        // A cleared document already has one empty block, which takes the first paragraph;
        // inserting a block there too would leave a blank line on top.
        if (!first)
            cursor.insertBlock();
        first = false;
        for (const TRtfRun& run : paragraph.Runs)
            cursor.insertText(ToQtText(run.Text),
                              CharFormat(run.Format, defaultFont, defaultCharset));
    }
    cursor.endEditBlock();
}

TRtfDocument RichTextOf(const QTextDocument& document, int defaultCharset) {
    TRtfDocument rtf;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        TRtfParagraph paragraph;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                paragraph.Runs.push_back(TRtfRun{RtfFormat(fragment.charFormat(), defaultCharset),
                                                 FromQtText(fragment.text())});
        }
        NormalizeRuns(paragraph);
        // An empty block is stored as well, as a paragraph without runs, so blank lines survive.
        rtf.Paragraphs.push_back(std::move(paragraph));
    }
    return rtf;
}

void PutOnClipboard(const QString& plain, const QString& html, const QByteArray& rtf) {
    auto* data = new QMimeData;
    data->setText(plain);
    // Empty formats are left out, so that a program pasting does not choose one with nothing in
    // it.
    if (!html.isEmpty())
        data->setHtml(html);
    if (!rtf.isEmpty())
        data->setData(QStringLiteral("text/rtf"), rtf);
    // The clipboard takes ownership of `data`; it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

} // namespace platform
