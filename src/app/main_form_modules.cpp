// The module library of the main window: discovery into its lists and choice
// boxes, and the interface language chosen at start-up.
#include "app/main_form.h"

#include "app/help_commands.h"
#include "app/main_form_ui.h"
#include "app/window_study_host.h"
#include "dialogs/splash_screen.h"
#include "i18n/language_files.h"
#include "i18n/locale_language.h"
#include "i18n/translate_form_qt.h"
#include "panes/search_pane.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "platform/tray_icon.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/string_procs.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QMenu>

#include <algorithm>

void TMainForm::DiscoverModules() {
    TDiscoveryInput input;
    input.ProgramFolder = ProgramFolder;
    input.SecondPath = Settings.Options.SecondPath;
    input.UserFolder = UserFolder;
    for (const QString& root : platform::CdRomRoots())
        input.CdRomRoots.push_back(root.toStdString());
    input.Language = &InterfaceLanguage;
    input.Log = &ErrorLog;
    input.SetProgressText = [this](const std::string& text) {
        if (splash_)
            splash_->SetProgressText(text);
    };
    ::DiscoverModules(Library, input);
    ApplyLibraryToWidgets();
    if (StudyHost)
        emit StudyHost->LibraryChanged();
}

// The module choice boxes show each name in its module's code page and keep
// the name's bytes as the item's data, which is what choosing an item uses.
void TMainForm::ApplyLibraryToWidgets() {
    auto fill = [](QComboBox* box, const StringList& items, auto&& text) {
        box->blockSignals(true);
        box->clear();
        for (const auto& item : items)
            box->addItem(text(item), QByteArray::fromStdString(item));
        box->blockSignals(false);
    };
    auto moduleName = [this](const std::string& item) {
        return IsBooksCBHeading(item) ? LanguageText(item) : ModuleNameText(item);
    };
    fill(ui_->BooksCB, Library.BooksCBItems, moduleName);
    fill(ui_->CommentsCB, Library.CommentsCBItems, moduleName);
    // The first item is a text of the language, the others dictionary names.
    fill(ui_->DicFilterCB, Library.DictionaryFilterItems, &LanguageText);
    SelectModuleInBooksCB();
    if (ui_->CommentsCB->count() > 0)
        ui_->CommentsCB->setCurrentIndex(0);
    if (ui_->DicFilterCB->count() > 0)
        ui_->DicFilterCB->setCurrentIndex(0);
}

// BooksCB selects the loaded module (nothing when it is not listed); no move.
void TMainForm::SelectModuleInBooksCB() {
    QComboBox* box = ui_->BooksCB;
    box->blockSignals(true);
    box->setCurrentIndex(MainBook.BibleName.empty()
                             ? -1
                             : box->findData(QByteArray::fromStdString(MainBook.BibleName)));
    box->blockSignals(false);
}

std::string TMainForm::ItemBytes(const QComboBox* box, int index) {
    const QVariant data = box->itemData(index);
    return data.isValid() ? data.toByteArray().toStdString() : platform::EncodeSystem(box->itemText(index));
}

// One item per language file of the program folder; the saved language, else
// the one the desktop's locale asks for, else English.
void TMainForm::SelectStartupLanguage() {
    ui_->miLanguage->clear();
    QStringList files = QDir(ProgramFolderQ).entryList({QStringLiteral("*.lng")}, QDir::Files);
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& file : files) {
        // A file that cannot serve as a language is not offered.
        if (!LanguageFileProblem(ProgramFolder + platform::EncodeSystem(file)).empty())
            continue;
        const std::string name = CapitalizeFirst(platform::EncodeSystem(file.left(file.size() - 4)));
        QAction* item = ui_->miLanguage->addAction(platform::DecodeSystem(name));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] { LanguageItemClick(item); });
    }
    if (!LanguageName.empty() &&
        !LanguageFileProblem(ProgramFolder + LanguageName + ".lng").empty())
        LanguageName.clear(); // the saved language is gone or unusable
    if (LanguageName.empty())
        LanguageName =
            LanguageForLocale(TLocaleEnvironment::Current(), LanguageFilesOf(ProgramFolder));
    TranslateInterface(LanguageName + ".lng");
}

void TMainForm::TranslateInterface(const std::string& file) {
    // A missing file keeps the texts there are; an unusable one is not loaded.
    if (LanguageFileProblem(ProgramFolder + file).empty())
        for (const std::string& problem : LoadLanguageFile(InterfaceLanguage, ProgramFolder + file))
            ErrorLog.ReportText(problem);
    for (QAction* item : ui_->miLanguage->actions())
        item->setChecked(AnsiSameText(platform::EncodeSystem(item->text()) + ".lng", file));
    InstallQtTranslation(this, platform::DecodeSystem(Trim(InterfaceLanguage.Translate("LanguageCode"))));
    TranslateConfigForm();
    TranslateForm(InterfaceLanguage, this);
    TranslateCommandHints();
    if (Tray)
        Tray->SetHint(windowTitle());
    if (StudyHost)
        emit StudyHost->LanguageChanged();
    const std::string help = InterfaceLanguage.Translate("HelpFileName");
    if (help != "HelpFileName")
        HelpFileName = help;
    if (HelpCommands)
        HelpCommands->ShowSiteItems();
    if (!MainBook.IniFile.empty() && MainBook.VerseCount > 0) {
        UpdateTitleLine();
        FillBookList();
        SelectPlaceInLists(); // the page stays where it is
        if (SearchPane)
            SearchPane->FillSearchRanges();
    }
}

// The texts made from others: the browser menu's copy item reads as the Edit
// menu's, and the toolbar buttons name their command and its key.
void TMainForm::TranslateCommandHints() {
    TMainFormUi& ui = *ui_;
    ui.miCopySelection->setText(ui.miCopy->text());
    const std::pair<QAction*, QAction*> buttons[] = {
        {ui.ToggleButton, ui.miToggle},        {ui.CopyButton, ui.miCopy},
        {ui.PrintButton, ui.miPrint},          {ui.PreviewButton, ui.miPrintPreview},
        {ui.StrongNumbersButton, ui.miStrong}, {ui.MemosButton, ui.miMemosToggle}};
    for (const auto& [button, item] : buttons)
        button->setToolTip(QString(item->text()).remove(QLatin1Char('&')) + QStringLiteral(" (") +
                           item->shortcut().toString(QKeySequence::NativeText) +
                           QStringLiteral(")"));
    if (ui.CBList->count() > 0)
        ui.CBList->setCurrentIndex(0);
}

void TMainForm::LanguageItemClick(QAction* item) {
    const std::string name = platform::EncodeSystem(item->text());
    const std::string file = ProgramFolder + name + ".lng";
    // A file that went away or cannot serve (it would leave the interface half
    // translated) is refused, and the user is told why.
    if (const std::string problem = LanguageFileProblem(file); !problem.empty()) {
        ReportError(FileExists(file) ? errUnknown : errFileNotFound, name + ".lng: " + problem);
        item->setChecked(AnsiSameText(name, LanguageName));
        platform::ShowMessage(
            this, windowTitle(),
            LanguageText(FormatText(InterfaceLanguage.Translate(LanguageFileProblemKey(file)),
                                    name + ".lng")));
        return;
    }
    LanguageName = name;
    TranslateInterface(LanguageName + ".lng");
    DiscoverModules();
}

// The favourite modules: the first ten lines of the favourites file become the
// captions of the menu items that open them.
void TMainForm::LoadFavourites() {
    StringList lines;
    if (!ReadLines(UserFolder + "bibles_favorites.ini", lines))
        return;
    QAction* items[] = {ui_->miHot1, ui_->miHot2, ui_->miHot3, ui_->miHot4, ui_->miHot5,
                        ui_->miHot6, ui_->miHot7, ui_->miHot8, ui_->miHot9, ui_->miHot0};
    for (size_t i = 0; i < 10; ++i) {
        const std::string name = i < lines.size() ? lines[i] : std::string();
        items[i]->setText(ModuleNameText(name));
        items[i]->setData(QByteArray::fromStdString(name));
    }
}
