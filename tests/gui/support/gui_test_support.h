#pragma once

// Helpers shared by the widget tests.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>

class QImage;
class QObject;
class QWidget;
class TPrintedPages;

// Writes `bytes` to `name` (relative, '/' separated) under `dir`, making folders
// as needed; returns the full path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// Windows-1251 bytes of a UTF-8 text.
QByteArray Cp1251(const QString& text);

// A path held as bytes, as a QString.
QString PathText(const std::string& bytes);

// The whole content of the file at `path`, "<missing>" when it cannot be read.
QByteArray FileContent(const QString& path);

// Runs `action` on the modal window once the event loop of exec() runs, as
// long as `context` lives. Should the window not close, a later call closes
// every modal window so that a failing test ends instead of hanging.
void WhenModal(QObject* context, std::function<void(QWidget*)> action);

// The pages `first` to `last` of `pages` drawn over each other on a white
// sheet a quarter of the page's size.
QImage PrintedSheet(const TPrintedPages& pages, int first, int last);
