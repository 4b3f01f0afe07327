/*
 * Puts text from the reading pane, a popup's pane or the main book on the clipboard. Connect ties
 * the menu actions to handlers, which take either a pane's selection or a range of verses that
 * CopyVerses builds anew from the module. Both kinds go out through PutOnClipboard, where the
 * settings decide whether font data goes along.
 */
#include "app/copying.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "module/passage_copy.h"
#include "platform/html_view.h"
#include "platform/rich_text.h"
#include "text/codepage.h"
#include "text/rtf.h"

#include <QAction>
#include <QMenu>
#include <QTextCursor>

TCopyCommands::TCopyCommands(TMainForm& form) : form_(form) {}

// Call this once: a second call would connect the actions again and run each copy twice.
void TCopyCommands::Connect() {
    TMainFormUi& ui = form_.Ui();
    for (QAction* copy : {ui.CopyButton, ui.miCopy, ui.miCopySelection})
        connect(copy, &QAction::triggered, this, &TCopyCommands::CopyButtonClick);
    connect(ui.miCopyVerse, &QAction::triggered, this, &TCopyCommands::miCopyVerseClick);
    connect(ui.miCopyPassage, &QAction::triggered, this, &TCopyCommands::miCopyPassageClick);
    connect(ui.miRefCopy, &QAction::triggered, this, &TCopyCommands::miRefCopyClick);
}

// Read afresh for each copy, so a changed setting applies to the next one.
TCopyOptions TCopyCommands::Options() const {
    const TSettings& s = form_.Settings;
    return TCopyOptions{.VerseNumbers = s.Options.CopyVerseNumbers,
                        .FontParams = s.Options.CopyFontParams,
                        .AddReference = s.Options.AddReference,
                        .ReferenceChoice = s.Options.AddReferenceRadio,
                        .LineBreaks = s.Options.AddLineBreaks,
                        .ModuleName = s.Options.AddModuleName};
}

namespace {

// A pane's selection as text: Qt marks paragraph ends with U+2029.
QString SelectedText(const THtmlView& pane) {
    QString text = pane.textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

} // namespace

void TCopyCommands::CopyButtonClick() {
    THtmlView* browser = form_.Ui().Browser;
    // A page with a nonzero PageKind, such as an opened file, has no verses to fall back on, so it
    // takes this branch even with nothing selected.
    if (browser->textCursor().hasSelection() || form_.PageKind != 0) {
        QString text = SelectedText(*browser);
        // As UTF-8, so that no character the page's code page lacks is lost.
        if (form_.PageKind == 0)
            text = QString::fromStdString(SelectionAsOneLine(text.toStdString()));
        PutOnClipboard(text);
        return;
    }
    CopyVerses(form_.FirstShownVerse, form_.LastShownVerse);
}

void TCopyCommands::miCopyVerseClick() {
    // PointerVerse is a position in the chapter, not the number shown; equal ends make a range of
    // one verse.
    CopyVerses(form_.PointerVerse, form_.PointerVerse);
}

void TCopyCommands::miCopyPassageClick() {
    CopyVerses(form_.SelectionFirstVerse, form_.SelectionLastVerse);
}

void TCopyCommands::miRefCopyClick() {
    auto* pane = qobject_cast<THtmlView*>(
        form_.Ui().RefPopupMenu->property("popupComponent").value<QObject*>());
    // The cast gives null when the property is unset or holds another kind of object, and an empty
    // text is then passed on.
    PutOnClipboard(pane ? SelectedText(*pane) : QString());
}

void TCopyCommands::CopyVerses(int from, int to) {
    if (form_.MainBook.Verses.empty())
        return;
    TCopyOptions options = Options();
    // QString::fromStdString below decodes UTF-8, so bytes in the module's code page would be
    // garbled.
    options.Utf8 = true;
    QString plain = QString::fromStdString(
        PassageText(form_.MainBook, from, to, options, form_.ShowStrongNumbers));
    // Lines on this system's clipboard end in LF.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    PutOnClipboard(plain);
}

void TCopyCommands::PutOnClipboard(const QString& text) {
    if (!form_.Settings.Options.CopyFontParams) {
        platform::PutOnClipboard(text);
        return;
    }
    const TBible& book = form_.MainBook;
    const std::string font = ToUtf8(
        book.DesiredFontName.empty() ? form_.PaneLayout->ReadingFontName() : book.DesiredFontName,
        SystemCodePage());
    const int size = form_.Settings.DefFontSize;
    // The module's charset counts only on a page of PageKind 0 and when it isn't -1; with PageKind
    // 1 the charset of the settings is used.
    const int charset = form_.PageKind == 0 && book.DesiredFontCharset != -1
                            ? book.DesiredFontCharset
                            : form_.Settings.Charset;
    const std::string utf8 = text.toStdString();
    // One charset serves both the rich text and the code page it is written in, so the two agree.
    const std::string rtf =
        WriteRtf(ClipboardRichText(utf8, font, charset, size), CodePageOfCharset(charset));
    platform::PutOnClipboard(text, QString::fromStdString(ClipboardHtml(utf8, font, size)),
                             QByteArray::fromStdString(rtf));
}
