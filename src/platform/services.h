#pragma once

// Services of the desktop the program needs, each behind one function so that
// tests can answer or record instead of showing or launching anything.

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace platform {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// A modal message box; returns the button chosen (Esc gives Cancel or No).
Answer ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                   Buttons buttons = Buttons::Ok);
// Opens a web address, a mail address or a file with the desktop's default handler.
bool OpenWithShell(const QString& target);

// An http or https address with a host.
bool IsWebAddress(const QString& target);
// A link of a page that leaves the program: a web address or a mail address.
bool IsOutsideLink(const QString& target);
// A link of a page that leaves the program is opened only after the user
// agrees: `question` is asked (with the address added when it does not show
// it), and on OK the desktop opens the link. Links of other kinds are refused
// with a logged line. `open` opens it (the desktop's handler by default).
// True when the link was opened.
bool OpenLinkAfterAsking(QWidget* parent, const QString& target, const QString& question,
                         const std::function<bool(const QString&)>& open = OpenWithShell);

// The colour dialog, starting at `initial`: the colour chosen, or `initial`
// when the dialog is cancelled.
QColor PickColor(QWidget* parent, const QColor& initial);

// Hands the heap's free pages back to the system: called after work that
// replaced large buffers (a search's results), so that they stop counting as
// the program's own memory.
void ReturnFreedMemory();

// Test hooks: while set, these are called instead of showing or launching.
using MessageHook = std::function<Answer(const QString& caption, const QString& text, Buttons)>;
using ShellHook = std::function<bool(const QString& target)>;
using ColorHook = std::function<QColor(const QColor& initial)>;
void SetMessageHook(MessageHook hook);
void SetShellHook(ShellHook hook);
void SetColorHook(ColorHook hook);

// A folder picker: `caption` on its window, `prompt` above the folders, `start`
// chosen first. The folder picked, or an empty text when the user cancels.
QString PickFolder(QWidget* parent, const QString& caption, const QString& prompt,
                   const QString& start);
// Test hook: while set, it answers instead of the picker.
using FolderHook = std::function<QString(const QString& start)>;
void SetFolderHook(FolderHook hook);

// Mount points of the mounted CD and DVD file systems (iso9660, udf), in the
// order of their names, each ending in '/'. Read from `mountTable` (the
// system's by default) so that tests can give their own.
QStringList CdRomRoots(const QString& mountTable = QStringLiteral("/proc/self/mounts"));

// Makes the fonts of a font file available to the program; false when the file
// is missing or holds no font.
bool RegisterFont(const QString& file);

// The folder of the program's data: `--program-folder DIR` among the arguments,
// else the environment variable LECTORIX_PROGRAM_FOLDER, else the executable's
// folder, PREFIX/share/lectorix/ or $XDG_DATA_DIRS/lectorix/, the first that
// holds the data (ChooseProgramFolder). Absolute, ends in '/'.
QString ProgramFolder(const QStringList& arguments);

// 8-bit text of a code page to and from Unicode (characters the code page lacks
// become '?').
QString Decode(std::string_view bytes, int codePage);
std::string Encode(const QString& text, int codePage);
// The same in the system code page: the program's own 8-bit text (its
// language texts, dictionary words, names) for widgets and back.
QString DecodeSystem(std::string_view bytes);
std::string EncodeSystem(const QString& text);

} // namespace platform
