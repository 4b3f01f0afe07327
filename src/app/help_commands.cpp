/*
 * Answers the Help menu and starts the module installer. Connect ties the menu items to the
 * methods here and then calls ShowSiteItems, which stores each site's address in the item's own
 * data, where SiteClick finds it. The manual passes through HelpFilePath for its full name and
 * HelpFileToOpen for the check before the form opens it. The installer runs as a detached process:
 * miAddMClick keeps its process id, a timer asks ProcessEnded about it, and InstallerFinished
 * clears the id and has the form look for modules again. A nonzero id therefore means that an
 * installer is open.
 */
#include "app/help_commands.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "i18n/translate_form_qt.h"
#include "platform/services.h"
#include "text/convert.h"
#include "text/data_folders.h"
#include "text/files.h"
#include "text/string_procs.h"
#include "version.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>

namespace {

// The texts of the information boxes belong to the program, not to the
// language files: Russian under the Russian interface, English under any other.
constexpr char16_t kAboutRussian[] =
    u"Лекторикс " LECTORIX_VERSION u"\n\n"
    u"Программа для чтения и изучения Библии: переводы, комментарии, словари и "
    u"лексиконы Стронга в одном окне, поиск по тексту, закладки, заметки и "
    u"сравнение переводов.\n\n"
    u"Программу пишет и выпускает команда Лекторикса. Модули, которые идут вместе с "
    u"ней, находятся в общественном достоянии; другие модули можно установить из "
    u"модулей SWORD командой «Установить/удалить модули» меню «Файл».";
// The adjacent literals join into one null-terminated array, which ShowInformation passes to
// QString::fromUtf16 without a length. LECTORIX_VERSION has to be a string literal for the join to
// compile.
constexpr char16_t kAboutEnglish[] =
    u"Lectorix " LECTORIX_VERSION u"\n\n"
    u"A program for reading and studying the Bible: translations, commentaries, "
    u"dictionaries and Strong's lexicons in one window, with full-text search, "
    u"bookmarks, notes and the comparison of translations.\n\n"
    u"Lectorix is written and published by the Lectorix team. The modules that come "
    u"with it are in the public domain; more can be installed from SWORD modules with "
    u"\"Install or remove modules\" in the File menu.";
constexpr char16_t kAboutTextRussian[] =
    u"Большинство текстов взято из открытых источников в Интернете; тексты, которые "
    u"идут с программой, — это модули SWORD в общественном достоянии из архива пакетов "
    u"Debian. Авторские права по возможности соблюдены, а на некоторые книги получено "
    u"разрешение. Такие сведения находятся в файле «copyright.htm» в папке текста, "
    u"распространение которого ограничено; их показывает кнопка авторских прав. Ссылки "
    u"на печатные источники стоят перед книгой или в том же файле.";
constexpr char16_t kAboutTextEnglish[] =
    u"Most texts come from open sources on the Internet; those that come with the "
    u"program are public-domain SWORD modules from Debian's package archive. Copyright "
    u"was respected wherever possible, and permission was obtained for some books. "
    u"Such notes stand in a file \"copyright.htm\" in the folder of a text whose use is "
    u"restricted; the copyright button shows it. References to printed sources stand "
    u"before a book or in that file.";
constexpr char16_t kAboutMissionRussian[] =
    u"Лекторикс выпускает небольшая команда добровольцев, которая пишет свободные "
    u"инструменты для чтения и изучения Библии. Мы хотим, чтобы Писание и лучшие "
    u"пособия к нему были под рукой у каждого, на его языке и без лишних сложностей.";
constexpr char16_t kAboutMissionEnglish[] =
    u"Lectorix is published by a small team of volunteers who write free tools for "
    u"reading and studying the Bible. We want the Scriptures and the best aids to them "
    u"to be at hand for everyone, in their own language and without needless "
    u"complication.";

// Paths are kept as bytes in the file system's encoding; this turns them into text for Qt calls
// and messages. QFile::encodeName goes the other way in HelpFileToOpen.
QString Local(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// A language value filled in with a text of the system's own encoding.
QString FillIn(const std::string& format, const QString& value) {
    // Only the parts around the placeholder go through LanguageText. The value is joined in as it
    // is, so a percent sign in a path is not read as a placeholder.
    const TMessageFormat parts = SplitMessageFormat(format);
    return LanguageText(parts.Before) + value + LanguageText(parts.After);
}

// Whether a process that is not ours to wait for has ended: it is gone, or
// it is a zombie that nobody has reaped yet.
bool ProcessEnded(qint64 pid) {
    // Signal 0 sends nothing and only asks whether the process can be signalled. ESRCH means there
    // is no such process; a refusal for lack of permission means it still exists, so it counts as
    // running.
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return errno == ESRCH;
    // A zombie still answers the signal test, so its state has to be read from /proc. If that
    // cannot be opened the process counts as running, and the next timer tick asks again.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The name stands in parentheses and may hold spaces and parentheses itself, hence the last
    // one. In "4211 (a) b) Z 1" it is at index 10, and the state letter is two further on, at 12.
    const qsizetype name = line.lastIndexOf(')'); // the state follows the program's name
    return name >= 0 && line.mid(name + 2, 1) == "Z";
}

} // namespace

// The form is the Qt parent and deletes this object, which in turn is the parent of the timer.
THelpCommands::THelpCommands(TMainForm& form) : QObject(&form), form_(form) {}

// Call it once, when the menu items exist: a second call would connect each item again, and one
// click would then run its command twice.
void THelpCommands::Connect() {
    TMainFormUi& ui = form_.Ui();
    connect(ui.miHelp, &QAction::triggered, this, &THelpCommands::miHelpClick);
    // The item is captured by value because the loop variable is gone when the click comes.
    for (QAction* site : {ui.miSiteB, ui.mi1, ui.mi2, ui.mi3, ui.mi4, ui.mi5, ui.miSiteMission})
        connect(site, &QAction::triggered, this, [this, site] { SiteClick(site); });
    connect(ui.miAbout, &QAction::triggered, this, &THelpCommands::miAboutClick);
    connect(ui.miAboutText, &QAction::triggered, this, &THelpCommands::miAboutTextClick);
    connect(ui.miAboutMission, &QAction::triggered, this, &THelpCommands::miAboutMissionClick);
    connect(ui.miAddM, &QAction::triggered, this, &THelpCommands::miAddMClick);
    ShowSiteItems();
}

void THelpCommands::ShowSiteItems() {
    TMainFormUi& ui = form_.Ui();
    bool anyModuleSite = false;
    for (QAction* site : {ui.miSiteB, ui.mi1, ui.mi2, ui.mi3, ui.mi4, ui.mi5, ui.miSiteMission}) {
        // An item with the object name mi1 reads the key MainForm.mi1.Hint, so renaming an item's
        // object also changes the key it needs in the language files.
        const std::string key = "MainForm." + site->objectName().toStdString() + ".Hint";
        // Only the language's own sites: no English ones for a language without them.
        const std::string value = form_.InterfaceLanguage.Translate(key);
        // LastLine is asked right after Translate, before another lookup. A key with a blank value
        // clears the address and so hides the item, while without a line the earlier address
        // stays.
        if (form_.InterfaceLanguage.LastLine() > 0)
            site->setData(platform::DecodeSystem(Trim(value)));
        // Read back from the item and not from the value just translated, so that an address kept
        // from before still shows the item.
        const bool shown = !site->data().toString().isEmpty();
        site->setVisible(shown);
        // These two items do not count for the submenu: it is hidden when mi1 to mi5 have no
        // address, even if one of these two has.
        if (site != ui.miSiteB && site != ui.miSiteMission)
            anyModuleSite = anyModuleSite || shown;
    }
    ui.miSites->menuAction()->setVisible(anyModuleSite);
}

void THelpCommands::SiteClick(QAction* item) {
    const QString address = item->data().toString();
    // A hidden item has no address; triggering it by other means does nothing.
    if (address.isEmpty())
        return;
    // The address comes from the language file: only a web site is opened.
    if (!platform::IsWebAddress(address)) {
        qWarning("lectorix: the site address \"%s\" is not a web address and is not opened",
                 qPrintable(address));
        return;
    }
    form_.OpenOrSay(address);
}

// Tests the path twice, first as it is spelled and then as the disk resolves it, and returns the
// resolved one, so the file opened is the file that was tested.
std::string THelpCommands::HelpFileToOpen(const std::string& programFolder,
                                          const std::string& path) {
    // cleanPath works on the text alone and folds ".." away before the comparison. With the folder
    // /opt/app, the path /opt/app/help/../../x.htm becomes /opt/x.htm, whose relative name
    // ../x.htm is turned down below.
    const QString folder = QDir::cleanPath(QFile::decodeName(programFolder.c_str()));
    const QString name = QDir::cleanPath(QFile::decodeName(path.c_str()));
    // By its name the file lies in the program folder...
    const QString relative = QDir(folder).relativeFilePath(name);
    if (relative.isEmpty() || relative.startsWith(QLatin1String("../")) || relative == ".." ||
        QDir::isAbsolutePath(relative))
        return {};
    // ...and with its links followed too: in the folder itself, or in the
    // folder that one of the program folder's own entries links to (an
    // installation may link its help folder in).
    const QString real = QFileInfo(name).canonicalFilePath();
    // canonicalFilePath is empty for a missing file and for a link that leads nowhere.
    if (real.isEmpty())
        return {};
    // The slash after the base keeps a neighbour with a longer name out: /opt/app2/x.htm starts
    // with /opt/app but not with /opt/app/. The root folder already ends with its slash.
    auto inside = [&real](const QString& root) {
        const QString base = QFileInfo(root).canonicalFilePath();
        return !base.isEmpty() && real.startsWith(base.endsWith('/') ? base : base + '/');
    };
    // The first part of the relative name: help/en/index.htm gives the entry help. The entry
    // itself must be the link and lead to a folder; a link to a single outside file, or one
    // leading out from deeper inside an ordinary folder, does not qualify.
    const QString entry = folder + '/' + relative.section(QLatin1Char('/'), 0, 0);
    if (!inside(folder) &&
        !(QFileInfo(entry).isSymLink() && QFileInfo(entry).isDir() && inside(entry)))
        return {};
    const QFileInfo target(real);
    // Taken from the resolved file, so a link named like a page but leading to another kind of
    // file fails. Lower case lets INDEX.HTM pass.
    const QString suffix = target.suffix().toLower();
    if (!target.isFile() || (suffix != QLatin1String("htm") && suffix != QLatin1String("html")))
        return {};
    return QFile::encodeName(real).toStdString();
}

// Only builds a name and checks nothing on the disk. With the program folder /opt/app,
// help\index.htm becomes /opt/app/help/index.htm.
std::string THelpCommands::HelpFilePath(const std::string& programFolder,
                                        const std::string& helpFileName) {
    std::string name = helpFileName;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    // Tested after the separators are converted, so a name that began with a backslash is absolute
    // too. An absolute name is returned without the program folder; HelpFileToOpen still decides
    // whether it may be opened.
    if (!name.empty() && name[0] == '/')
        return name;
    return WithTrailingSlash(programFolder) + name;
}

void THelpCommands::miHelpClick() {
    const std::string path = HelpFilePath(form_.ProgramFolder, form_.HelpFileName);
    // A missing file is told to the user in a message box, while a file that HelpFileToOpen turns
    // down only leaves a warning in the log.
    if (!FileExists(path)) {
        const std::string format = form_.InterfaceLanguage.ReadValue(
            "HelpFileNotFound", "The help file %s was not found.");
        platform::ShowMessage(&form_, form_.windowTitle(), FillIn(format, Local(path)));
        return;
    }
    const std::string file = HelpFileToOpen(form_.ProgramFolder, ResolvePath(path));
    if (file.empty()) {
        qWarning("lectorix: the help file %s is not an HTML file of the program folder and is "
                 "not opened",
                 path.c_str());
        return;
    }
    form_.OpenOrSay(Local(file));
}

// The box takes its title from the menu item, without the ampersand that marks the shortcut
// letter. text() returns a copy, so the menu itself keeps its ampersand.
void THelpCommands::ShowInformation(QAction* item, const char16_t* russian,
                                    const char16_t* english) {
    const bool inRussian = form_.LanguageName == "Russian";
    platform::ShowMessage(&form_, item->text().remove(QLatin1Char('&')),
                          QString::fromUtf16(inRussian ? russian : english));
}

void THelpCommands::miAboutClick() {
    ShowInformation(form_.Ui().miAbout, kAboutRussian, kAboutEnglish);
}

void THelpCommands::miAboutTextClick() {
    ShowInformation(form_.Ui().miAboutText, kAboutTextRussian, kAboutTextEnglish);
}

void THelpCommands::miAboutMissionClick() {
    ShowInformation(form_.Ui().miAboutMission, kAboutMissionRussian, kAboutMissionEnglish);
}

// Looks anew on each call, so an installer put in place while the program runs is found. A program
// set with SetInstallerProgram is returned without a check; a wrong one shows only when the start
// fails.
QString THelpCommands::InstallerProgram() const {
    if (!installerProgram_.isEmpty())
        return installerProgram_;
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/lectorix-install");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("lectorix-install"));
}

// The leading :: calls the free function of the same name; without it the method would call itself
// without end.
std::string THelpCommands::ProposedModuleFolder() {
    return ::ProposedModuleFolder();
}

void THelpCommands::miAddMClick() {
    TMultiLanguage& language = form_.InterfaceLanguage;
    if (InstallerRunning()) {
        platform::ShowMessage(&form_, form_.windowTitle(),
                              LanguageText(language.ReadValue(
                                  "InstallerRunning", "The module installer is already open.")));
        return;
    }
    // Looked for before the second module folder is touched, so a missing installer leaves the
    // settings as they were.
    const QString program = InstallerProgram();
    if (program.isEmpty()) {
        platform::ShowMessage(
            &form_, form_.windowTitle(),
            LanguageText(language.ReadValue(
                "InstallerNotFound", "The module installer lectorix-install was not found beside "
                                     "the program or on the search path.")));
        return;
    }
    // The installer puts modules in the second module folder; without one it
    // gets a folder of the user's data, which becomes the second module folder.
    if (form_.Settings.Options.SecondPath.empty()) {
        form_.Settings.Options.SecondPath = ProposedModuleFolder();
        QDir().mkpath(Local(form_.Settings.Options.SecondPath));
    }
    // The installer's window speaks the interface language of the program.
    QStringList arguments{QStringLiteral("--to"), Local(form_.Settings.Options.SecondPath)};
    // Without a language file on the disk the installer is given the folder alone.
    if (FileExists(language.FileName()))
        arguments << QStringLiteral("--language") << Local(language.FileName());
    qint64 pid = 0;
    // A detached process gives no finished signal, so its id is needed to watch it. An id of 0
    // must not be stored: InstallerRunning takes it for no installer, and kill would take it for
    // this program's own process group.
    if (!QProcess::startDetached(program, arguments, QString(), &pid) || pid <= 0) {
        const std::string format =
            language.ReadValue("InstallerFailed", "The module installer could not be started: %s");
        platform::ShowMessage(&form_, form_.windowTitle(), FillIn(format, program));
        return;
    }
    installerPid_ = pid;
    // The timer is made and connected once and used again for later installers; its handler reads
    // the id at each tick, so it follows the newest one.
    if (!installerWatch_) {
        installerWatch_ = new QTimer(this);
        installerWatch_->setInterval(500);
        connect(installerWatch_, &QTimer::timeout, this, [this] {
            if (ProcessEnded(installerPid_))
                InstallerFinished();
        });
    }
    installerWatch_->start();
}

// Whatever the installer did, the module lists are made anew.
void THelpCommands::InstallerFinished() {
    // The timer is stopped and the id cleared first, so that no further tick comes here again
    // should events be processed while the modules are looked for.
    installerWatch_->stop();
    installerPid_ = 0;
    form_.DiscoverModules();
}
