/*
 * Builds Qt's standard dialogs from plain arguments and turns the outcome into an optional value
 * or a bool. Each Ask function looks first at its own hook in one shared set and returns the
 * hook's answer unchanged, so no dialog is built then. Hooks left empty fall through to the real
 * dialog. A replaced set therefore takes effect from the next question on.
 */
#include "platform/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <utility>

namespace platform {

namespace {

TDialogHooks& Hooks() {
    static TDialogHooks hooks;
    return hooks;
}

} // namespace

void SetDialogHooks(TDialogHooks hooks) {
    // The whole set is replaced, not merged: a default-constructed TDialogHooks brings all the
    // dialogs back.
    Hooks() = std::move(hooks);
}

std::optional<TFileChoice> AskFile(QWidget* parent, const TFileQuestion& question) {
    if (Hooks().File)
        return Hooks().File(question);
    QFileDialog dialog(parent, question.Caption);
    dialog.setAcceptMode(question.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(question.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(question.Filters);
    // An index outside the list, such as 3 with three filters, leaves the dialog's own first
    // selection.
    if (question.Filter >= 0 && question.Filter < question.Filters.size())
        dialog.selectNameFilter(question.Filters[question.Filter]);
    if (!question.DefaultSuffix.isEmpty()) {
        // A name typed without extension gets the one of the filter chosen
        // ("notes" with "DOC (*.doc)" is "notes.doc"), also for the question
        // whether to overwrite it.
        const auto suffixOf = [&question](const QString& filter) {
            // Only a filter ending in a single plain pattern matches: "RTF (*.rtf)" gives "rtf",
            // while "Web (*.htm *.html)" or "All (*.*)" falls back to DefaultSuffix.
            static const QRegularExpression single(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
            const QRegularExpressionMatch match = single.match(filter);
            return match.hasMatch() ? match.captured(1) : question.DefaultSuffix;
        };
        // Set once here for the filter selected at first; the signal below covers later changes by
        // the user.
        dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString& filter) {
                             dialog.setDefaultSuffix(suffixOf(filter));
                         });
    }
    // An existing folder is just opened; any other non-empty text is split into folder and
    // proposed name. An empty Start leaves both to Qt.
    const QFileInfo start(question.Start);
    if (start.isDir()) {
        dialog.setDirectory(question.Start);
    } else if (!question.Start.isEmpty()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf gives -1 when the selected filter is not in the list, as with no filters; that is
    // reported as 0.
    return TFileChoice{
        dialog.selectedFiles().front(),
        std::max<int>(0, static_cast<int>(question.Filters.indexOf(dialog.selectedNameFilter())))};
}

bool AskPrinter(QWidget* parent, QPrinter& printer, bool pageRange) {
    if (Hooks().Printer)
        return Hooks().Printer(printer, pageRange);
    QPrintDialog dialog(&printer, parent);
    if (pageRange) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setMinMax(1, 9999);
        dialog.setFromTo(1, 1);
    } else {
        // No choice of pages; printing to a PDF file stays, as for every print.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QFont> AskFont(QWidget* parent, const QFont& start) {
    if (Hooks().Font)
        return Hooks().Font(start);
    bool ok = false;
    // On cancel getFont returns a font too, so only `ok` tells the two cases apart.
    const QFont font = QFontDialog::getFont(&ok, start, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> AskColor(QWidget* parent, const QColor& start) {
    if (Hooks().Color)
        return Hooks().Color(start);
    const QColor color = QColorDialog::getColor(start, parent);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

} // namespace platform
