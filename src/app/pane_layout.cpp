#include "app/pane_layout.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/print_preview.h"
#include "ui/program_icon.h"
#include "ui/widgets.h"
#include "dialogs/font_dialog.h"
#include "platform/services.h"
#include "reference/abbreviations_page.h"
#include "reference/comparison_pane.h"
#include "text/string_procs.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>

namespace {

QColor ToQColor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

TColor FromQColor(const QColor& c) {
    return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
           static_cast<TColor>(c.blue()) << 16;
}

QString Caption(const QAction* item) {
    QString caption = item->text();
    caption.remove(u'&');
    return caption;
}

// The toggle's picture: the window with the right-hand pane drawn on its side,
// filled while the pane is shown.
QIcon TogglePicture(bool left, bool shown, const QColor& ink) {
    return DrawnIcon(16, [&](QPainter& painter) {
        painter.setPen(QPen(ink, 1.2));
        painter.drawRect(QRectF(1.5, 2.5, 13, 11));
        const QRectF pane(left ? 1.5 : 10, 2.5, 4.5, 11);
        painter.setBrush(shown ? ink : QColor(Qt::transparent));
        painter.drawRect(pane);
    });
}

} // namespace

TPaneLayout::TPaneLayout(TMainForm& form) : form_(form) {}

void TPaneLayout::Connect() {
    TMainFormUi& ui = form_.Ui();
    connect(ui.miFontConfig, &QAction::triggered, this, &TPaneLayout::miFontConfigClick);
    connect(ui.miRefFontConfig, &QAction::triggered, this, &TPaneLayout::miRefFontConfigClick);
    connect(ui.miDialogFontConfig, &QAction::triggered, this,
            &TPaneLayout::miDialogFontConfigClick);
    connect(ui.miBGConfig, &QAction::triggered, this, &TPaneLayout::miBGConfigClick);
    connect(ui.miHrefConfig, &QAction::triggered, this, &TPaneLayout::miHrefConfigClick);
    connect(ui.miFoundTextConfig, &QAction::triggered, this, &TPaneLayout::miFoundTextConfigClick);
    connect(ui.miMarkedVerseConfig, &QAction::triggered, this,
            &TPaneLayout::miMarkedVerseConfigClick);
    for (QAction* toggle : {ui.ToggleButton, ui.miMainpanel})
        connect(toggle, &QAction::triggered, this, &TPaneLayout::ToggleButtonClick);
    connect(ui.miToggle, &QAction::triggered, this, &TPaneLayout::miToggleClick);
    ui.MainPages->installEventFilter(this);
    ui.AbridgBrowser->installEventFilter(this);
    ShowTogglePictures();
}

// ---------------------------------------------------------------------------
// Styles

std::vector<THtmlView*> TPaneLayout::ReferencePanes(THtmlView* before) const {
    const TMainFormUi& ui = form_.Ui();
    std::vector<THtmlView*> panes{ui.SearchBrowser, ui.DicBrowser, ui.StrongBrowser,
                                  ui.CommentsBrowser, ui.XRefBrowser};
    if (before)
        panes.insert(panes.begin(), before);
    return panes;
}

std::string TPaneLayout::ReadingFontName() const {
    return form_.Settings.DefFontName;
}

std::string TPaneLayout::ReferenceFontName() const {
    return form_.Settings.RefFontName;
}

const std::string& TPaneLayout::FoundTextColor() const {
    return form_.Settings.SelTextColor;
}

THtmlStyle TPaneLayout::ReadingStyle() const {
    const TSettings& s = form_.Settings;
    THtmlStyle style;
    style.FontFamily = TMainForm::Text(s.DefFontName);
    style.FontSize = s.DefFontSize;
    style.TextColor = ToQColor(s.DefFontColor);
    style.Background = ToQColor(s.DefBackground);
    style.LinkColor = ToQColor(s.DefHotSpotColor);
    style.UnderlineLinks = s.HrefUnderline;
    return style;
}

// Links in the reference panes are never underlined.
THtmlStyle TPaneLayout::ReferenceStyle() const {
    const TSettings& s = form_.Settings;
    THtmlStyle style = ReadingStyle();
    style.FontFamily = TMainForm::Text(s.RefFontName);
    style.FontSize = s.RefFontSize;
    style.TextColor = ToQColor(s.RefFontColor);
    style.UnderlineLinks = false;
    return style;
}

// The abbreviations stand on the window's own background.
THtmlStyle TPaneLayout::AbbreviationsStyle() const {
    THtmlStyle style = ReferenceStyle();
    style.Background = form_.palette().color(QPalette::Window);
    return style;
}

std::string TPaneLayout::InstalledFont(const char* key, const std::string& name,
                                       const char* fallback) {
    const QString family = TMainForm::Text(name);
    // The generic families of fontconfig ("Sans Serif", "Serif", "Monospace")
    // are listed and offered by the font dialog but not reported by hasFamily.
    if (name == fallback || QFontDatabase::hasFamily(family) ||
        QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return name;
    form_.ErrorLog.ReportText(
        form_.InterfaceLanguage.ReadValue("FontNotInstalled",
                                          "The font is not installed; the default font is used") +
        " (" + key + " = " + name + ", " + fallback + ")");
    return fallback;
}

void TPaneLayout::ApplySettings() {
    TSettings& s = form_.Settings;
    const TSettings defaults;
    s.DefFontName = InstalledFont("DefFontName", s.DefFontName, defaults.DefFontName.c_str());
    s.RefFontName = InstalledFont("RefFontName", s.RefFontName, defaults.RefFontName.c_str());
    s.MainFormFontName =
        InstalledFont("MainFormFontName", s.MainFormFontName, defaults.MainFormFontName.c_str());

    TMainFormUi& ui = form_.Ui();
    ui.Browser->SetStyle(ReadingStyle());
    ApplyTextWidth();
    for (THtmlView* pane : ReferencePanes())
        pane->SetStyle(ReferenceStyle());
    ui.AbridgBrowser->SetStyle(AbbreviationsStyle());
    form_.setFont(QFont(TMainForm::Text(s.MainFormFontName), s.MainFormFontSize));

    PlacePages();
    if (s.MainPagesWidth > 0)
        SetPagesWidth(s.MainPagesWidth);
    ui.MainPages->setVisible(s.MainPagesVisible);
    ShowTogglePictures();
}

void TPaneLayout::StoreLayout() {
    const QTabWidget* pages = form_.Ui().MainPages;
    // The preview hides the panel for its time only.
    form_.Settings.MainPagesVisible =
        form_.Preview ? form_.Preview->SidePanelVisible() : !pages->isHidden();
    if (!pages->isHidden() && pages->width() > 0)
        form_.Settings.MainPagesWidth = pages->width();
}

void TPaneLayout::miFontConfigClick() {
    TSettings& s = form_.Settings;
    TFontChoice choice{TMainForm::Text(s.DefFontName), s.DefFontSize, ToQColor(s.DefFontColor),
                       s.Charset};
    if (!TFontDialog::Ask(&form_, Caption(form_.Ui().miFontConfig), choice, true,
                          &form_.InterfaceLanguage))
        return;
    s.DefFontName = TMainForm::Bytes(choice.Family);
    s.DefFontSize = std::clamp(choice.Size, kMinFontSize, kMaxFontSize);
    s.DefFontColor = FromQColor(choice.Color);
    s.Charset = choice.Charset;
    form_.Ui().Browser->SetStyle(ReadingStyle());
    // The page names the font where a module has none of its own.
    form_.RedrawPage();
}

void TPaneLayout::miRefFontConfigClick() {
    TSettings& s = form_.Settings;
    TFontChoice choice{TMainForm::Text(s.RefFontName), s.RefFontSize, ToQColor(s.RefFontColor),
                       s.Charset};
    if (!TFontDialog::Ask(&form_, Caption(form_.Ui().miRefFontConfig), choice, true,
                          &form_.InterfaceLanguage))
        return;
    s.Charset = choice.Charset;
    s.RefFontName = TMainForm::Bytes(choice.Family);
    s.RefFontSize = std::clamp(choice.Size, kMinFontSize, kMaxFontSize);
    s.RefFontColor = FromQColor(choice.Color);
    // Each pane shows its page again in the new font.
    for (THtmlView* pane : ReferencePanes())
        pane->SetStyle(ReferenceStyle());
    form_.Ui().AbridgBrowser->SetStyle(AbbreviationsStyle());
}

void TPaneLayout::miDialogFontConfigClick() {
    TSettings& s = form_.Settings;
    TFontChoice choice{TMainForm::Text(s.MainFormFontName), s.MainFormFontSize, Qt::black,
                       s.MainFormFontCharset};
    if (TFontDialog::Ask(&form_, Caption(form_.Ui().miDialogFontConfig), choice, false,
                         &form_.InterfaceLanguage)) {
        s.MainFormFontName = TMainForm::Bytes(choice.Family);
        s.MainFormFontSize = std::clamp(choice.Size, kMinFontSize, kMaxFontSize);
        s.MainFormFontCharset = choice.Charset;
        form_.setFont(QFont(choice.Family, s.MainFormFontSize));
    }
    // The information line keeps its size and takes the window's font name.
    QLabel* title = form_.Ui().TitleLabel;
    QFont font = title->font();
    font.setFamily(TMainForm::Text(s.MainFormFontName));
    title->setFont(font);
}

// A cancelled dialog gives the other panes the reading pane's colour all the
// same. Each pane keeps its font and size.
void TPaneLayout::miBGConfigClick() {
    PickPaneColour(form_.Settings.DefBackground, &THtmlStyle::Background);
}

// The abbreviations keep their link colour.
void TPaneLayout::miHrefConfigClick() {
    PickPaneColour(form_.Settings.DefHotSpotColor, &THtmlStyle::LinkColor);
}

void TPaneLayout::PickPaneColour(TColor& setting, QColor THtmlStyle::*colour) {
    setting = FromQColor(platform::PickColor(&form_, ToQColor(setting)));
    for (THtmlView* pane : ReferencePanes(form_.Ui().Browser)) {
        THtmlStyle style = pane->Style();
        style.*colour = ToQColor(setting);
        pane->SetStyle(style);
    }
}

void TPaneLayout::miFoundTextConfigClick() {
    TSettings& s = form_.Settings;
    const QColor initial = ToQColor(HTMLToColor(s.SelTextColor));
    const QColor chosen = platform::PickColor(&form_, initial);
    if (chosen == initial)
        return;
    s.SelTextColor = ColorToHTML(FromQColor(chosen));
    form_.RedrawPage();
}

void TPaneLayout::miMarkedVerseConfigClick() {
    TSettings& s = form_.Settings;
    const QColor initial = ToQColor(s.MarkedVerseColor);
    const QColor chosen = platform::PickColor(&form_, initial);
    if (chosen == initial)
        return;
    s.MarkedVerseColor = FromQColor(chosen);
    form_.RedrawPage();
}

void TPaneLayout::ApplyTextWidth() {
    const bool comparison = form_.ComparisonPane && form_.ComparisonPane->Active();
    form_.Ui().Browser->SetMaxLineCharacters(
        form_.Settings.Options.LimitTextWidth && !comparison ? kReadableLineCharacters : 0);
}

void TPaneLayout::StepFontSize(int points) {
    TSettings& s = form_.Settings;
    const int size =
        std::clamp(form_.Ui().Browser->Style().FontSize + points, kMinFontSize, kMaxFontSize);
    s.DefFontSize = size;
    s.RefFontSize = size;
    TMainFormUi& ui = form_.Ui();
    THtmlStyle style = ui.Browser->Style();
    style.FontSize = size;
    ui.Browser->SetStyle(style);
    // The cross-references and the abbreviations keep their size.
    for (THtmlView* pane :
         {ui.SearchBrowser, ui.DicBrowser, ui.StrongBrowser, ui.CommentsBrowser}) {
        style = pane->Style();
        style.FontSize = size;
        pane->SetStyle(style);
    }
}

// ---------------------------------------------------------------------------
// Layout

void TPaneLayout::ToggleButtonClick() {
    QTabWidget* pages = form_.Ui().MainPages;
    pages->setVisible(pages->isHidden());
}

void TPaneLayout::ShowMainPages() {
    form_.Ui().MainPages->setVisible(true);
}

void TPaneLayout::miToggleClick() {
    TSettings& s = form_.Settings;
    const int width = form_.Ui().MainPages->width();
    s.MainPagesAlign = s.MainPagesAlign == TAlign::Right ? TAlign::Left : TAlign::Right;
    PlacePages();
    if (width > 0)
        SetPagesWidth(width);
    ShowTogglePictures();
}

// The splitter puts its handle between neighbours, so the pane only has to
// stand first or last; the print preview stays beside the reading panel.
void TPaneLayout::PlacePages() {
    QSplitter* splitter = form_.Ui().Splitter1;
    QTabWidget* pages = form_.Ui().MainPages;
    if (form_.Settings.MainPagesAlign == TAlign::Left)
        splitter->insertWidget(0, pages);
    else
        splitter->insertWidget(splitter->count() - 1, pages);
}

void TPaneLayout::SetPagesWidth(int width) {
    QSplitter* splitter = form_.Ui().Splitter1;
    const int total = std::max(splitter->width(), form_.width());
    QList<int> sizes;
    bool restGiven = false;
    for (int i = 0; i < splitter->count(); ++i) {
        QWidget* widget = splitter->widget(i);
        if (widget == form_.Ui().MainPages) {
            sizes << width;
        } else if (!widget->isHidden() && !restGiven) {
            sizes << std::max(total - width, 0);
            restGiven = true;
        } else {
            sizes << 0;
        }
    }
    splitter->setSizes(sizes);
}

void TPaneLayout::ShowTogglePictures() {
    TMainFormUi& ui = form_.Ui();
    const QIcon picture =
        TogglePicture(form_.Settings.MainPagesAlign == TAlign::Left, !ui.MainPages->isHidden(),
                      form_.palette().color(QPalette::WindowText));
    ui.ToggleButton->setIcon(picture);
    ui.miMainpanel->setIcon(picture);
}

bool TPaneLayout::eventFilter(QObject* watched, QEvent* event) {
    const TMainFormUi& ui = form_.Ui();
    if (watched == ui.MainPages &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        // The width it had in sight is the one kept for the next run.
        if (event->type() == QEvent::HideToParent && ui.MainPages->width() > 0 && form_.isVisible())
            form_.Settings.MainPagesWidth = ui.MainPages->width();
        ShowTogglePictures();
    } else if (watched == ui.AbridgBrowser && event->type() == QEvent::Show &&
               abbreviationsFor_ != form_.MainBook.IniFile)
        AbridgTabShow();
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Abbreviations

void TPaneLayout::AbridgTabShow() {
    const TBible& book = form_.MainBook;
    THtmlView* browser = form_.Ui().AbridgBrowser;
    browser->SetCodePage(book.TextCodePage());
    browser->LoadLines(AbbreviationsPage(book));
    abbreviationsFor_ = book.IniFile;
}

// A page not in sight is built when it is next shown.
void TPaneLayout::ModuleChanged() {
    if (abbreviationsFor_ != form_.MainBook.IniFile && form_.Ui().AbridgBrowser->isVisible())
        AbridgTabShow();
}
