// The main window around the settings dialog: opening it on a page, taking
// over what was chosen, the favourite modules on Ctrl+1 ... Ctrl+0, the
// system-wide hot key and the tray icon.
#include "app/main_form.h"

#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "app/shell/user_files.h"
#include "dialogs/config_form.h"
#include "i18n/language_files.h"
#include "i18n/translate_form_qt.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "platform/system_hot_key.h"
#include "platform/tray_icon.h"
#include "text/codepage.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTabBar>

#include <cstdio>

namespace {

constexpr unsigned kKeysymB = 0x62; // X11 keysym of the letter b

// The position in this list is the slot number k used by the settings host: 0 to 8 stand for
// miHot1 to miHot9, and 9 for miHot0, so slot 9 is the tenth favourite and not a zeroth one.
// Reordering the list would move the favourites to other keys.
QList<QAction*> FavouriteItems(TMainFormUi& ui) {
    return {ui.miHot1, ui.miHot2, ui.miHot3, ui.miHot4, ui.miHot5,
            ui.miHot6, ui.miHot7, ui.miHot8, ui.miHot9, ui.miHot0};
}

// Answers the settings dialog's questions and carries out its changes on the window's own widgets
// and lists. It keeps a reference to the window and no state of its own.
class TMainFormConfigHost : public TConfigHost {
public:
    explicit TMainFormConfigHost(TMainForm& form) : form_(form) {}

    // The item's data holds the module name as bytes. An item without data falls back on its
    // visible text, encoded in the system code page. The slot k must be 0 to 9, as the list is
    // indexed without a check.
    std::string FavouriteCaption(int k) const override {
        const QAction* item = FavouriteItems(form_.Ui())[k];
        const QVariant name = item->data();
        return name.isValid() ? name.toByteArray().toStdString()
                              : platform::EncodeSystem(item->text());
    }
    // The text is the decoded name for display and the data keeps the exact bytes, so a click or a
    // later FavouriteCaption gets back the name given here without a conversion.
    void SetFavouriteCaption(int k, const std::string& name) override {
        QAction* item = FavouriteItems(form_.Ui())[k];
        item->setText(form_.ModuleNameText(name));
        item->setData(QByteArray::fromStdString(name));
    }
    bool StudyPanesOnLeft() const override {
        return form_.Ui().Splitter1->indexOf(form_.Ui().MainPages) == 0;
    }
    // Sizes and side are read before insertWidget, which moves the panel already in the splitter.
    // Sizes go by position, so a change of side swaps them and each pane keeps its width: {300,
    // 900} with the panel on the left becomes {900, 300} with it on the right. Docking on the side
    // it already has leaves the sizes alone.
    void DockStudyPanes(bool left) override {
        form_.Settings.MainPagesAlign = left ? TAlign::Left : TAlign::Right;
        QSplitter* splitter = form_.Ui().Splitter1;
        const QList<int> sizes = splitter->sizes();
        const bool wasLeft = StudyPanesOnLeft();
        splitter->insertWidget(left ? 0 : 1, form_.Ui().MainPages);
        if (wasLeft != left && sizes.size() == 2)
            splitter->setSizes({sizes[1], sizes[0]});
    }
    int TabCount() const override { return form_.Ui().BibleTabs->count(); }
    std::string TabModuleName(int tab) const override {
        return form_.TabInfos[tab].GetModuleName();
    }
    // ActCloseWindowExecute takes no tab number, so the tab to close is made the current one
    // first.
    void CloseTab(int tab) override {
        form_.Ui().BibleTabs->setCurrentIndex(tab);
        form_.ActCloseWindowExecute();
    }
    void SetModuleChoiceItems(const StringList& items) override {
        form_.Library.BooksCBItems = items;
        QComboBox* box = form_.Ui().BooksCB;
        // Clearing, filling and selecting would each send index changes, as if the user were
        // choosing modules; the signals stay blocked until the box is complete.
        box->blockSignals(true);
        box->clear();
        for (const auto& item : items)
            box->addItem(ModuleText(item), QByteArray::fromStdString(item));
        // With no module open nothing is selected. A module that is not among the new items gives
        // the same result, since findData then returns -1.
        box->setCurrentIndex(
            form_.MainBook.BibleName.empty()
                ? -1
                : box->findData(QByteArray::fromStdString(form_.MainBook.BibleName)));
        box->blockSignals(false);
    }
    bool WriteUserList(const std::string& path, const StringList& lines,
                       std::string& error) override {
        // Any result but Failed counts as success. The error text is set on failure alone and
        // points to the log that SaveUserFile was given.
        if (SaveUserFile(path, lines, &form_.ErrorLog) != TUserFileSave::Failed)
            return true;
        error = "see the error log";
        return false;
    }
    QString ModuleText(const std::string& name) const override {
        // A heading among the choices is no module, so it is decoded with the system code page and
        // not with a module's.
        return IsBooksCBHeading(name) ? platform::DecodeSystem(name) : form_.ModuleNameText(name);
    }

private:
    TMainForm& form_;
};

} // namespace

void TMainForm::CreateConfigForm() {
    configHost_ = std::make_unique<TMainFormConfigHost>(*this);
    ConfigForm = std::make_unique<TConfigForm>(*configHost_, InterfaceLanguage, UserFolder, this);
}

// The module lists of the dialog, once the modules have been found.
void TMainForm::ConfigFormCreate() {
    if (!ConfigForm)
        CreateConfigForm();
    TConfigModules modules;
    modules.BibleNames = Library.BibleNames;
    modules.BookNames = Library.BookNames;
    modules.CommentaryNames = Library.CommentaryNames;
    modules.CommentaryCount = Library.CommentaryCount();
    // The same list that SetModuleChoiceItems replaces, so the dialog starts from what the choice
    // box now offers.
    modules.ActiveNames = Library.BooksCBItems;
    ConfigForm->SetUserFolder(UserFolder);
    ConfigForm->FormCreate(modules);
    ConfigForm->ShowCopyOptions(Settings.Options);
}

void TMainForm::ShowSettingsDialog(int page) {
    if (!ConfigForm)
        ConfigFormCreate();
    // Tray and hot key are asked about at each opening, so the dialog shows their present state
    // and not that of its creation.
    ConfigForm->SetTrayAvailable(TTrayIcon::Available(), TTrayIcon::UnavailableReason());
    ConfigForm->SetHotKeyState(SysHotKey ? SysHotKey->State() : THotKeyState::NoDesktop);
    // The dialog edits the settings themselves; modules of a new second folder
    // are found at the next start.
    if (!ConfigForm->Execute(static_cast<TConfigForm::Page>(page), Settings.Options))
        return;
    // Reached only when the dialog was accepted: the new options are now passed to the parts that
    // have to act on them.
    if (Tray)
        Tray->SetMinimizeToTray(Settings.Options.MinimizeToTray);
    PaneLayout->ApplyTextWidth();
    RebindTabs();
}

void TMainForm::FavoriteItemClick(QAction* item) {
    const QVariant name = item->data();
    GoModuleName(name.isValid() ? name.toByteArray().toStdString()
                                : platform::EncodeSystem(item->text()));
}

bool TMainForm::ProgramInFront() const {
    // The toolkit learns of a focus going elsewhere only after a delay; the
    // window manager knows at once.
    const std::optional<WId> front = TSystemHotKey::FrontWindow();
    // No answer about the front window: the toolkit's own view of the active window has to do.
    if (!front)
        return QApplication::activeWindow() != nullptr;
    // Every top-level window counts, dialogs too. internalWinId is 0 for a widget that has no
    // native window yet and, unlike winId, does not create one; the first test keeps such a 0 from
    // matching.
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->internalWinId() && window->internalWinId() == *front)
            return true;
    return false;
}

// The number is the one given to Register: 0 for Super+B, 1 for Ctrl+Alt+B. DecideHotKey weighs it
// against the chosen hot key and the window's state, and the switch carries out its answer.
void TMainForm::SysHotKeyHotKey(int number) {
    const bool inTray = Tray && Tray->HiddenInTray();
    // A minimised window is not in front, whatever the focus says (the
    // window manager may leave it there).
    const bool active = ProgramInFront() && !isMinimized();
    switch (DecideHotKey(number, Settings.Options.HotKeyChoice, Tray && Tray->MinimizeToTray(),
                         inTray, active)) {
    case THotKeyAction::None:
        break;
    case THotKeyAction::Show:
        if (Tray)
            Tray->ShowWindow();
        break;
    case THotKeyAction::Minimise:
        if (Tray)
            Tray->Minimise();
        break;
    }
}

void TMainForm::ExplainMinimising() {
    // Only the states Unavailable and Held lead to the message. A missing SysHotKey counts as
    // NoDesktop and so ends here.
    const THotKeyState hotKey = SysHotKey ? SysHotKey->State() : THotKeyState::NoDesktop;
    if (Settings.MinimiseExplained ||
        (hotKey != THotKeyState::Unavailable && hotKey != THotKeyState::Held))
        return;
    // The tray will hold the window, so nothing is explained. The flag stays unset, and the
    // message can still come after the tray option is turned off.
    if (Tray && Tray->MinimizeToTray() && TTrayIcon::Available())
        return;
    // Set before the message appears, so another minimising while it is open finds the flag and
    // does not repeat it.
    Settings.MinimiseExplained = true;
    ScheduleSave();
    platform::ShowMessage(this, windowTitle(),
                          LanguageText(InterfaceLanguage.Translate("MinimisedWithoutHotKey")));
}

void TMainForm::TrayIconClick() {
    if (!Tray)
        return;
    // A minimised window still counts as visible in Qt, so a click on the icon then hides it and
    // does not restore it.
    if (isVisible()) {
        Tray->HideWindow();
    } else {
        Tray->ShowWindow();
        Tray->SetIconVisible(false);
    }
}

void TMainForm::ShowForAnotherStart(const QStringList&) {
    // During the start-up the window is about to be shown anyway.
    if (!formShowDone_ || formCloseDone_)
        return;
    // Read before ShowWindow, which brings the window out of the tray and so changes the answer.
    const bool inTray = Tray && Tray->HiddenInTray();
    if (Tray)
        Tray->ShowWindow();
    if (inTray)
        Tray->SetIconVisible(false);
}

void TMainForm::WarnOfAnotherRun() {
    const std::string text = InterfaceLanguage.ReadValue(
        "AnotherRunNotAnswering",
        "Lectorix is already running on this user folder but does not answer. The changes of "
        "this run and of the other may overwrite each other.");
    std::fprintf(stderr, "lectorix: %s (%s)\n", LanguageTextToUtf8(text).c_str(),
                 UserFolder.c_str());
    platform::ShowMessage(this, windowTitle(), LanguageText(text));
}

void TMainForm::TranslateConfigForm() {
    if (!ConfigForm)
        return;
    TConfigFormUi& dialog = ConfigForm->Ui();
    TranslateForm(InterfaceLanguage, ConfigForm.get());
    ConfigForm->ShowCopyOptions(Settings.Options);
    // These captions have keys under CopyOptions, a name of their own in the language file, and
    // are therefore set one by one.
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {dialog.CopyVerseNumbers, "CopyOptions.CopyVerseNumbers.Caption"},
        {dialog.CopyFontParams, "CopyOptions.CopyFontParams.Caption"},
        {dialog.AddReference, "CopyOptions.AddReference.Caption"},
        {dialog.AddLineBreaks, "CopyOptions.AddLineBreaks.Caption"},
        {dialog.AddModuleName, "CopyOptions.AddModuleName.Caption"},
        {dialog.OKButton, "CopyOptions.OKButton.Caption"},
        {dialog.CancelButton, "CopyOptions.CancelButton.Caption"},
    };
    for (const auto& [button, key] : captions)
        button->setText(LanguageText(InterfaceLanguage.Translate(key)));
    // The order is that of the radio items, 0 to 2; the loop below counts on exactly three keys.
    const char* items[] = {"CopyOptionsAddReference_ShortAtBeginning",
                           "CopyOptionsAddReference_ShortAtEnd",
                           "CopyOptionsAddReference_FullAtEnd"};
    for (int i = 0; i < 3; ++i)
        dialog.AddReferenceRadio->setItem(i, LanguageText(InterfaceLanguage.Translate(items[i])));
    // The "Choice" entry of the favourite boxes follows the language too.
    ConfigForm->UpdateLIST();
    // Comes after UpdateLIST, so the favourites are selected among the entries as just updated.
    ConfigForm->SelectFavourites();
}

void TMainForm::ConnectConfigHandlers() {
    TMainFormUi& ui = *ui_;
    connect(ui.miCopyOptions, &QAction::triggered, this,
            [this] { ShowSettingsDialog(TConfigForm::CopyOptionsPage); });
    connect(ui.miHotKey, &QAction::triggered, this,
            [this] { ShowSettingsDialog(TConfigForm::FavoritesPage); });
    connect(ui.miOptions, &QAction::triggered, this,
            [this] { ShowSettingsDialog(TConfigForm::OtherOptionsPage); });
    // The signal does not say which item sent it, so each connection captures its own.
    for (QAction* item : FavouriteItems(ui))
        connect(item, &QAction::triggered, this, [this, item] { FavoriteItemClick(item); });
    connect(ui.miFavorites, &QMenu::aboutToShow, this, &TMainForm::LoadFavourites);

    SysHotKey = std::make_unique<TSystemHotKey>();
    // The first argument comes back as the number in SysHotKeyHotKey, so it must agree with what
    // DecideHotKey expects.
    SysHotKey->Register(0, TSystemHotKey::Super, kKeysymB);
    SysHotKey->Register(1, TSystemHotKey::Control | TSystemHotKey::Alt, kKeysymB);
    if (DesktopGrabsNoKeys())
        SysHotKey->AskDesktop(QDBusConnection::sessionBus());
    connect(SysHotKey.get(), &TSystemHotKey::HotKey, this, &TMainForm::SysHotKeyHotKey);

    // Tray is null until here, which is why the methods above test it before use.
    Tray = new TTrayIcon(ui.TrayIcon, this);
    connect(Tray, &TTrayIcon::Clicked, this, &TMainForm::TrayIconClick);
}
