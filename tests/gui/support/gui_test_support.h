#pragma once

// Helpers shared by the widget tests.

#include <QString>
#include <QTemporaryDir>

// Writes `bytes` to `name` (relative, '/' separated) under `dir`, making folders
// as needed; returns the full path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

// Windows-1251 bytes of a UTF-8 text.
QByteArray Cp1251(const QString& text);
