#pragma once

// The small input dialog: one line (mode 0) or several lines (mode 1) of text.
// There is no cancel button: Esc cancels.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TInputForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Mode READ Mode WRITE SetMode)

public:
    enum : int { OneLine = 0, MultiLine = 1 };

    explicit TInputForm(QWidget* parent = nullptr);

    int Mode() const { return mode_; }
    void SetMode(int mode);

    // The text of the control the mode shows.
    QString Text() const;
    void SetText(const QString& text);

    // Asks for a text, starting with `text`; on OK `text` gets the answer.
    static bool Ask(QWidget* parent, const QString& caption, int mode, QString& text);

    QLineEdit* Edit1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKButton = nullptr;

public slots:
    void OKButtonClick();
    void CancelButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    // Esc and, in one-line mode, Enter; true when the key was taken.
    bool FormKeyPress(const QKeyEvent* event);

    int mode_ = OneLine;
};
