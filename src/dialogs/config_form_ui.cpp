/*
 * Creates the settings dialog's controls in code and lays them out on five tab pages with a row of
 * buttons below. setupUi runs the page builders in turn; each makes its page, fills a layout and
 * hands the page to PageControl1, which becomes its parent. The order of those addTab calls is the
 * page number that TConfigForm::Execute selects by, so it must agree with the Page enum. The
 * values set here are starting values: the module lists and favourite boxes stay empty until
 * TConfigForm fills them, and Execute sets the options at each showing.
 */
#include "dialogs/config_form_ui.h"

#include "i18n/translate_form_qt.h"
#include "ui/form_building.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives the pages that use it the same two layout numbers; the leading :: names the global
// function, which takes them as arguments. The favourites page sets up a grid of its own instead.
QVBoxLayout* PageLayout(QWidget* page) {
    return ::PageLayout(page, 8, 6);
}

} // namespace

void TConfigFormUi::setupUi(QDialog* form) {
    // Kept for Components(), which walks the object tree from here.
    Form = form;
    form->setObjectName(QStringLiteral("ConfigForm"));
    form->setWindowTitle(QStringLiteral("Настройки"));
    auto* formLayout = new QVBoxLayout(form);
    // The window keeps to the size its layout asks for, so the user cannot resize it, and it
    // changes when a note on the options page appears or goes.
    formLayout->setSizeConstraint(QLayout::SetFixedSize);

    MAKE(PageControl1, new QTabWidget(form));
    PageControl1->setMinimumSize(600, 400);
    formLayout->addWidget(PageControl1);

    // PageControl1 must exist by now, as each builder ends by adding its page to it. The sequence
    // gives the page numbers 0 to 4.
    BuildCopyPage();
    BuildFavoritesPage();
    BuildOtherPage();
    BuildModulesPage();
    BuildComparisonPage();
    formLayout->addLayout(BuildButtons(form));
    // Last of the building steps, because it copies the widget pointers, which are null until
    // their builders have run.
    NameForScreenReaders();

    PageControl1->setCurrentIndex(0);
}

void TConfigFormUi::BuildCopyPage() {
    MAKE(CopyOptionsTabSheet, new QWidget);
    auto* copyLayout = PageLayout(CopyOptionsTabSheet);
    MAKE(CopyVerseNumbers,
         new QCheckBox(QStringLiteral("Копировать номера стихов"), CopyOptionsTabSheet));
    MAKE(CopyFontParams,
         new QCheckBox(QStringLiteral("Копировать вместе со шрифтом"), CopyOptionsTabSheet));
    MAKE(AddReference,
         new QCheckBox(QStringLiteral("Добавлять ссылку на отрывок"), CopyOptionsTabSheet));
    MAKE(AddModuleName,
         new QCheckBox(QStringLiteral("Добавлять название модуля"), CopyOptionsTabSheet));
    MAKE(AddLineBreaks,
         new QCheckBox(QStringLiteral("Каждый стих с новой строки"), CopyOptionsTabSheet));
    MAKE(AddReferenceRadio, new TRadioGroup(QStringLiteral("Вид ссылки"), CopyOptionsTabSheet));
    // The item's index is what goes into TConfigOptions::AddReferenceRadio, so moving an item
    // changes the meaning of values already held.
    AddReferenceRadio->setItems({QStringLiteral("Краткая ссылка в начале каждого стиха"),
                                 QStringLiteral("Краткая ссылка в конце отрывка"),
                                 QStringLiteral("Полная ссылка в конце отрывка")});
    AddReferenceRadio->setItemIndex(1);
    // The casts give the braced list one element type, without which the loop would not compile.
    // The order here is the order on the page.
    for (QWidget* widget :
         {static_cast<QWidget*>(CopyVerseNumbers), static_cast<QWidget*>(CopyFontParams),
          static_cast<QWidget*>(AddReference), static_cast<QWidget*>(AddModuleName),
          static_cast<QWidget*>(AddLineBreaks), static_cast<QWidget*>(AddReferenceRadio)})
        copyLayout->addWidget(widget);
    // Takes the spare height, so that the controls stay together at the top.
    copyLayout->addStretch(1);
    PageControl1->addTab(CopyOptionsTabSheet, QStringLiteral("Копирование"));
}

void TConfigFormUi::BuildFavoritesPage() {
    MAKE(FavoritesTabSheet, new QWidget);
    auto* favoritesLayout = new QGridLayout(FavoritesTabSheet);
    favoritesLayout->setContentsMargins(8, 8, 8, 8);
    favoritesLayout->setVerticalSpacing(4);
    // Addresses of the members, so that the loop can assign them. The sequence must match
    // HotBoxes(), whose positions number the favourites.
    QComboBox** boxes[] = {&HotCB1, &HotCB2, &HotCB3, &HotCB4, &HotCB5,
                           &HotCB6, &HotCB7, &HotCB8, &HotCB9, &HotCB0};
    for (int i = 0; i < 10; ++i) {
        // Rows 0 to 8 give the digits 1 to 9, and row 9 gives (9 + 1) % 10 = 0, as the keys lie on
        // a keyboard.
        const int digit = (i + 1) % 10;
        auto* box = new QComboBox(FavoritesTabSheet);
        // Named by hand, since the member is reached through a pointer here; the result must equal
        // the member's name, by which language files find the box.
        box->setObjectName(QStringLiteral("HotCB%1").arg(digit));
        // The width is taken from 24 characters instead of the longest entry, so a long module
        // name cannot stretch the fixed-size dialog.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(24);
        *boxes[i] = box;
        auto* label = new QLabel(QStringLiteral("Ctrl+%1").arg(digit), FavoritesTabSheet);
        // Ties each box to its key label; the boxes have no entry in NameForScreenReaders.
        label->setBuddy(box);
        favoritesLayout->addWidget(label, i, 0);
        favoritesLayout->addWidget(box, i, 1);
    }
    favoritesLayout->setColumnStretch(1, 1);
    // Row 10 is the empty one below the ten boxes, rows 0 to 9; it takes up the spare height.
    favoritesLayout->setRowStretch(10, 1);
    PageControl1->addTab(FavoritesTabSheet, QStringLiteral("Любимые модули"));
}

void TConfigFormUi::BuildOtherPage() {
    MAKE(OtherOptionsTabSheet, new QWidget);
    auto* otherLayout = PageLayout(OtherOptionsTabSheet);
    MAKE(SelectSecondPathLabel,
         new QLabel(QStringLiteral("Дополнительная папка с модулями:"), OtherOptionsTabSheet));
    otherLayout->addWidget(SelectSecondPathLabel);
    otherLayout->addLayout(BuildSecondPathRow());
    MAKE(MinimizeToTray,
         new QCheckBox(QStringLiteral("Сворачивать в область уведомлений"), OtherOptionsTabSheet));
    otherLayout->addWidget(MinimizeToTray);
    MAKE(TrayNote, new QLabel(OtherOptionsTabSheet));
    MAKE(HotKeyNote, new QLabel(OtherOptionsTabSheet));
    // Both start hidden and empty; Execute shows one only when it has a reason to give. Wrapping
    // lets a long reason grow downwards instead of widening the dialog.
    for (QLabel* note : {TrayNote, HotKeyNote}) {
        note->setWordWrap(true);
        note->hide();
    }
    otherLayout->addWidget(TrayNote);
    MAKE(LimitTextWidth, new QCheckBox(QStringLiteral("Строки текста удобной для чтения длины"),
                                       OtherOptionsTabSheet));
    otherLayout->addWidget(LimitTextWidth);
    auto* choiceLayout = new QHBoxLayout;
    MAKE(HotKeyChoice,
         new TRadioGroup(QStringLiteral("Клавиша вызова программы"), OtherOptionsTabSheet));
    // The index is stored in TConfigOptions::HotKeyChoice, 0 for the first key and 1 for the
    // second, so the order must stay.
    HotKeyChoice->setItems({QStringLiteral("Win + B"), QStringLiteral("Ctrl + Alt + B")});
    HotKeyChoice->setItemIndex(0);
    MAKE(MainPanelPosRG, new TRadioGroup(QStringLiteral("Главная панель"), OtherOptionsTabSheet));
    // Left has to be item 0: the dialog's handler docks the panes on the left for index 0 and on
    // the right for index 1.
    MainPanelPosRG->setItems({QStringLiteral("слева"), QStringLiteral("справа")});
    MainPanelPosRG->setItemIndex(1);
    choiceLayout->addWidget(HotKeyChoice, 1);
    choiceLayout->addWidget(MainPanelPosRG, 1);
    otherLayout->addLayout(choiceLayout);
    // Placed under the row with the key choice, though it was made earlier together with the tray
    // note.
    otherLayout->addWidget(HotKeyNote);
    otherLayout->addStretch(1);
    PageControl1->addTab(OtherOptionsTabSheet, QStringLiteral("Прочее"));
}

// The layout comes back without a parent; the caller's addLayout takes it over. The widgets
// already belong to the page, which must exist before this call.
QLayout* TConfigFormUi::BuildSecondPathRow() {
    auto* pathLayout = new QHBoxLayout;
    pathLayout->setSpacing(2);
    MAKE(SelectPathEdit, new QLineEdit(OtherOptionsTabSheet));
    // Typing is shut off, so the user can change the path only with the two buttons, whose
    // handlers add the closing slash and give the restart message.
    SelectPathEdit->setReadOnly(true);
    MAKE(SelectPathButton, new QPushButton(QStringLiteral("..."), OtherOptionsTabSheet));
    SelectPathButton->setToolTip(QStringLiteral("Выбрать папку"));
    MAKE(DeleteButton, new QPushButton(QStringLiteral("x"), OtherOptionsTabSheet));
    DeleteButton->setToolTip(QStringLiteral("Не использовать дополнительную папку"));
    // Measured in the button's own font, so the narrow buttons grow with larger text instead of
    // cutting it off.
    for (QPushButton* button : {SelectPathButton, DeleteButton})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("MMM")));
    pathLayout->addWidget(SelectPathEdit, 1);
    pathLayout->addWidget(SelectPathButton);
    pathLayout->addWidget(DeleteButton);
    return pathLayout;
}

// Nests a second tab widget in the page, one inner page for each list.
void TConfigFormUi::BuildModulesPage() {
    MAKE(ActivateModules, new QWidget);
    MAKE(ActivateModules2, new QTabWidget(ActivateModules));
    PageLayout(ActivateModules)->addWidget(ActivateModules2);
    MAKE(FirstAdd, new QWidget);
    MAKE(List, new TCheckListBox(FirstAdd));
    PageLayout(FirstAdd)->addWidget(List);
    MAKE(SecondAdd, new QWidget);
    MAKE(List2, new TCheckListBox(SecondAdd));
    PageLayout(SecondAdd)->addWidget(List2);
    // The inner order matters: RefuseSwitchingOffEveryTab turns to page 0 for List and page 1 for
    // List2.
    ActivateModules2->addTab(FirstAdd, QStringLiteral("Библии"));
    ActivateModules2->addTab(SecondAdd, QStringLiteral("Книги"));
    PageControl1->addTab(ActivateModules, QStringLiteral("Модули"));
}

void TConfigFormUi::BuildComparisonPage() {
    MAKE(ParallelViewVersions, new QWidget);
    auto* parallelLayout = PageLayout(ParallelViewVersions);
    MAKE(ParallelListLabel,
         new QLabel(QStringLiteral("Переводы для сравнения:"), ParallelViewVersions));
    MAKE(List_, new TCheckListBox(ParallelViewVersions));
    ParallelListLabel->setBuddy(List_);
    parallelLayout->addWidget(ParallelListLabel);
    // The list gets all the spare height, which leaves the verse count row at the bottom.
    parallelLayout->addWidget(List_, 1);
    auto* versesLayout = new QHBoxLayout;
    MAKE(VersesPerPageLabel,
         new QLabel(QStringLiteral("Стихов в сравниваемом отрывке:"), ParallelViewVersions));
    MAKE(Maskedit1, new QLineEdit(ParallelViewVersions));
    // Lets the user type nothing or up to three digits: "" and "999" pass, a fourth digit is
    // refused. An empty field is therefore a valid result for VersesPerPage. The edit is the
    // validator's parent and deletes it.
    Maskedit1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), Maskedit1));
    // As wide as five zeros plus 12 pixels, which leaves room around the three digits allowed.
    Maskedit1->setMaximumWidth(Maskedit1->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                               12);
    VersesPerPageLabel->setBuddy(Maskedit1);
    versesLayout->addWidget(VersesPerPageLabel);
    versesLayout->addWidget(Maskedit1);
    versesLayout->addStretch(1);
    parallelLayout->addLayout(versesLayout);
    PageControl1->addTab(ParallelViewVersions, QStringLiteral("Сравнение переводов"));
}

QLayout* TConfigFormUi::BuildButtons(QDialog* form) {
    auto* buttonLayout = new QHBoxLayout;
    // The stretch comes first and pushes both buttons to the right edge.
    buttonLayout->addStretch(1);
    MAKE(OKButton, new QPushButton(QStringLiteral("OK"), form));
    // Makes Enter press OK, by way of QDialog's key handling.
    OKButton->setDefault(true);
    MAKE(CancelButton, new QPushButton(QStringLiteral("Отмена"), form));
    buttonLayout->addWidget(OKButton);
    buttonLayout->addWidget(CancelButton);
    return buttonLayout;
}

void TConfigFormUi::NameForScreenReaders() {
    // The names a screen reader gives the controls without a caption.
    const struct {
        QWidget* widget;
        const char16_t* name;
    } names[] = {
        {PageControl1, u"Страницы настроек"},
        {ActivateModules2, u"Списки модулей"},
        {List, u"Библии"},
        {List2, u"Книги"},
        {List_, u"Переводы для сравнения"},
        {SelectPathEdit, u"Папка"},
    };
    // These names are set apart from the object names, which language files rely on and which stay
    // as they are.
    for (const auto& [widget, name] : names)
        widget->setAccessibleName(QString::fromUtf16(name));
}

#undef MAKE

// The position in this list is the favourite's number k throughout the dialog: 0 is Ctrl+1, 8 is
// Ctrl+9, and HotCB0 comes last as 9. The handlers, the captions and the favourites file count on
// it.
QList<QComboBox*> TConfigFormUi::HotBoxes() const {
    return {HotCB1, HotCB2, HotCB3, HotCB4, HotCB5, HotCB6, HotCB7, HotCB8, HotCB9, HotCB0};
}

// Needs setupUi to have run, since it starts from Form. The list is built anew at each call and
// holds plain pointers, which the dialog goes on owning.
QList<std::pair<QString, QObject*>> TConfigFormUi::Components() const {
    QList<std::pair<QString, QObject*>> list;
    for (QObject* component : FormComponents(Form))
        list.append({component->objectName(), component});
    return list;
}
