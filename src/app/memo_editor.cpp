/*
 * Reads, writes, prints and styles the rich text held in the TREMemo widget. Bytes from a file
 * become either parsed RTF or plain text, and saving turns the document back into RTF bytes. The
 * document's modified flag is the shared state: LoadFile and SaveFile clear it once they succeed,
 * and CanDiscardText and KeepUnsavedText decide by it whether text is at risk. Connect uses the
 * window's widgets, so they must be built before it runs. File errors come back as a reason
 * string, which the click handlers hand to Failed.
 */
#include "app/memo_editor.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/shell/user_files.h"
#include "i18n/translate_form_qt.h"
#include "platform/dialogs.h"
#include "platform/printed_pages.h"
#include "platform/rich_text.h"
#include "platform/services.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/rtf.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>

namespace {

// The editor's character set: Cyrillic, as its font.
constexpr int kEditorCharset = 204;

// The order matters: SaveAs takes entry 0 to mean ".rtf" and entry 1 to mean ".doc", so a new
// filter belongs after these two.
const QStringList& Filters() {
    static const QStringList filters = {QStringLiteral("RTF (*.rtf)"),
                                        QStringLiteral("DOC (*.doc)"), QStringLiteral("*.* (*)")};
    return filters;
}

// The file functions take byte strings, so the name is put into the encoding Qt uses for file
// names.
std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Text of a file that is not RTF: UTF-8 when it reads as UTF-8, else the
// system's code page.
QString PlainFileText(const std::string& bytes) {
    // Bytes that are no valid UTF-8 decode to U+FFFD, which is the sign tested below. The byte
    // 0xE0 followed by a space is such a case, and then the whole file is decoded again in the
    // system's code page.
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (text.contains(QChar::ReplacementCharacter))
        text = platform::DecodeSystem(bytes);
    return text;
}

// Laying out a word that does not fit on a line costs the square of its length
// (a word of a megabyte takes most of a minute), unless lines may break
// anywhere. Words longer than this switch the editor to that.
constexpr int kLongestWrappedWord = 1000;

// Whether the blocks of `document` from position `from` to `to` hold a run of
// more than kLongestWrappedWord characters without a space.
bool HasLongWord(const QTextDocument& document, int from, int to) {
    // Whole blocks are scanned, starting with the one that contains `from`, so a word that began
    // before the change is measured in full. A block's end also ends a word, as the count starts
    // anew for each block.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        int run = 0;
        const QString text = block.text();
        for (const QChar c : text) {
            // Any white space resets the count. A run of 1000 characters still passes, and the
            // 1001st gives true.
            run = c.isSpace() ? 0 : run + 1;
            if (run > kLongestWrappedWord)
                return true;
        }
    }
    return false;
}

} // namespace

TMemoEditor::TMemoEditor(TMainForm& form) : form_(form) {}

void TMemoEditor::Connect() {
    TMainFormUi& ui = form_.Ui();
    connect(ui.miNotepad, &QAction::triggered, this, &TMemoEditor::miNotepadClick);
    connect(ui.TBMemoOpen, &QAction::triggered, this, &TMemoEditor::TBMemoOpenClick);
    connect(ui.TBMemoSave, &QAction::triggered, this, &TMemoEditor::TBMemoSaveClick);
    connect(ui.TBMemoPrint, &QAction::triggered, this, &TMemoEditor::TBMemoPrintClick);
    connect(ui.TBMemoFont, &QAction::triggered, this, &TMemoEditor::TBMemoFontClick);
    connect(ui.TBMemoBold, &QAction::triggered, this, &TMemoEditor::TBMemoBoldClick);
    connect(ui.TBMemoItalic, &QAction::triggered, this, &TMemoEditor::TBMemoItalicClick);
    connect(ui.TBMemoUnderline, &QAction::triggered, this, &TMemoEditor::TBMemoUnderlineClick);
    connect(ui.TBMemoPainter, &QAction::triggered, this, &TMemoEditor::TBMemoPainterClick);
    ui.TREMemo->setAcceptRichText(true);

    // Told before the new text is laid out: the wrap mode is set for it.
    QTextEdit* editor = ui.TREMemo;
    // The mode to go back to is read once, here, while the editor still has its normal wrapping.
    const QTextOption::WrapMode usual = editor->wordWrapMode();
    connect(editor->document(), &QTextDocument::contentsChange, this,
            [editor, usual](int from, int, int added) {
                const QTextDocument& document = *editor->document();
                // characterCount includes the closing paragraph separator, hence the minus one: a
                // document of 500 typed characters counts 501, and a change at position 0 that
                // adds 500 or more is taken as a new text.
                const bool whole = from == 0 && added >= document.characterCount() - 1;
                const bool anywhere = editor->wordWrapMode() == QTextOption::WrapAnywhere;
                // Once lines break anywhere, partial edits are not scanned again. The mode
                // therefore stays on even if the long word is deleted, until the whole text is
                // replaced.
                if (anywhere && !whole)
                    return;
                // Only the blocks touched by the change are looked at, so typing costs the scan of
                // the current paragraph and not of the whole text.
                if (HasLongWord(document, from, from + added)) {
                    if (!anywhere)
                        editor->setWordWrapMode(QTextOption::WrapAnywhere);
                } else if (whole && anywhere) {
                    editor->setWordWrapMode(usual);
                }
            });
}

void TMemoEditor::miNotepadClick() {
    form_.ShowStudyPage(form_.Ui().MemoTab);
}

// The read and both checks come before the editor is touched, so a failure leaves its text, its
// modified flag and MemoFileName as they were.
bool TMemoEditor::LoadFile(const QString& path, QString* error) {
    std::string bytes;
    if (!ReadFileBytes(LocalPath(path), bytes)) {
        if (error)
            *error = LanguageText(form_.InterfaceLanguage.Translate(
                QFile::exists(path) ? "FileCannotBeRead" : "FileDoesNotExist"));
        return false;
    }
    if (IsBinaryDocument(bytes)) {
        // Shown as text it would be garbage, and saving would replace it by RTF.
        if (error)
            *error = LanguageText(form_.InterfaceLanguage.Translate("FileIsBinaryDocument"));
        return false;
    }
    QTextEdit* editor = form_.Ui().TREMemo;
    if (LooksLikeRtf(bytes)) {
        // SaveFile passes the same character set when it reads the document back.
        platform::SetRichText(*editor->document(), ReadRtf(bytes), editor->font(), kEditorCharset);
    } else {
        editor->setPlainText(PlainFileText(bytes));
    }
    // Cleared after the text is in place, so that CanDiscardText asks only about edits made since
    // loading.
    editor->document()->setModified(false);
    MemoFileName = path;
    ShowFileName();
    return true;
}

bool TMemoEditor::SaveFile(const QString& path, QString* error) {
    const std::string local = LocalPath(path);
    // Asked before the document is converted; a refusal leaves the modified flag set.
    if (const std::string blocker = WhyNotWritable(local); !blocker.empty()) {
        if (error)
            *error = QString::fromStdString(blocker);
        return false;
    }
    const std::string rtf = WriteRtf(
        platform::RichTextOf(*form_.Ui().TREMemo->document(), kEditorCharset), SystemCodePage());
    std::string reason;
    if (!WriteFileBytes(local, rtf, &reason)) {
        if (error)
            *error = QString::fromStdString(reason);
        return false;
    }
    // Reached only after a successful write. Clearing the flag any earlier would let
    // CanDiscardText drop text that a failed save never stored.
    form_.Ui().TREMemo->document()->setModified(false);
    MemoFileName = path;
    ShowFileName();
    return true;
}

bool TMemoEditor::CanDiscardText() {
    if (!form_.Ui().TREMemo->document()->isModified())
        return true;
    const platform::Answer answer = platform::ShowMessage(
        &form_, form_.windowTitle(),
        QStringLiteral("The notes have changes that are not saved. Save them?"),
        platform::Buttons::YesNoCancel);
    // Yes opens the file dialog even when MemoFileName is set. If that dialog is cancelled or the
    // save fails, the result is false and the text stays.
    if (answer == platform::Answer::Yes)
        return SaveAs();
    return answer == platform::Answer::No;
}

void TMemoEditor::KeepUnsavedText(const QString& folder) {
    // An empty folder is refused because the path would then be relative to whatever the current
    // directory is.
    if (!form_.Ui().TREMemo->document()->isModified() || folder.isEmpty())
        return;
    const QString path = QDir(folder).filePath(QStringLiteral("lectorix_unsaved_notes.rtf"));
    QString error;
    // The condition runs SaveFile first, so `error` is already filled when the failure text reads
    // it.
    const QString text = SaveFile(path, &error)
                             ? QStringLiteral("the unsaved notes were written to ") + path
                             : QStringLiteral("the unsaved notes could not be written to ") + path +
                                   QStringLiteral(": ") + error;
    std::fprintf(stderr, "lectorix: %s\n", text.toLocal8Bit().constData());
}

void TMemoEditor::ShowFileName() {
    form_.Ui().MemoLabel->setText(QFileInfo(MemoFileName).fileName());
}

// The editor's text stays as it is; the user hears why nothing happened.
void TMemoEditor::Failed(const QString& path, const QString& reason) {
    const QString text = path + QStringLiteral(": ") + reason;
    form_.ReportError(errFileNotFound, platform::EncodeSystem(text));
    platform::ShowMessage(&form_, form_.windowTitle(), text);
}

void TMemoEditor::TBMemoOpenClick() {
    if (!CanDiscardText())
        return;
    platform::TFileQuestion question;
    // Read after CanDiscardText, which may have saved under a new name; the dialog then starts
    // from that file.
    question.Start = MemoFileName;
    question.Filters = Filters();
    const auto choice = platform::AskFile(&form_, question);
    if (!choice)
        return;
    QString error;
    if (!LoadFile(choice->Path, &error))
        Failed(choice->Path, error);
}

void TMemoEditor::TBMemoSaveClick() {
    SaveAs();
}

bool TMemoEditor::SaveAs() {
    platform::TFileQuestion question;
    question.Start = MemoFileName;
    question.Filters = Filters();
    question.DefaultSuffix = QStringLiteral("rtf");
    question.Save = true;
    const auto choice = platform::AskFile(&form_, question);
    if (!choice)
        return false;
    QString name = choice->Path;
    // The last four characters are compared in lower case, so "notes.RTF" is kept. With the first
    // filter "notes.txt" becomes "notes.txt.rtf"; with the third the dialog's name stays as it is.
    // Either ending gets RTF content, since SaveFile writes nothing else.
    const QString ending = name.right(4).toLower();
    if (choice->Filter == 0 && ending != QLatin1String(".rtf"))
        name += QStringLiteral(".rtf");
    else if (choice->Filter == 1 && ending != QLatin1String(".doc"))
        name += QStringLiteral(".doc");
    QString error;
    if (!SaveFile(name, &error)) {
        Failed(name, error);
        return false;
    }
    return true;
}

void TMemoEditor::TBMemoPrintClick() {
    QPrinter printer(QPrinter::HighResolution);
    if (!platform::AskPrinter(&form_, printer, false))
        return;
    QString title = QStringLiteral("Printed by Lectorix");
    // QAction::toolTip falls back to the action's text when no tool tip was set, so a tool tip
    // equal to the text is not added to the title.
    const QString site = form_.Ui().miSiteB->toolTip();
    if (!site.isEmpty() && site != form_.Ui().miSiteB->text())
        title += QStringLiteral(", ") + site;
    if (PrintDocument(*form_.Ui().TREMemo->document(), printer, title))
        return;
    // A failed job is no missing file.
    const QString text =
        (printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()) +
        QStringLiteral(": ") + LanguageText(form_.InterfaceLanguage.Translate("PrinterRefusedJob"));
    form_.ReportError(errUnknown, platform::EncodeSystem(text));
    platform::ShowMessage(&form_, form_.windowTitle(), text);
}

void TMemoEditor::TBMemoFontClick() {
    QTextEdit* editor = form_.Ui().TREMemo;
    // The font of the first character selected (whichever end the caret is
    // at), or of the text before the caret; what the text leaves unset is the
    // editor's default font.
    QTextCharFormat current = editor->currentCharFormat();
    if (const QTextCursor selection = editor->textCursor(); selection.hasSelection()) {
        QTextCursor first(editor->document());
        // A cursor reports the format of the character before it. For a selection from 5 to 9
        // position 6 is used, which gives the format of character 5.
        first.setPosition(selection.selectionStart() + 1);
        current = first.charFormat();
    }
    const auto font =
        platform::AskFont(&form_, current.font().resolve(editor->document()->defaultFont()));
    if (!font)
        return;
    QTextCharFormat format;
    format.setFont(*font);
    // Merging changes only the properties set in `format`, so the text's colour survives a change
    // of font.
    editor->mergeCurrentCharFormat(format);
}

void TMemoEditor::TBMemoBoldClick() {
    QTextEdit* editor = form_.Ui().TREMemo;
    QTextCharFormat format;
    // Any weight from DemiBold up counts as bold and is turned back to Normal. In a selection of
    // mixed weights the current format decides for all of it.
    format.setFontWeight(editor->fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
    editor->mergeCurrentCharFormat(format);
}

void TMemoEditor::TBMemoItalicClick() {
    QTextEdit* editor = form_.Ui().TREMemo;
    QTextCharFormat format;
    format.setFontItalic(!editor->fontItalic());
    editor->mergeCurrentCharFormat(format);
}

void TMemoEditor::TBMemoUnderlineClick() {
    QTextEdit* editor = form_.Ui().TREMemo;
    QTextCharFormat format;
    format.setFontUnderline(!editor->fontUnderline());
    editor->mergeCurrentCharFormat(format);
}

void TMemoEditor::TBMemoPainterClick() {
    QTextEdit* editor = form_.Ui().TREMemo;
    // The dialog starts from the editor's normal text colour, not from the colour of the selected
    // text.
    const auto color = platform::AskColor(&form_, editor->palette().color(QPalette::Text));
    if (!color)
        return;
    QTextCharFormat format;
    format.setForeground(*color);
    editor->mergeCurrentCharFormat(format);
}
