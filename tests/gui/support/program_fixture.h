#pragma once

// A small program folder made for a test, and the main window started on it.

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TMainForm;

// A Bible of two books in a folder `folder`, named `name`; Genesis has two
// chapters, John three.
void WriteBible(const QTemporaryDir& dir, const QString& folder, const QString& name,
                const QString& shortName);

// Two Bibles ("tst" Test Bible, "alt" Another Bible), an English language file
// and a users/ folder (so the user folder is users/<name>/ of this folder);
// message boxes are answered with Ok and recorded in `messages`.
struct Program {
    QTemporaryDir dir;
    QStringList messages;
    Program();
    ~Program();
    QString Folder() const { return dir.path() + "/"; }
};

// Copies the files of the module folder `source` into the program's folder
// `folder`; whether all were copied.
bool CopyModule(const Program& program, const QString& source, const QString& folder);

// The main window on the program's folder after its start-up, shown; errors are
// not echoed. `positions` collects the splash progress positions.
std::unique_ptr<TMainForm> Start(const Program& program, QList<int>* positions = nullptr);
