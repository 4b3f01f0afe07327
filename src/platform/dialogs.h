#pragma once

// The common dialogs: choosing a file to open or to save, a printer, a font, a
// colour. Each goes through one function so that tests can answer instead of
// showing a dialog.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace platform {

struct TFileChoice {
    QString Path;
    int Filter = 0; // index of the filter chosen
};

struct TFileQuestion {
    QString Caption;
    QString Start;       // the folder, or the file proposed
    QStringList Filters; // "RTF (*.rtf)", ...
    int Filter = 0;      // the filter selected at first
    QString DefaultSuffix;
    bool Save = false; // a save dialog asks before overwriting
};

// Nothing when the user cancels.
std::optional<TFileChoice> AskFile(QWidget* parent, const TFileQuestion& question);

// The print dialog on `printer`; `pageRange` offers the choice of pages (1 to
// 9999, the first page preset). False when cancelled.
bool AskPrinter(QWidget* parent, QPrinter& printer, bool pageRange);

std::optional<QFont> AskFont(QWidget* parent, const QFont& start);
std::optional<QColor> AskColor(QWidget* parent, const QColor& start);

// Test hooks: while set, called instead of showing the dialog.
struct TDialogHooks {
    std::function<std::optional<TFileChoice>(const TFileQuestion&)> File;
    std::function<bool(QPrinter&, bool pageRange)> Printer;
    std::function<std::optional<QFont>(const QFont&)> Font;
    std::function<std::optional<QColor>(const QColor&)> Color;
};
void SetDialogHooks(TDialogHooks hooks);

} // namespace platform
