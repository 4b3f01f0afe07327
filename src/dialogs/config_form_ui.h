#pragma once

// The widgets of the settings dialog TConfigForm, built in code: one member per
// component, each object named after its member, because language files address
// components by that name (ConfigForm.<name>.Caption / .Hint / .Items). A name
// is written only in its member: MAKE gives the object the member's name, and
// Components() reads the names back from the dialog's object tree. The texts
// are the Russian design texts; the interface language replaces them.
// setupUi connects nothing: the dialog's handlers connect to the members.

#include <QList>
#include <QString>

#include <utility>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QTabWidget;
class QWidget;
class TCheckListBox;
class TRadioGroup;

struct TConfigFormUi {
    QTabWidget* PageControl1 = nullptr;

    // Page 0: copy options.
    QWidget* CopyOptionsTabSheet = nullptr;
    QCheckBox* CopyVerseNumbers = nullptr;
    QCheckBox* CopyFontParams = nullptr;
    QCheckBox* AddReference = nullptr;
    QCheckBox* AddModuleName = nullptr;
    QCheckBox* AddLineBreaks = nullptr;
    TRadioGroup* AddReferenceRadio = nullptr;

    // Page 1: favourite modules, box k for Ctrl+k.
    QWidget* FavoritesTabSheet = nullptr;
    QComboBox* HotCB1 = nullptr;
    QComboBox* HotCB2 = nullptr;
    QComboBox* HotCB3 = nullptr;
    QComboBox* HotCB4 = nullptr;
    QComboBox* HotCB5 = nullptr;
    QComboBox* HotCB6 = nullptr;
    QComboBox* HotCB7 = nullptr;
    QComboBox* HotCB8 = nullptr;
    QComboBox* HotCB9 = nullptr;
    QComboBox* HotCB0 = nullptr;

    // Page 2: other options.
    QWidget* OtherOptionsTabSheet = nullptr;
    QLabel* SelectSecondPathLabel = nullptr;
    QLineEdit* SelectPathEdit = nullptr; // read-only
    QPushButton* SelectPathButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QCheckBox* MinimizeToTray = nullptr;
    QLabel* TrayNote = nullptr; // why the tray is off, when it is
    QCheckBox* LimitTextWidth = nullptr;
    TRadioGroup* HotKeyChoice = nullptr;
    QLabel* HotKeyNote = nullptr; // why no key is offered, when none is
    TRadioGroup* MainPanelPosRG = nullptr;

    // Page 3: modules switched on, Bibles and books.
    QWidget* ActivateModules = nullptr;
    QTabWidget* ActivateModules2 = nullptr;
    QWidget* FirstAdd = nullptr;
    TCheckListBox* List = nullptr;
    QWidget* SecondAdd = nullptr;
    TCheckListBox* List2 = nullptr;

    // Page 4: translations for comparison.
    QWidget* ParallelViewVersions = nullptr;
    QLabel* ParallelListLabel = nullptr;
    TCheckListBox* List_ = nullptr;
    QLabel* VersesPerPageLabel = nullptr;
    QLineEdit* Maskedit1 = nullptr; // verses per passage, digits only

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Builds the dialog's widgets into `form` (named "ConfigForm").
    void setupUi(QDialog* form);

    // The favourite boxes in the order HotCB1 ... HotCB9, HotCB0.
    QList<QComboBox*> HotBoxes() const;

    // Every named object of the dialog as (name, object), found in its object
    // tree; each member is there under its own name.
    QList<std::pair<QString, QObject*>> Components() const;

private:
    // The dialog's pages and buttons, built in this order by setupUi.
    void BuildCopyPage();
    void BuildFavoritesPage();
    void BuildOtherPage();
    QLayout* BuildSecondPathRow();
    void BuildModulesPage();
    void BuildComparisonPage();
    QLayout* BuildButtons(QDialog* form);
    void NameForScreenReaders();

    QDialog* Form = nullptr;
};
