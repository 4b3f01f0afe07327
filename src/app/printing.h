#pragma once

// Printing the reading pane or a reference pane, and saving the reading pane's
// page as an HTML file.

#include "platform/printed_pages.h"

#include <QObject>

class QTextDocument;
class TMainForm;

class TPrintCommands : public QObject {
    Q_OBJECT

public:
    explicit TPrintCommands(TMainForm& form);

    void Connect();

    void PrintButtonClick();
    // The reading pane's printout: the module and the passage at the top of
    // each page, the lines as long as the pane's.
    TPrintLayout ReadingPaneLayout() const;
    void miRefPrintClick();
    void SaveButtonClick();

    // Writes PageLines to `path`, declaring the page's code page; false, with
    // the reason, when it cannot (a read-only file is never replaced).
    bool SavePage(const QString& path, QString* error = nullptr);

private:
    void Print(const QTextDocument& document, const QString& title,
               const TPrintLayout& layout = {});

    TMainForm& form_;
};
