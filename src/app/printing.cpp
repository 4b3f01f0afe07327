/*
 * Prints the reading pane or the reference pane a menu was opened on, and saves the reading pane's
 * page as an HTML file. Both print commands meet in Print, which asks for a printer, fills the
 * gaps in the layout and reports a refused job. SavePage shows nothing itself and hands back a
 * reason on failure; SaveButtonClick does the asking and the reporting.
 */
#include "app/printing.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "panes/comparison_pane.h"
#include "app/pane_layout.h"
#include "app/shell/user_files.h"
#include "i18n/translate_form_qt.h"
#include "platform/dialogs.h"
#include "platform/html_view.h"
#include "platform/printed_pages.h"
#include "platform/services.h"
#include "text/codepage.h"
#include "text/saved_page.h"
#include "text/string_procs.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>

TPrintCommands::TPrintCommands(TMainForm& form) : form_(form) {}

void TPrintCommands::Connect() {
    TMainFormUi& ui = form_.Ui();
    for (QAction* print : {ui.PrintButton, ui.miPrint})
        connect(print, &QAction::triggered, this, &TPrintCommands::PrintButtonClick);
    connect(ui.miRefPrint, &QAction::triggered, this, &TPrintCommands::miRefPrintClick);
    connect(ui.miSave, &QAction::triggered, this, &TPrintCommands::SaveButtonClick);
}

// When AskPrinter returns false, nothing is printed or reported. The layout is copied so that its
// gaps can be filled: an empty header becomes the title and an unset PaperInk becomes ReadableOn,
// while values the caller set stay.
void TPrintCommands::Print(const QTextDocument& document, const QString& title,
                           const TPrintLayout& layout) {
    QPrinter printer(QPrinter::HighResolution);
    if (!platform::AskPrinter(&form_, printer, true))
        return;
    TPrintLayout printed = layout;
    if (printed.Header.isEmpty())
        printed.Header = title;
    if (!printed.PaperInk)
        printed.PaperInk = ReadableOn;
    if (PrintDocument(document, printer, title.isEmpty() ? QStringLiteral("Lectorix") : title,
                      printed))
        return;
    const QString text = printer.printerName() + QStringLiteral(": ") +
                         LanguageText(form_.InterfaceLanguage.Translate("PrinterRefusedJob"));
    form_.ReportError(errUnknown, platform::EncodeSystem(text));
    platform::ShowMessage(&form_, form_.windowTitle(), text);
}

TPrintLayout TPrintCommands::ReadingPaneLayout() const {
    THtmlView* browser = form_.Ui().Browser;
    TPrintLayout layout;
    layout.PaperInk = ReadableOn;
    layout.MaxLineCharacters = browser->MaxLineCharacters();
    // The verse gone to, in the colour the page shows it in.
    layout.ScreenOnlyBackground =
        QColor(QString::fromStdString(form_.PaneLayout->MarkedVerseColor()));
    // A short name "ABC" and the title "Genesis 1" give "ABC Genesis 1". The short name is held in
    // the module's code page, so it is converted before it joins the title.
    layout.Header = browser->DocumentTitle();
    // A chapter page's title is the passage: the module goes before it.
    if (form_.PageKind == 0 && !form_.ComparisonPane->Active() &&
        !form_.MainBook.BibleShortName.empty())
        layout.Header = QString::fromStdString(
                            ToUtf8(form_.MainBook.BibleShortName, form_.MainBook.TextCodePage())) +
                        QLatin1Char(' ') + layout.Header;
    return layout;
}

void TPrintCommands::PrintButtonClick() {
    THtmlView* browser = form_.Ui().Browser;
    Print(*browser->document(), browser->DocumentTitle(), ReadingPaneLayout());
}

void TPrintCommands::miRefPrintClick() {
    // The cast gives null when the menu's popupComponent is missing or is no THtmlView, and then
    // nothing is printed. No layout is passed, so Print supplies the header and the ink.
    auto* pane = qobject_cast<THtmlView*>(
        form_.Ui().RefPopupMenu->property("popupComponent").value<QObject*>());
    if (pane)
        Print(*pane->document(), pane->DocumentTitle());
}

bool TPrintCommands::SavePage(const QString& path, QString* error) {
    const std::string local = QFile::encodeName(path).toStdString();
    // Checked before WriteLines runs, so a blocked file is not touched. `error` may be null; the
    // caller then learns just that saving failed.
    if (const std::string blocker = WhyNotWritable(local); !blocker.empty()) {
        if (error)
            *error = QString::fromStdString(blocker);
        return false;
    }
    std::string reason;
    const StringList lines =
        WithCharsetDeclaration(form_.PageLines, form_.Ui().Browser->CodePage());
    if (!WriteLines(local, lines, &reason)) {
        if (error)
            *error = QString::fromStdString(reason);
        return false;
    }
    return true;
}

void TPrintCommands::SaveButtonClick() {
    THtmlView* browser = form_.Ui().Browser;
    // SafeFileName works on bytes in the pane's code page, so the title is encoded for it and
    // decoded again for the dialog.
    const std::string title = SafeFileName(browser->Encode(browser->DocumentTitle()));
    const QString folder = platform::DecodeSystem(WithTrailingSlash(form_.Settings.SaveDirectory));
    platform::TFileQuestion question;
    question.Start = folder + browser->Decode(title) + QStringLiteral(".htm");
    question.Filters = QStringList{QStringLiteral("HTML (*.htm *.html)")};
    question.DefaultSuffix = QStringLiteral("htm");
    question.Save = true;
    const auto choice = platform::AskFile(&form_, question);
    if (!choice)
        return;
    QString error;
    if (!SavePage(choice->Path, &error)) {
        const QString text = choice->Path + QStringLiteral(": ") + error;
        form_.ReportError(errFileNotFound, platform::EncodeSystem(text));
        platform::ShowMessage(&form_, form_.windowTitle(), text);
        return;
    }
    // Reached after a successful save alone: a cancelled dialog or a failed write leaves the
    // remembered folder as it was. Saving /tmp/a.htm stores "/tmp/".
    form_.Settings.SaveDirectory = platform::EncodeSystem(QFileInfo(choice->Path).absolutePath() + '/');
}
