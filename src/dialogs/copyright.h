#pragma once

// The copyright viewer: a module's "copyright.htm" in a window of its own.

#include <QDialog>
#include <QString>

class TBible;
class THtmlView;
struct THtmlStyle;

class TCopyrightForm : public QDialog {
    Q_OBJECT

public:
    explicit TCopyrightForm(QWidget* parent = nullptr);

    // Web links go to the user's browser once the user agrees to
    // `LinkQuestion` (a format whose %s is the address); every other link stays
    // in the view.
    void BrowserHotSpotClick(const QString& target, bool* handled);

    THtmlView* Browser = nullptr;
    QString LinkQuestion = QStringLiteral("Open %s in your web browser?");

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The copyright button: shows the module's "copyright.htm" in the viewer owned
// by `parent` (made on first use), or says why it cannot. A module without a
// copyright text shows `titleLineHint`, the title line of the reading pane; a
// missing file is named in `fileNotFound` (the interface language's text, "%s"
// standing for the file). A web link asks `linkQuestion` (a format whose %s is
// the address) when given. The page takes `style` (the colours of the other
// pages) when given.
void ShowCopyright(QWidget* parent, const TBible& module, const QString& titleLineHint,
                   const QString& fileNotFound = QStringLiteral("File not found: %s"),
                   const QString& linkQuestion = QString(), const THtmlStyle* style = nullptr);
