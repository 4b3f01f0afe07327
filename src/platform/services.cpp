/*
 * Wraps desktop dialogs, link opening, folder lookup and text conversion for a Qt program. The
 * message box, the shell launch, the folder picker and the colour dialog first look at a
 * replaceable hook held for the whole process; when one is set it answers and Qt shows or launches
 * nothing. Paths go through a lookup that ignores case before a local file is opened or a font is
 * registered. Links of pages are checked, then confirmed through the message box, and only then
 * passed to the opener. Text crosses between 8-bit code pages and QString by way of UTF-8.
 */
#include "platform/services.h"

#include "text/codepage.h"
#include "text/data_folders.h"
#include "text/files.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Built on the first call and empty until a setter assigns through the returned reference; an
// empty hook tests false, so the real service runs. The three accessors below work the same way.
MessageHook& TheMessageHook() {
    static MessageHook hook;
    return hook;
}

ShellHook& TheShellHook() {
    static ShellHook hook;
    return hook;
}

FolderHook& TheFolderHook() {
    static FolderHook hook;
    return hook;
}

ColorHook& TheColorHook() {
    static ColorHook hook;
    return hook;
}

std::string LocalBytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromLocalBytes(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// A path that exists, found without regard to the case of its names.
QString ResolveLocalPath(QString path) {
    // Backslashes become slashes before the lookup, so that Windows style paths split into
    // folders. A file whose name really contains a backslash can't be reached through here.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return FromLocalBytes(ResolvePath(LocalBytes(path)));
}

// Mount tables write space, tab, newline and backslash in names as \ooo.
QByteArray DecodeMountName(const QByteArray& field) {
    QByteArray name;
    name.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The first digit stops at 3 so that the value fits in one byte (\377 is 255). A backslash
        // without three such digits after it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            // For \040 this gives 0 << 6 | 4 << 3 | 0 = 32, a space.
            name += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                      (field[i + 3] - '0'));
            // Skips the three digits; the loop's own step passes the backslash.
            i += 3;
        } else {
            name += field[i];
        }
    }
    return name;
}

bool IsUrl(const QString& target) {
    // A scheme of two letters or more: "C:" starts a drive path, not a URL.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

} // namespace

Answer ShowMessage(QWidget* parent, const QString& caption, const QString& text, Buttons buttons) {
    if (const MessageHook& hook = TheMessageHook())
        return hook(caption, text, buttons);

    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (buttons) {
    case Buttons::Ok:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    box.exec();
    // A box closed without a button of its own falls to the default case, and the return below
    // then gives the answer that declines: No for YesNo, Cancel where there is a Cancel, Ok when
    // that is the only choice.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        break;
    }
    return buttons == Buttons::YesNo ? Answer::No
           : buttons == Buttons::Ok  ? Answer::Ok
                                     : Answer::Cancel;
}

bool OpenWithShell(const QString& target) {
    if (const ShellHook& hook = TheShellHook())
        return hook(target);
    if (target.isEmpty())
        return false;
    QUrl url;
    // A local path is made absolute against the current folder first, as a file URL has to name a
    // full path.
    if (IsUrl(target))
        url = QUrl(target, QUrl::TolerantMode);
    else
        url = QUrl::fromLocalFile(QFileInfo(ResolveLocalPath(target)).absoluteFilePath());
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool IsWebAddress(const QString& target) {
    const QUrl url(target, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The host is required because text such as "http:page.htm" has the right scheme but leads to
    // no server.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool IsOutsideLink(const QString& target) {
    // "mailto:" is 7 characters long, so a bare scheme without an address is refused.
    if (target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return target.size() > 7;
    return IsWebAddress(target);
}

bool OpenLinkAfterAsking(QWidget* parent, const QString& target, const QString& question,
                         const std::function<bool(const QString&)>& open) {
    // Checked before asking, so the user is never asked about a link that would not be opened.
    if (!IsOutsideLink(target)) {
        qWarning("lectorix: the link \"%s\" is not a web or mail address and is not opened",
                 qPrintable(target));
        return false;
    }
    QString text = question;
    // The user must see where the link leads: the address follows after a blank line, or stands
    // alone when the question is empty.
    if (!text.contains(target))
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) + target;
    if (ShowMessage(parent, QStringLiteral("WWW"), text, Buttons::OkCancel) != Answer::Ok)
        return false;
    return open(target);
}

QColor PickColor(QWidget* parent, const QColor& initial) {
    if (const ColorHook& hook = TheColorHook())
        return hook(initial);
    const QColor chosen = QColorDialog::getColor(initial, parent);
    return chosen.isValid() ? chosen : initial;
}

// Passing an empty function brings the real dialog back; this holds for the setters below too.
void SetColorHook(ColorHook hook) {
    TheColorHook() = std::move(hook);
}

void SetMessageHook(MessageHook hook) {
    TheMessageHook() = std::move(hook);
}

void SetShellHook(ShellHook hook) {
    TheShellHook() = std::move(hook);
}

void SetFolderHook(FolderHook hook) {
    TheFolderHook() = std::move(hook);
}

QString PickFolder(QWidget* parent, const QString& caption, const QString& prompt,
                   const QString& start) {
    if (TheFolderHook())
        return TheFolderHook()(start);
    QFileDialog dialog(parent, caption, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn, prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

QStringList CdRomRoots(const QString& mountTable) {
    QFile file(mountTable);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The table of /proc reports a size of 0: read it to its end.
    const QByteArray table = file.readAll();

    QStringList roots;
    for (const QByteArray& line : table.split('\n')) {
        // The fields are device, mount point and type. Splitting at spaces works only while spaces
        // inside names are still escaped, so the mount point is decoded afterwards.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        const QByteArray& type = fields[2];
        if (type != "iso9660" && type != "udf")
            continue;
        QString root = QFile::decodeName(DecodeMountName(fields[1]));
        // The slash is added before the duplicate check, so that equal roots compare equal; "/"
        // itself stays as it is.
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        if (!roots.contains(root))
            roots.append(root);
    }
    // Names that differ only in case are ordered by an exact comparison, which keeps the result
    // the same whatever the order of the table.
    std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return roots;
}

bool RegisterFont(const QString& file) {
    const QString path = ResolveLocalPath(file);
    if (!QFileInfo(path).isFile())
        return false;
    return QFontDatabase::addApplicationFont(path) != -1;
}

QString ProgramFolder(const QStringList& arguments) {
    static const QString option = QStringLiteral("--program-folder");
    QString folder;
    // The first non-empty value wins. The option as the last argument, or with nothing after '=',
    // leaves the folder empty and the choice to the later sources.
    for (qsizetype i = 0; i < arguments.size() && folder.isEmpty(); ++i) {
        const QString& argument = arguments[i];
        if (argument == option && i + 1 < arguments.size())
            folder = arguments[i + 1];
        else if (argument.startsWith(option + QLatin1Char('=')))
            folder = argument.mid(option.size() + 1);
    }
    // An unset variable is passed on as a null pointer, apart from one set to an empty text. The
    // array must outlive the call, which gets a pointer into it.
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    folder = QFile::decodeName(
        ChooseProgramFolder(QFile::encodeName(folder).toStdString(),
                            qgetenv("LECTORIX_PROGRAM_FOLDER").toStdString(),
                            QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(),
                            DataDirs(dataDirs.isNull() ? nullptr : dataDirs.constData()))
            .c_str());
    // cleanPath drops a trailing slash except for the root, hence the test before one is added.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString Decode(std::string_view bytes, int codePage) {
    const std::string utf8 = ToUtf8(bytes, codePage);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string Encode(const QString& text, int codePage) {
    const QByteArray utf8 = text.toUtf8();
    // The view points into `utf8`, which therefore has to stay a named local until the conversion
    // returns.
    return FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), codePage);
}

QString DecodeSystem(std::string_view bytes) {
    return Decode(bytes, SystemCodePage());
}

std::string EncodeSystem(const QString& text) {
    return Encode(text, SystemCodePage());
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    // malloc_trim is a glibc extension; with other C libraries this function does nothing.
    malloc_trim(0);
#endif
}

} // namespace platform
