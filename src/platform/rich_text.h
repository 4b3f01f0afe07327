#pragma once

// Rich text between the engine's RTF model and Qt's text documents, and the
// clipboard's forms of a copied text.

#include "text/rtf.h"

#include <QString>

class QByteArray;
class QFont;
class QTextDocument;

namespace platform {

// The character set (Windows number) a piece of text of the editor is in; kept
// as a property of its character format, as Qt fonts have none.
inline constexpr int kCharsetProperty = 0x100000 + 1; // QTextFormat::UserProperty + 1

// Replaces the content of `document` by `rtf`; text without a font of its own
// takes `defaultFont`, and `defaultCharset` when the file names none.
void SetRichText(QTextDocument& document, const TRtfDocument& rtf, const QFont& defaultFont,
                 int defaultCharset);

// The content of `document` in the RTF model; text without a character set of
// its own is in `defaultCharset`.
TRtfDocument RichTextOf(const QTextDocument& document, int defaultCharset);

// Puts a copied text on the clipboard as plain text and, when given, as HTML
// and RTF, all at once, so that each program takes the form it reads best.
void PutOnClipboard(const QString& plain, const QString& html = QString(),
                    const QByteArray& rtf = QByteArray());

} // namespace platform
