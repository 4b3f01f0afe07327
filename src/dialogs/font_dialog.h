#pragma once

// The dialog of the View menu's font commands: a font and its size (no style:
// the settings keep none), where asked the text colour, and the character set
// the program reads pages in (for the window's font: the character set kept
// with it).

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QDialogButtonBox;
class QFontDialog;
class QLabel;
class QPushButton;
class TMultiLanguage;

struct TFontChoice {
    QString Family;
    int Size = 12; // points
    QColor Color = Qt::black;
    int Charset = 204; // a Windows character set number

    bool operator==(const TFontChoice&) const = default;
};

class TFontDialog : public QDialog {
    Q_OBJECT

public:
    TFontDialog(QWidget* parent, bool withColour);

    // Puts the texts of `language` on the dialog (form name "FontDialog"); a
    // text the language lacks stays English.
    void Translate(TMultiLanguage& language);

    void SetChoice(const TFontChoice& choice);
    TFontChoice Choice() const;

    // Asks for a font starting at `choice`; on OK `choice` gets the answer.
    // The dialog's texts come from `language` (form name "FontDialog").
    static bool Ask(QWidget* parent, const QString& caption, TFontChoice& choice, bool withColour,
                    TMultiLanguage* language);

    // Test hook: while set, Ask calls it instead of showing the dialog.
    using AskHook = std::function<bool(TFontChoice& choice, bool withColour)>;
    static void SetAskHook(AskHook hook);

    QFontDialog* FontBox = nullptr;
    QPushButton* ColourButton = nullptr;
    QLabel* CharsetLabel = nullptr;
    QComboBox* CharsetCB = nullptr;
    QDialogButtonBox* Buttons = nullptr;

private:
    void ColourButtonClick();
    void ShowColour();
    void FillCharsets();

    QColor colour_ = Qt::black;
};
