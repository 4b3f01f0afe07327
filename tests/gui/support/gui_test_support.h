#pragma once

// Helpers shared by the widget tests.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

// Writes `bytes` to `name` (relative, '/' separated) under `dir`, making folders
// as needed; returns the full path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// Windows-1251 bytes of a UTF-8 text.
QByteArray Cp1251(const QString& text);

// A path held as bytes, as a QString.
QString PathText(const std::string& bytes);

// The whole content of the file at `path`, "<missing>" when it cannot be read.
QByteArray FileContent(const QString& path);
