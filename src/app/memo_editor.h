#pragma once

// The notes editor of the side pane: rich text opened from and saved to files
// the user chooses (".rtf", and ".doc" holding rich text as well), printed,
// and styled with font, bold, italic, underline and colour.

#include <QObject>
#include <QString>

class TMainForm;

class TMemoEditor : public QObject {
    Q_OBJECT

public:
    explicit TMemoEditor(TMainForm& form);

    void Connect();

    void miNotepadClick();
    void TBMemoOpenClick();
    void TBMemoSaveClick();
    void TBMemoPrintClick();
    void TBMemoFontClick();
    void TBMemoBoldClick();
    void TBMemoItalicClick();
    void TBMemoUnderlineClick();
    void TBMemoPainterClick();

    // Loads a file into the editor (rich text, or plain text when it is not
    // RTF); false, with the reason, when it cannot be read or is a word
    // processor's binary file (the editor's text then stays as it is).
    bool LoadFile(const QString& path, QString* error = nullptr);
    // Writes the editor's content as rich text, whole or not at all; false,
    // with the reason, when it cannot (a read-only file is never replaced).
    bool SaveFile(const QString& path, QString* error = nullptr);

    // Whether the editor's text may be replaced or dropped: true when it has
    // no unsaved changes, or the user chose to save them (and they were saved)
    // or to discard them; false when the user cancelled.
    bool CanDiscardText();
    // When the system ends the program and nobody can be asked: unsaved text
    // is written to "lectorix_unsaved_notes.rtf" in `folder`, and standard
    // error says where.
    void KeepUnsavedText(const QString& folder);

    // The file last opened or saved; empty at first.
    QString MemoFileName;

private:
    // The save dialog and the saving; false when cancelled or failed.
    bool SaveAs();
    void ShowFileName();
    void Failed(const QString& path, const QString& reason);

    TMainForm& form_;
};
