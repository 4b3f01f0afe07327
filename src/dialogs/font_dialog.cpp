#include "dialogs/font_dialog.h"

#include "i18n/translate_form_qt.h"
#include "platform/services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The character sets whose code pages the program reads, with the names the
// dialog shows when the interface language has none.
const struct {
    // Stored as the data of the combo item, and read back from there. Ask pairs rows with this
    // table by position, so translated names must keep this order.
    int Charset;
    const char16_t* Name;
} kCharsets[] = {
    {0, u"Western European"},
    {238, u"Central European"},
    {204, u"Cyrillic"},
    {161, u"Greek"},
    {162, u"Turkish"},
    {186, u"Baltic"},
    {177, u"Hebrew"},
    {178, u"Arabic"},
    {163, u"Vietnamese"},
    {222, u"Thai"},
};

// A local static exists from the first call on, whatever the order in which other static objects
// are set up. An empty hook tests as false.
TFontDialog::AskHook& TheAskHook() {
    static TFontDialog::AskHook hook;
    return hook;
}

// Hides what Qt's font box offers beyond what a font setting keeps (family and
// size): the style column and the effects box.
void HideUnkeptChoices(QFontDialog* box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (QWidget* widget = grid->itemAt(i)->widget(); widget && column == 2 && row <= 2)
                widget->hide();
        }
    for (QGroupBox* group : box->findChildren<QGroupBox*>())
        if (!group->findChildren<QCheckBox*>().isEmpty())
            group->hide();
}

// The font box labels one control of each column (the list or the edit box
// above it); the other one takes the label's text as its accessible name.
void NameByColumnLabels(QWidget* box) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid)
        return;
    const auto column = [grid](QWidget* widget) {
        const int index = grid->indexOf(widget);
        int row = 0, col = -1, rows = 0, cols = 0;
        if (index >= 0)
            grid->getItemPosition(index, &row, &col, &rows, &cols);
        return col;
    };
    const QList<QLabel*> labels = box->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (QWidget* widget : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->focusPolicy() == Qt::NoFocus || !widget->accessibleName().isEmpty() ||
            qobject_cast<QLabel*>(widget))
            continue;
        const int col = column(widget);
        for (const QLabel* label : labels)
            if (col >= 0 && label->buddy() && column(const_cast<QLabel*>(label)) == col) {
                widget->setAccessibleName(label->text().remove(u'&'));
                break;
            }
    }
}

} // namespace

TFontDialog::TFontDialog(QWidget* parent, bool withColour) : QDialog(parent) {
    setObjectName(QStringLiteral("FontDialog"));
    FontBox = new QFontDialog(this);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    FontBox->setWindowFlags(Qt::Widget);
    FontBox->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    HideUnkeptChoices(FontBox);
    NameByColumnLabels(FontBox);
    // The font box is a dialog of its own: Esc or Enter in its lists ends it,
    // and so this dialog, as Cancel or OK, instead of leaving it empty.
    connect(FontBox, &QDialog::finished, this, [this](int result) { done(result); });

    ColourButton = new QPushButton(QStringLiteral("Colour..."), this);
    ColourButton->setObjectName(QStringLiteral("ColourButton"));
    ColourButton->setVisible(withColour);
    connect(ColourButton, &QPushButton::clicked, this, &TFontDialog::ColourButtonClick);
    CharsetLabel = new QLabel(QStringLiteral("Character set:"), this);
    CharsetLabel->setObjectName(QStringLiteral("CharsetLabel"));
    CharsetCB = new QComboBox(this);
    CharsetCB->setObjectName(QStringLiteral("CharsetCB"));
    CharsetLabel->setBuddy(CharsetCB);
    FillCharsets();

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Enter means OK (the font box's own hidden OK button would otherwise be
    // taken for the default one).
    Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    Buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    Buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(ColourButton);
    row->addStretch(1);
    row->addWidget(CharsetLabel);
    row->addWidget(CharsetCB);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FontBox, 1);
    layout->addLayout(row);
    layout->addWidget(Buttons);
}

void TFontDialog::FillCharsets() {
    CharsetCB->clear();
    for (const auto& charset : kCharsets)
        CharsetCB->addItem(QString::fromUtf16(charset.Name), charset.Charset);
}

void TFontDialog::Translate(TMultiLanguage& language) {
    TranslateForm(language, this);
    // The item names may come from the language; what they stand for does not.
    if (CharsetCB->count() != static_cast<int>(std::size(kCharsets)))
        FillCharsets();
    for (int i = 0; i < CharsetCB->count(); ++i)
        CharsetCB->setItemData(i, kCharsets[i].Charset);
}

void TFontDialog::SetChoice(const TFontChoice& choice) {
    QFont font(choice.Family);
    // A size of zero or less is not a valid point size; the font then keeps its default size, and
    // Choice returns that.
    if (choice.Size > 0)
        font.setPointSize(choice.Size);
    FontBox->setCurrentFont(font);
    colour_ = choice.Color;
    ShowColour();
    // Charset 204 is found in row 2. A number not in the table, say 255, is appended to the ten
    // known rows as row 10.
    int item = CharsetCB->findData(choice.Charset);
    if (item < 0) {
        // A character set of its own (from the settings file) is kept as it is.
        CharsetCB->addItem(QString::number(choice.Charset), choice.Charset);
        item = CharsetCB->count() - 1;
    }
    CharsetCB->setCurrentIndex(item);
}

TFontChoice TFontDialog::Choice() const {
    const QFont font = FontBox->currentFont();
    TFontChoice choice;
    choice.Family = font.family();
    choice.Size = font.pointSize();
    choice.Color = colour_;
    choice.Charset = CharsetCB->currentData().toInt();
    return choice;
}

void TFontDialog::ColourButtonClick() {
    colour_ = platform::PickColor(this, colour_);
    ShowColour();
}

void TFontDialog::ShowColour() {
    QPixmap swatch(16, 16);
    swatch.fill(colour_);
    // With a one-pixel pen this outlines all 16 by 16 pixels, so a white swatch still shows. The
    // temporary painter ends with the statement, before the pixmap becomes an icon.
    QPainter(&swatch).drawRect(0, 0, 15, 15);
    ColourButton->setIcon(QIcon(swatch));
}

bool TFontDialog::Ask(QWidget* parent, const QString& caption, TFontChoice& choice, bool withColour,
                      TMultiLanguage* language) {
    if (const AskHook& hook = TheAskHook())
        return hook(choice, withColour);
    TFontDialog dialog(parent, withColour);
    if (language)
        dialog.Translate(*language);
    dialog.setWindowTitle(caption);
    dialog.SetChoice(choice);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}

// Passing an empty function brings the real dialog back.
void TFontDialog::SetAskHook(AskHook hook) {
    TheAskHook() = std::move(hook);
}
