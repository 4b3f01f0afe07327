#pragma once

// The copyright viewer: a module's "copyright.htm" in a window of its own.

#include <QDialog>
#include <QString>

class TBible;
class THtmlView;

class TCopyrightForm : public QDialog {
    Q_OBJECT

public:
    explicit TCopyrightForm(QWidget* parent = nullptr);

    // Web links go to the user's browser; every other link stays in the view.
    void BrowserHotSpotClick(const QString& target, bool* handled);

    THtmlView* Browser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The copyright button: shows the module's "copyright.htm" in the viewer owned
// by `parent` (made on first use), or says why it cannot. A module without a
// copyright text shows `titleLineHint`, the title line of the reading pane; a
// missing file is named in `fileNotFound` (the interface language's text, "%s"
// standing for the file).
void ShowCopyright(QWidget* parent, const TBible& module, const QString& titleLineHint,
                   const QString& fileNotFound = QStringLiteral("File not found: %s"));
