#pragma once

// The splash window shown while the main window starts: a picture, a status
// line and a progress bar that the start-up steps advance.

#include <QString>
#include <QWidget>

#include <string>

class QLabel;
class QProgressBar;

class TProgressForm : public QWidget {
    Q_OBJECT

public:
    // `picturePath` may be empty or name a missing file: the window then shows
    // its colour and the program's name.
    explicit TProgressForm(const QString& picturePath = QString(), QWidget* parent = nullptr);

    void SetPicture(const QString& picturePath);

    // Texts are 8-bit in the system code page. Every call lets pending window
    // events run so that the window repaints between start-up steps.
    void SetProgress(const std::string& text, int position);
    void AdvanceProgress(const std::string& text, int amount);
    void SetProgressText(const std::string& text);

signals:
    // Every change of the bar, with the status text.
    void ProgressChanged(const QString& text, int position);

public:
    int Position() const;

    QLabel* Image1 = nullptr;
    QLabel* StatusText = nullptr;
    QProgressBar* ProgressBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
};

// Where the splash picture lives in the program folder (which ends in '/').
QString SplashPicturePath(const QString& programFolder);
