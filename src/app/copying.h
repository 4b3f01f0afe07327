#pragma once

// Copying to the clipboard: the reading pane's selection, the verse under the
// pointer, the selected verses (formatted by the copy options), and the
// selection of a reference pane; with the copy option for the font, also as
// HTML and rich text in the reading font.

#include <QObject>
#include <QString>

#include <string>

class THtmlView;
class TMainForm;
struct TCopyOptions;

class TCopyCommands : public QObject {
    Q_OBJECT

public:
    explicit TCopyCommands(TMainForm& form);

    void Connect();

    void CopyButtonClick();
    void miCopyVerseClick();
    void miCopyPassageClick();
    void miRefCopyClick();

    // The copy options of the settings.
    TCopyOptions Options() const;

private:
    // Verses from..to of the chapter shown, as the copy options format them.
    void CopyVerses(int from, int to);
    // Puts `text` on the clipboard, with the rich forms when the copy options
    // ask for the font.
    void PutOnClipboard(const QString& text);

    TMainForm& form_;
};
