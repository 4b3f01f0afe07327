/*
 * Drives the settings dialog over the widgets that setupUi has built. FormCreate fills the module
 * lists first; each Execute then loads what is in force into the widgets, runs the modal loop and
 * copies the widgets back into the options only after acceptance. OK goes through Accept, which
 * checks the open tabs, writes the list files and updates the main window through the host before
 * the dialog closes. Rows carry no module name: row r of a list stands for entry r of the matching
 * name list, so rows and names must be filled together and in the same order. Module names travel
 * as byte strings, and QString serves for display.
 */
#include "dialogs/config_form.h"

#include "i18n/multi_language.h"
#include "i18n/translate_form_qt.h"
#include "module/module_lists.h"
#include "platform/services.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "ui/screen_fit.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace {

// Used where an entry has no stored bytes; the text passes through UTF-8 because that is what the
// conversion takes.
std::string SystemBytes(const QString& text) {
    return FromUtf8(text.toStdString(), SystemCodePage());
}

// The module name an entry of a favourite box stands for.
std::string EntryBytes(const QComboBox* box, int index) {
    // The stored bytes come first because the displayed text was decoded for its module, and
    // encoding it again in the system code page need not give the same bytes.
    const QVariant data = box->itemData(index);
    return data.isValid() ? data.toByteArray().toStdString() : SystemBytes(box->itemText(index));
}

bool Contains(const StringList& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

TConfigForm::TConfigForm(TConfigHost& host, TMultiLanguage& language, std::string userFolder,
                         QWidget* parent)
    : QDialog(parent), host_(host), language_(language), userFolder_(std::move(userFolder)) {
    // The widget pointers are null until this has run, so it precedes every connect below.
    ui_.setupUi(this);
    setModal(true);
    // Accept does the work and may say no; only its true lets QDialog::accept end the modal loop
    // that Execute waits in.
    connect(ui_.OKButton, &QPushButton::clicked, this, [this] {
        if (Accept())
            accept();
    });
    connect(ui_.CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_.PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(ui_.List, &TCheckListBox::checkChanged, this, &TConfigForm::ListClickCheck);
    connect(ui_.SelectPathButton, &QPushButton::clicked, this, &TConfigForm::SelectPathButtonClick);
    connect(ui_.DeleteButton, &QPushButton::clicked, this, &TConfigForm::DeleteButtonClick);
    // Moves the panes at once, while the dialog is still open, so that the user sees the effect;
    // Execute moves them back after a cancel. Item 0 is left, item 1 right, and -1 (nothing
    // selected) is ignored.
    connect(ui_.MainPanelPosRG, &TRadioGroup::itemIndexChanged, this, [this](int index) {
        if (index >= 0)
            host_.DockStudyPanes(index == 0);
    });
    // What the user picks in a favourite box; a rebuild of the boxes (signals
    // blocked) leaves it, so that a module switched off and on again comes back.
    const QList<QComboBox*> boxes = ui_.HotBoxes();
    // k is the box's place in HotBoxes(), which is also its slot in wantedFavourites_; both have
    // ten. An index of -1, an empty box, leaves the last wish standing.
    for (int k = 0; k < boxes.size(); ++k)
        connect(boxes[k], &QComboBox::currentIndexChanged, this, [this, k, box = boxes[k]](int i) {
            if (i >= 0)
                wantedFavourites_[static_cast<size_t>(k)] = EntryBytes(box, i);
        });
}

TConfigForm::~TConfigForm() = default;

QString TConfigForm::Lang(const std::string& key) const {
    return LanguageText(language_.Translate(key));
}

// Works in bytes, as the result goes into the same list as the module names.
std::string TConfigForm::Heading(const std::string& key) const {
    // The headings are those module discovery puts in the module choice box.
    return std::string(3, '\x97') + " " + language_.Translate(key) + " " + std::string(3, '\x97');
}

// Keeps its own copy of the lists, since ModuleOfRow, Accept and Execute look names up in it long
// after this call.
void TConfigForm::FormCreate(const TConfigModules& modules) {
    modules_ = modules;
    auto fill = [this](TCheckListBox* list, const StringList& names) {
        // Blocked so that filling the rows cannot reach ListClickCheck, which is meant for the
        // user's clicks.
        list->blockSignals(true);
        list->clear();
        for (const auto& name : names)
            list->addItem(host_.ModuleText(name), Contains(modules_.ActiveNames, name));
        list->blockSignals(false);
    };
    fill(ui_.List, modules_.BibleNames);
    fill(ui_.List2, modules_.BookNames);
    // Comes after both fills: the comparison list takes its rows from what is ticked in the Bible
    // list.
    PageControl1Change();
}

// A list that is neither of the two activation lists is taken to be the comparison list. A row
// outside the names gives an empty string: with three names, rows 0 to 2 answer, -1 and 3 do not.
std::string TConfigForm::ModuleOfRow(const TCheckListBox* list, int row) const {
    const StringList& names = list == ui_.List    ? modules_.BibleNames
                              : list == ui_.List2 ? modules_.BookNames
                                                  : comparisonNames_;
    return row >= 0 && static_cast<size_t>(row) < names.size() ? names[static_cast<size_t>(row)]
                                                               : std::string();
}

StringList TConfigForm::Ticked(const TCheckListBox* list) const {
    StringList names;
    for (int row = 0; row < list->count(); ++row)
        if (list->checked(row))
            names.push_back(ModuleOfRow(list, row));
    return names;
}

void TConfigForm::ShowCopyOptions(const TConfigOptions& options) {
    ui_.CopyVerseNumbers->setChecked(options.CopyVerseNumbers);
    ui_.CopyFontParams->setChecked(options.CopyFontParams);
    ui_.AddReference->setChecked(options.AddReference);
    ui_.AddLineBreaks->setChecked(options.AddLineBreaks);
    ui_.AddModuleName->setChecked(options.AddModuleName);
    ui_.AddReferenceRadio->setItemIndex(options.AddReferenceRadio);
}

// Takes the main window's captions as the new wishes, which drops whatever a cancelled showing had
// left in wantedFavourites_.
void TConfigForm::SelectFavourites() {
    const QList<QComboBox*> boxes = ui_.HotBoxes();
    for (int k = 0; k < boxes.size(); ++k) {
        const std::string caption = host_.FavouriteCaption(k);
        // Stored even when no entry matches, so that UpdateLIST can select the module once it is
        // switched on.
        wantedFavourites_[static_cast<size_t>(k)] = caption;
        // One search in the first box serves for all ten, because UpdateLIST gives every box the
        // same entries in the same order.
        const int index = ui_.HotCB1->findData(QByteArray::fromStdString(caption));
        // Unblocked, falling back to entry 0 would run the constructor's handler and overwrite the
        // wish just stored. An empty box gets -1, as before the first UpdateLIST.
        boxes[k]->blockSignals(true);
        boxes[k]->setCurrentIndex(index >= 0 ? index : (boxes[k]->count() > 0 ? 0 : -1));
        boxes[k]->blockSignals(false);
    }
}

// Works from the ticks now on screen, not from modules_.ActiveNames, so a module just ticked can
// be picked before the dialog is accepted.
void TConfigForm::UpdateLIST() {
    const QList<QComboBox*> boxes = ui_.HotBoxes();
    const std::string choice = language_.Translate("Choice");
    StringList entries{choice};
    for (const auto& name : Ticked(ui_.List))
        entries.push_back(name);
    for (const auto& name : Ticked(ui_.List2))
        entries.push_back(name);
    for (int k = 0; k < boxes.size(); ++k) {
        QComboBox* box = boxes[k];
        // The first entry added to an empty combo box becomes current by itself; with signals on,
        // that would record "Choice" as the user's wish.
        box->blockSignals(true);
        box->clear();
        box->addItem(LanguageText(choice), QByteArray::fromStdString(choice));
        // Starts at 1 because entry 0, the "Choice" text, was added above with the decoding of
        // interface texts instead of that of module names.
        for (size_t i = 1; i < entries.size(); ++i)
            box->addItem(host_.ModuleText(entries[i]), QByteArray::fromStdString(entries[i]));
        // A favourite whose module is switched off shows "Choice"; the menu
        // takes it only when the dialog is accepted.
        const int again =
            box->findData(QByteArray::fromStdString(wantedFavourites_[static_cast<size_t>(k)]));
        // With entries Choice, A, B and a wish for B this selects 2. Once B is unticked the search
        // gives -1 and the box shows entry 0, while the wish stays B for the next rebuild.
        box->setCurrentIndex(again >= 0 ? again : 0);
        box->blockSignals(false);
    }
}

// Runs on each change of page, and is called directly by FormCreate and by Execute when the page
// does not change.
void TConfigForm::PageControl1Change() {
    // The ticks may have changed on the modules page since the boxes were last filled.
    if (ui_.PageControl1->currentWidget() == ui_.FavoritesTabSheet)
        UpdateLIST();
    const std::string file = userFolder_ + "bibles_paral_view.ini";
    StringList chosen;
    TCheckListBox* list = ui_.List_;
    list->blockSignals(true);
    list->clear();
    // With no readable file every Bible is listed and ticked, switched on or not, and the file is
    // created with that content. A failed write only goes to the log; the list is filled all the
    // same.
    if (!ReadLines(file, chosen)) {
        std::string error;
        if (!host_.WriteUserList(file, modules_.BibleNames, error))
            qWarning("Cannot write %s: %s", file.c_str(), error.c_str());
        comparisonNames_ = modules_.BibleNames;
        for (const auto& name : comparisonNames_)
            list->addItem(host_.ModuleText(name), true);
    } else {
        // Only Bibles ticked on the modules page get a row. With A and C ticked there and a file
        // naming B and C, the rows are A unticked and C ticked; B is passed over.
        comparisonNames_ = Ticked(ui_.List);
        for (const auto& name : comparisonNames_)
            list->addItem(host_.ModuleText(name), Contains(chosen, name));
    }
    list->blockSignals(false);
}

// Carries a switching off over to the comparison list at once. Switching on needs nothing here, as
// PageControl1Change adds the row when it rebuilds the list.
void TConfigForm::ListClickCheck(int row) {
    if (ui_.List->checked(row))
        return;
    const std::string name = ModuleOfRow(ui_.List, row);
    // Matched by name, since the comparison list may hold fewer rows and the same module then sits
    // at another row number.
    for (int i = 0; i < ui_.List_->count(); ++i)
        if (ModuleOfRow(ui_.List_, i) == name)
            ui_.List_->setChecked(i, false);
}

void TConfigForm::SelectPathButtonClick() {
    const QString previous = ui_.SelectPathEdit->text();
    QString folder = platform::PickFolder(this, QApplication::applicationDisplayName(),
                                          ui_.SelectSecondPathLabel->text(), previous);
    if (folder.isEmpty())
        return;
    // Done before the comparison with the previous path, so that picking the same folder again,
    // "/books" against a stored "/books/", does not count as a change.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    ui_.SelectPathEdit->setText(folder);
    if (folder != previous)
        platform::ShowMessage(this, windowTitle(), Lang("Restart"));
}

// The message depends on the old text, so the edit is cleared last; with no folder set the button
// stays silent.
void TConfigForm::DeleteButtonClick() {
    if (!ui_.SelectPathEdit->text().isEmpty())
        platform::ShowMessage(this, windowTitle(), Lang("Restart"));
    ui_.SelectPathEdit->clear();
}

// Joins folder and name without a separator, so userFolder_ must end in a slash. A failure is
// shown to the user here; callers only have to stop.
bool TConfigForm::WriteList(const std::string& name, const StringList& lines) {
    std::string error;
    if (host_.WriteUserList(userFolder_ + name, lines, error))
        return true;
    platform::ShowMessage(
        this, windowTitle(),
        LanguageText(FormatText(language_.Translate("CannotWriteFile"), userFolder_ + name)) +
            QStringLiteral("\n") + QString::fromStdString(error));
    return false;
}

// The message is split around the place of the name because the two parts are decoded differently:
// interface text by LanguageText, the name by the host for its module.
QString TConfigForm::KeptOnMessage(const std::string& module) const {
    const TMessageFormat format = SplitMessageFormat(language_.Translate("Message_"));
    return LanguageText(format.Before) + host_.ModuleText(module) + LanguageText(format.After);
}

bool TConfigForm::RefuseSwitchingOffEveryTab() {
    if (host_.TabCount() == 0)
        return false;
    // Collects what would be on after accepting, from the ticks on screen; modules_.ActiveNames
    // still holds the state before.
    StringList active = Ticked(ui_.List);
    for (const auto& name : Ticked(ui_.List2))
        active.push_back(name);
    // The count is cut to the length of the list, and the max below lifts a negative count to 0,
    // so the range stays inside the vector: 5 with three names gives 3, -1 gives 0.
    const int commentaries =
        std::min<int>(modules_.CommentaryCount, static_cast<int>(modules_.CommentaryNames.size()));
    active.insert(active.end(), modules_.CommentaryNames.begin(),
                  modules_.CommentaryNames.begin() + std::max(commentaries, 0));
    // One tab that keeps its module is enough to let the dialog go on.
    for (int tab = 0; tab < host_.TabCount(); ++tab)
        if (Contains(active, host_.TabModuleName(tab)))
            return false;
    // Every tab would close: the one left, the first, keeps its module on.
    const std::string name = host_.TabModuleName(0);
    // The second value is the list's page inside ActivateModules2, in the order BuildModulesPage
    // adds them.
    const std::pair<TCheckListBox*, int> lists[] = {{ui_.List, 0}, {ui_.List2, 1}};
    for (const auto& [list, innerPage] : lists)
        for (int row = 0; row < list->count(); ++row)
            if (ModuleOfRow(list, row) == name) {
                // Both tab widgets are turned to the row first, so that the user sees the tick
                // come back behind the message.
                ui_.PageControl1->setCurrentWidget(ui_.ActivateModules);
                ui_.ActivateModules2->setCurrentIndex(innerPage);
                list->setChecked(row, true);
                platform::ShowMessage(this, windowTitle(), KeptOnMessage(name));
                return true;
            }
    // The first tab's module is in neither list, so there is no row to tick. Accept goes on, and
    // its tab loop keeps that last tab open.
    return false;
}

bool TConfigForm::Accept() {
    // A refusal changes nothing but the tick it puts back: no file, no menu,
    // no tab; the dialog stays open for another try.
    if (RefuseSwitchingOffEveryTab())
        return false;
    // Brings the boxes in line with the final ticks, so that a favourite whose module was just
    // switched off is saved as "Choice".
    UpdateLIST();
    StringList items;
    // Does two jobs in one pass over the rows: the heading and the ticked names go to items for
    // the module choice box, and one flag per row, ticked or not, goes to active for the file.
    // Names and flags must stay parallel.
    auto activation = [&](TCheckListBox* list, const StringList& names, const char* heading,
                          const char* file) {
        items.push_back(Heading(heading));
        std::vector<bool> active;
        for (int row = 0; row < list->count(); ++row) {
            const std::string& name = names[static_cast<size_t>(row)];
            active.push_back(list->checked(row));
            if (list->checked(row))
                items.push_back(name);
        }
        return WriteList(file, ActivationLines(names, active));
    };
    // The || stops at the first failure. The choice box and the tabs are touched only after both
    // files are written.
    if (!activation(ui_.List, modules_.BibleNames, "StrBibleTranslations", "bibles_checked.ini") ||
        !activation(ui_.List2, modules_.BookNames, "StrBooks", "books_checked.ini"))
        return false;

    // Commentaries cannot be switched off, so the tabs that show one stay.
    items.push_back(Heading("StrCommentaries"));
    const int commentaries =
        std::min<int>(modules_.CommentaryCount, static_cast<int>(modules_.CommentaryNames.size()));
    for (int i = 0; i < commentaries; ++i)
        items.push_back(modules_.CommentaryNames[static_cast<size_t>(i)]);
    // Becomes the state in force: the next Execute sets its ticks from this list. The headings in
    // it do no harm to lookups by module name.
    modules_.ActiveNames = items;
    host_.SetModuleChoiceItems(items);

    // Runs from the last tab down, so closing one leaves the numbers of those still to be checked
    // unchanged: after closing 2, tabs 1 and 0 are where they were.
    for (int tab = host_.TabCount() - 1; tab >= 0; --tab) {
        const std::string name = host_.TabModuleName(tab);
        if (Contains(items, name))
            continue;
        // Asked anew each time, because every CloseTab lowers the count; the last tab is never
        // closed.
        if (host_.TabCount() > 1) {
            host_.CloseTab(tab);
            continue;
        }
        // The only tab left shows a module of no list (refused above otherwise):
        // it stays open.
        platform::ShowMessage(this, windowTitle(), KeptOnMessage(name));
    }

    // One line per box in HotBoxes() order, "Choice" included, so a line's position tells which
    // key it belongs to.
    StringList favourites;
    for (QComboBox* box : ui_.HotBoxes())
        favourites.push_back(box->currentIndex() >= 0 ? EntryBytes(box, box->currentIndex())
                                                      : SystemBytes(box->currentText()));
    return WriteList("bibles_favorites.ini", favourites) &&
           WriteList("bibles_paral_view.ini", Ticked(ui_.List_));
}

namespace {

// A note under an option, hidden when there is nothing to say.
void ShowNote(QLabel* note, const QString& text) {
    note->setText(text);
    note->setAccessibleName(text);
    // A hidden label takes no room in its layout, so an option without a note leaves no gap.
    note->setVisible(!text.isEmpty());
}

} // namespace

// Only stores the values; the widgets follow at the next Execute.
void TConfigForm::SetTrayAvailable(bool available, std::string reasonKey) {
    trayAvailable_ = available;
    trayReason_ = std::move(reasonKey);
}

// Loads in a set order: wishes for the favourites, then ticks, then the boxes that depend on both.
bool TConfigForm::Execute(Page page, TConfigOptions& options) {
    SelectFavourites();
    // What a cancelled showing changed is not shown again: the ticks and copy
    // options start from what is in force.
    ShowCopyOptions(options);
    // Pairs each list with the names its rows were filled from, so row numbers can index them
    // directly.
    for (const auto& [list, names] :
         {std::pair{ui_.List, &modules_.BibleNames}, std::pair{ui_.List2, &modules_.BookNames}})
        for (int row = 0; row < list->count(); ++row)
            list->setChecked(row,
                             Contains(modules_.ActiveNames, (*names)[static_cast<size_t>(row)]));
    // The path is kept as file system bytes; encodeName at the end is the reverse of this step.
    ui_.SelectPathEdit->setText(QFile::decodeName(QByteArray::fromStdString(options.SecondPath)));
    ui_.MinimizeToTray->setChecked(options.MinimizeToTray);
    ui_.MinimizeToTray->setEnabled(trayAvailable_);
    ui_.MinimizeToTray->setToolTip(trayAvailable_ ? QString() : Lang(trayReason_));
    ShowNote(ui_.TrayNote, trayAvailable_ ? QString() : Lang(trayReason_));
    ui_.HotKeyChoice->setItemIndex(options.HotKeyChoice);
    // Unavailable hides the choice, Asking shows it greyed out, and any other state leaves it
    // usable without a note.
    ui_.HotKeyChoice->setVisible(hotKeyState_ != THotKeyState::Unavailable);
    ui_.HotKeyChoice->setEnabled(hotKeyState_ != THotKeyState::Asking);
    ShowNote(ui_.HotKeyNote, hotKeyState_ == THotKeyState::Unavailable ? Lang("NoHotKeyHint")
                             : hotKeyState_ == THotKeyState::Asking    ? Lang("HotKeyAsking")
                                                                       : QString());
    // Sized once the notes are in.
    adjustSize();
    FitToScreen(this, true);
    ui_.LimitTextWidth->setChecked(options.LimitTextWidth);
    ui_.Maskedit1->setText(QString::fromStdString(options.VersesPerPage));

    // FormShow.
    ui_.MainPanelPosRG->blockSignals(true);
    ui_.MainPanelPosRG->setItemIndex(host_.StudyPanesOnLeft() ? 0 : 1);
    ui_.MainPanelPosRG->blockSignals(false);
    // QTabWidget signals only a real change of index, so when the dialog opens on the page it was
    // left on, the handler has to be called by hand.
    if (ui_.PageControl1->currentIndex() == page)
        PageControl1Change();
    else
        ui_.PageControl1->setCurrentIndex(page); // runs PageControl1Change
    // Needed on the other pages too, as PageControl1Change fills the boxes only when the
    // favourites page is showing.
    UpdateLIST();

    // Remembered before the modal loop, since the radio group moves the panes while the dialog is
    // open.
    const bool panesOnLeft = host_.StudyPanesOnLeft();
    if (exec() != QDialog::Accepted) {
        if (host_.StudyPanesOnLeft() != panesOnLeft)
            host_.DockStudyPanes(panesOnLeft);
        return false;
    }
    options.CopyVerseNumbers = ui_.CopyVerseNumbers->isChecked();
    options.CopyFontParams = ui_.CopyFontParams->isChecked();
    options.AddReference = ui_.AddReference->isChecked();
    options.AddLineBreaks = ui_.AddLineBreaks->isChecked();
    options.AddModuleName = ui_.AddModuleName->isChecked();
    options.AddReferenceRadio = ui_.AddReferenceRadio->itemIndex();
    options.HotKeyChoice = ui_.HotKeyChoice->itemIndex();
    options.MinimizeToTray = ui_.MinimizeToTray->isChecked();
    options.LimitTextWidth = ui_.LimitTextWidth->isChecked();
    options.VersesPerPage = ui_.Maskedit1->text().toStdString();
    // Accept has just rebuilt the boxes, so a favourite whose module is off hands "Choice" to the
    // menu.
    const QList<QComboBox*> boxes = ui_.HotBoxes();
    for (int k = 0; k < boxes.size(); ++k)
        if (boxes[k]->currentIndex() >= 0)
            host_.SetFavouriteCaption(k, EntryBytes(boxes[k], boxes[k]->currentIndex()));
    options.SecondPath = QFile::encodeName(ui_.SelectPathEdit->text()).toStdString();
    return true;
}

// Escape takes the same way out as Cancel, so Execute puts the panes back; other keys keep
// QDialog's handling, such as Enter for the default button.
void TConfigForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
