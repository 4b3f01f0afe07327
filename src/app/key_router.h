#pragma once

// The main window's key routing: it sees every key pressed in the window
// before the focused control, looks it up in the keyboard map (key_map.h) and
// runs the command found there, the same code path as the command's menu item
// or button. The menu shortcuts themselves are answered by Qt's shortcut map
// before the key reaches the router, as the map's order says; the router runs
// those the focused control kept from the map.

#include "app/key_map.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <string_view>

class QAction;
class QKeyEvent;
class QWidget;
class TMainForm;

class TKeyRouter : public QObject {
    Q_OBJECT

public:
    explicit TKeyRouter(TMainForm& form);
    ~TKeyRouter() override;

    // Starts routing the window's keys.
    void Connect();

    // How the keyboard map sees a control of the window.
    TFocusKind FocusKind(const QWidget* widget) const;
    TKeyState State() const;

    // Runs a command of the keyboard map for a key pressed in `focus`.
    void Run(std::string_view command, QWidget* focus);

signals:
    // A key pressed while the print preview is shown: the preview's keys.
    void PreviewKeyPressed(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopyFromFocus(QWidget* focus);
    void FocusArea(QWidget* focus, bool next);

    TMainForm& form_;
    // The window's menu items and actions by name.
    QHash<QString, QAction*> actions_;
};
