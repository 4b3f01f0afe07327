/*
 * Turns the stored settings into the fonts, colours and pane positions of the main window, and the
 * choices made in dialogs back into settings. Colours start in StoredColours, pass through
 * PageColours, which applies the night scheme or the desktop's palette, and reach the panes
 * through the style methods or ApplyPageColours. shownColours_ remembers what was applied last, so
 * the page is redrawn only when a colour written into it has changed. Connect installs the event
 * filters that follow palette changes, the study pane's visibility and the showing of the
 * abbreviations.
 */
#include "app/pane_layout.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/print_preview.h"
#include "dialogs/font_dialog.h"
#include "i18n/translate_form_qt.h"
#include "panes/comparison_pane.h"
#include "platform/services.h"
#include "reference/abbreviations_page.h"
#include "text/string_procs.h"
#include "ui/widgets.h"
#include "ui/ink_icon.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>

namespace {

// TColor keeps red in its lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the
// lower 24 are dropped.
QColor ToQColor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The inverse of ToQColor: red 0, green 128, blue 255 gives 0xFF8000. Transparency is not kept.
TColor FromQColor(const QColor& c) {
    return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
           static_cast<TColor>(c.blue()) << 16;
}

TRgb ToRgb(TColor c) {
    return RgbFromColor(c);
}

TRgb ToRgb(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

QColor ToQColor(TRgb c) {
    return QColor(c.Red, c.Green, c.Blue);
}

// The found-text colour is a colour text or the name of a colour.
TRgb FoundTextRgb(const std::string& text) {
    // A text that QColor cannot parse gives an invalid colour, and the bundled found-text colour
    // stands in for it.
    const QColor colour = QColor::fromString(QString::fromLatin1(text));
    return colour.isValid() ? ToRgb(colour) : BundledPageColours().FoundText;
}

} // namespace

// The result can differ from `ink`: it is the nearest colour to it that reads on this single
// ground.
QColor ReadableOn(const QColor& ink, const QColor& ground) {
    return ToQColor(NearestReadable(ToRgb(ink), {ToRgb(ground)}));
}

namespace {

TPaletteRoles RolesOf(const QPalette& palette) {
    return {ToRgb(palette.color(QPalette::Base)), ToRgb(palette.color(QPalette::Text)),
            ToRgb(palette.color(QPalette::Link))};
}

// Menu texts mark their access key with an ampersand, which would show up in a dialog title:
// "&Font" becomes "Font".
QString Caption(const QAction* item) {
    QString caption = item->text();
    caption.remove(u'&');
    return caption;
}

// The toggle's picture: the window with the right-hand pane drawn on its side,
// filled while the pane is shown.
QIcon TogglePicture(bool left, bool shown, const QColor& ink) {
    return InkIcon(
        QStringLiteral(":/icons/panes/toggle_%1_%2.svg")
            .arg(QLatin1String(left ? "left" : "right"), QLatin1String(shown ? "shown" : "hidden")),
        ink);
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
    connect(ui.miNightScheme, &QAction::triggered, this, &TPaneLayout::miNightSchemeClick);
    // Both actions share one handler, which goes by the pane's state and not by which action was
    // triggered.
    for (QAction* toggle : {ui.ToggleButton, ui.miMainpanel})
        connect(toggle, &QAction::triggered, this, &TPaneLayout::ToggleButtonClick);
    connect(ui.miToggle, &QAction::triggered, this, &TPaneLayout::miToggleClick);
    ui.MainPages->installEventFilter(this);
    ui.AbridgBrowser->installEventFilter(this);
    // The pages follow the desktop's colour scheme.
    form_.installEventFilter(this);
    // A filter on the application object is offered the events of all objects in the main thread,
    // so eventFilter has to compare `watched` before it acts. Events of the objects filtered above
    // arrive twice for the same reason, and what they set off must bear repeating.
    qApp->installEventFilter(this);
    ShowTogglePictures();
}

// ---------------------------------------------------------------------------
// Styles

std::vector<THtmlView*> TPaneLayout::ReferencePanes(THtmlView* before) const {
    // The abbreviations pane is left out because its colours are worked out against a different
    // ground. `before`, when given, becomes the first entry, which lets ApplyPageColours treat the
    // reading pane in the same loop.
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

// The colours as set by the user, before the night scheme, the desktop's palette or any correction
// for contrast is applied.
TPageColours TPaneLayout::StoredColours() const {
    const TSettings& s = form_.Settings;
    return {.Background = ToRgb(s.DefBackground),
            .Text = ToRgb(s.DefFontColor),
            .ReferenceText = ToRgb(s.RefFontColor),
            .Link = ToRgb(s.DefHotSpotColor),
            .FoundText = FoundTextRgb(s.SelTextColor),
            .MarkedVerse = ToRgb(s.MarkedVerseColor)};
}

// The night scheme replaces the stored colours altogether. Otherwise they are first combined with
// the desktop's palette and then adjusted to be readable, so what is shown can differ from what is
// stored.
TPageColours TPaneLayout::PageColours() const {
    if (form_.Settings.NightScheme)
        return NightPageColours();
    return ReadablePageColours(
        DesktopPageColours(RolesOf(QApplication::palette()), StoredColours()));
}

// Works out how the page would look with one stored colour replaced, without changing the
// settings. `field` picks the colour: with &TPageColours::Link the caller reads .Link of the
// result to get the link colour as it would appear. The night scheme is not considered here, so
// callers use this only while it is off.
TPageColours TPaneLayout::ShownWith(TRgb TPageColours::*field, const QColor& chosen) const {
    TPageColours stored = StoredColours();
    stored.*field = ToRgb(chosen);
    return ReadablePageColours(DesktopPageColours(RolesOf(QApplication::palette()), stored));
}

// The colour as the user wrote it while it is shown as it is.
std::string TPaneLayout::FoundTextColor() const {
    const TRgb shown = PageColours().FoundText;
    const std::string& stored = form_.Settings.SelTextColor;
    // A stored name such as "red" is returned as written while the page shows exactly that colour;
    // once the scheme or the contrast correction changes it, the shown colour is returned in HTML
    // form.
    return shown == FoundTextRgb(stored) ? stored : ColorToHTML(ColorFromRgb(shown));
}

std::string TPaneLayout::MarkedVerseColor() const {
    return ColorToHTML(ColorFromRgb(PageColours().MarkedVerse));
}

THtmlStyle TPaneLayout::ReadingStyle() const {
    const TSettings& s = form_.Settings;
    const TPageColours page = PageColours();
    THtmlStyle style;
    style.FontFamily = platform::DecodeSystem(s.DefFontName);
    style.FontSize = s.DefFontSize;
    style.TextColor = ToQColor(page.Text);
    style.Background = ToQColor(page.Background);
    style.LinkColor = ToQColor(page.Link);
    style.UnderlineLinks = s.HrefUnderline;
    return style;
}

// Links in the reference panes are never underlined.
THtmlStyle TPaneLayout::ReferenceStyle() const {
    const TSettings& s = form_.Settings;
    // Starting from the reading style gives both kinds of pane the same background and link
    // colour; the lines below replace the rest.
    THtmlStyle style = ReadingStyle();
    style.FontFamily = platform::DecodeSystem(s.RefFontName);
    style.FontSize = s.RefFontSize;
    style.TextColor = ToQColor(PageColours().ReferenceText);
    style.UnderlineLinks = false;
    return style;
}

// The abbreviations stand on the window's own background, in the night scheme
// on its page.
THtmlStyle TPaneLayout::AbbreviationsStyle() const {
    return AbbreviationsColours(ReferenceStyle());
}

// Only the three colours are replaced, so the font and size of the style passed in are kept.
THtmlStyle TPaneLayout::AbbreviationsColours(THtmlStyle style) const {
    const TPageColours page = PageColours();
    const TRgb ground = form_.Settings.NightScheme
                            ? page.Background
                            : ToRgb(QApplication::palette().color(QPalette::Window));
    style.Background = ToQColor(ground);
    style.TextColor = ToQColor(NearestReadable(page.ReferenceText, {ground}));
    // Outside the night scheme the link colour comes from the style passed in, not from the
    // settings. That is how ApplyPageColours, which passes the pane's current style, leaves it as
    // it is unless the ground makes it hard to read.
    style.LinkColor = ToQColor(
        form_.Settings.NightScheme ? page.Link : NearestReadable(ToRgb(style.LinkColor), {ground}));
    return style;
}

void TPaneLayout::ApplyPageColours() {
    const TPageColours page = PageColours();
    TMainFormUi& ui = form_.Ui();
    for (THtmlView* pane : ReferencePanes(ui.Browser)) {
        // Taking the pane's current style as the base keeps its font, size and underlining.
        THtmlStyle style = pane->Style();
        style.TextColor = ToQColor(pane == ui.Browser ? page.Text : page.ReferenceText);
        style.Background = ToQColor(page.Background);
        style.LinkColor = ToQColor(page.Link);
        // Palette events can come several times for one change; an equal style is not set again.
        if (!(style == pane->Style()))
            pane->SetStyle(style);
    }
    // The abbreviations keep their link colour, readable on the window.
    const THtmlStyle abbreviations = AbbreviationsColours(ui.AbridgBrowser->Style());
    if (!(abbreviations == ui.AbridgBrowser->Style()))
        ui.AbridgBrowser->SetStyle(abbreviations);
    // Found words, memos and the verse gone to are written into the pages: they
    // are drawn again (the search page recolours its results on StylesChanged).
    const bool pageColoursChanged =
        page.FoundText != shownColours_.FoundText || page.MarkedVerse != shownColours_.MarkedVerse;
    // Stored only after the comparison above, which needs the colours of the previous call.
    shownColours_ = page;
    if (pageColoursChanged)
        form_.RedrawPage();
}

QColor TPaneLayout::ReadableChoice(const QColor& chosen, const std::vector<TRgb>& against,
                                   TRgb nearest) {
    // The worst pair decides: a background with contrasts of 7 and 2 against two inks is judged by
    // the 2.
    const double ratio = LowestContrast(ToRgb(chosen), against);
    if (ratio >= kReadableContrast)
        return chosen;
    const QString text =
        LanguageText(
            form_.InterfaceLanguage.ReadValue(
                "ColourHardToRead",
                "This colour gives a contrast of only %1:1 between the page and its text; "
                "easy reading needs at least %2:1, and the page will show its text lightened "
                "or darkened. Take the nearest readable colour, %3, instead?"))
            .arg(QString::number(ratio, 'f', 1), QString::number(kReadableContrast, 'f', 1),
                 QString::fromStdString(RgbToText(nearest)));
    if (platform::ShowMessage(&form_, form_.windowTitle(), text, platform::Buttons::YesNo) ==
        platform::Answer::Yes)
        return ToQColor(nearest);
    // A refusal keeps the user's colour in the settings; PageColours still adjusts it when the
    // page is drawn.
    return chosen;
}

// Returns `name` when it is installed or is the fallback itself, so a missing default font is not
// reported. Otherwise it logs the setting's key with both names and returns the fallback, which
// ApplySettings then stores in place of the missing font.
std::string TPaneLayout::InstalledFont(const char* key, const std::string& name,
                                       const char* fallback) {
    const QString family = platform::DecodeSystem(name);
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
    // A freshly built settings object supplies the fallback names. InstalledFont returns a copy,
    // so the pointers into it are needed only during each call.
    const TSettings defaults;
    s.DefFontName = InstalledFont("DefFontName", s.DefFontName, defaults.DefFontName.c_str());
    s.RefFontName = InstalledFont("RefFontName", s.RefFontName, defaults.RefFontName.c_str());
    s.MainFormFontName =
        InstalledFont("MainFormFontName", s.MainFormFontName, defaults.MainFormFontName.c_str());

    TMainFormUi& ui = form_.Ui();
    // Sets the colours that later ApplyPageColours calls compare with.
    shownColours_ = PageColours();
    ui.Browser->SetStyle(ReadingStyle());
    ApplyTextWidth();
    for (THtmlView* pane : ReferencePanes())
        pane->SetStyle(ReferenceStyle());
    ui.AbridgBrowser->SetStyle(AbbreviationsStyle());
    form_.setFont(QFont(platform::DecodeSystem(s.MainFormFontName), s.MainFormFontSize));

    // The order of the panes must be settled before the width, because SetPagesWidth builds its
    // list by position in the splitter.
    PlacePages();
    // Zero or less means that no width is stored, and the splitter keeps the sizes it has.
    if (s.MainPagesWidth > 0)
        SetPagesWidth(s.MainPagesWidth);
    ui.MainPages->setVisible(s.MainPagesVisible);
    ui.miNightScheme->setChecked(s.NightScheme);
    // Comes after setVisible, since the picture depends on whether the pane is hidden.
    ShowTogglePictures();
}

void TPaneLayout::StoreLayout() {
    // isHidden tells whether the pane itself was hidden. isVisible would also be false whenever
    // the window is not on screen, and the pane would then be stored as closed.
    const QTabWidget* pages = form_.Ui().MainPages;
    // The preview hides the panel for its time only.
    form_.Settings.MainPagesVisible =
        form_.Preview ? form_.Preview->SidePanelVisible() : !pages->isHidden();
    // The width of a hidden pane is not taken; the setting then keeps the value eventFilter stored
    // when the pane was hidden.
    if (!pages->isHidden() && pages->width() > 0)
        form_.Settings.MainPagesWidth = pages->width();
}

void TPaneLayout::miFontConfigClick() {
    TSettings& s = form_.Settings;
    TFontChoice choice{platform::DecodeSystem(s.DefFontName), s.DefFontSize, ToQColor(s.DefFontColor),
                       s.Charset};
    if (!TFontDialog::Ask(&form_, Caption(form_.Ui().miFontConfig), choice, true,
                          &form_.InterfaceLanguage))
        return;
    // Contrast is checked only for a colour that was changed, and not in the night scheme, where
    // the stored colours are not on the page.
    if (choice.Color != ToQColor(s.DefFontColor) && !s.NightScheme)
        choice.Color = ReadableChoice(choice.Color, {PageColours().Background},
                                      ShownWith(&TPageColours::Text, choice.Color).Text);
    s.DefFontName = platform::EncodeSystem(choice.Family);
    // Kept within the same limits StepFontSize uses, whatever size the dialog returns.
    s.DefFontSize = std::clamp(choice.Size, kMinFontSize, kMaxFontSize);
    s.DefFontColor = FromQColor(choice.Color);
    s.Charset = choice.Charset;
    form_.Ui().Browser->SetStyle(ReadingStyle());
    // The page names the font where a module has none of its own.
    form_.RedrawPage();
}

void TPaneLayout::miRefFontConfigClick() {
    TSettings& s = form_.Settings;
    TFontChoice choice{platform::DecodeSystem(s.RefFontName), s.RefFontSize, ToQColor(s.RefFontColor),
                       s.Charset};
    if (!TFontDialog::Ask(&form_, Caption(form_.Ui().miRefFontConfig), choice, true,
                          &form_.InterfaceLanguage))
        return;
    if (choice.Color != ToQColor(s.RefFontColor) && !s.NightScheme)
        choice.Color =
            ReadableChoice(choice.Color, {PageColours().Background},
                           ShownWith(&TPageColours::ReferenceText, choice.Color).ReferenceText);
    // The reading font's dialog uses this same setting, so a character set chosen here is also the
    // one it offers next.
    s.Charset = choice.Charset;
    s.RefFontName = platform::EncodeSystem(choice.Family);
    s.RefFontSize = std::clamp(choice.Size, kMinFontSize, kMaxFontSize);
    s.RefFontColor = FromQColor(choice.Color);
    // Each pane shows its page again in the new font.
    for (THtmlView* pane : ReferencePanes())
        pane->SetStyle(ReferenceStyle());
    form_.Ui().AbridgBrowser->SetStyle(AbbreviationsStyle());
}

void TPaneLayout::miDialogFontConfigClick() {
    TSettings& s = form_.Settings;
    // Black only fills the colour field: the colour that comes back is not stored.
    TFontChoice choice{platform::DecodeSystem(s.MainFormFontName), s.MainFormFontSize, Qt::black,
                       s.MainFormFontCharset};
    if (TFontDialog::Ask(&form_, Caption(form_.Ui().miDialogFontConfig), choice, false,
                         &form_.InterfaceLanguage)) {
        s.MainFormFontName = platform::EncodeSystem(choice.Family);
        s.MainFormFontSize = std::clamp(choice.Size, kMinFontSize, kMaxFontSize);
        s.MainFormFontCharset = choice.Charset;
        form_.setFont(QFont(choice.Family, s.MainFormFontSize));
    }
    // The information line keeps its size and takes the window's font name.
    QLabel* title = form_.Ui().TitleLabel;
    // Runs after a cancelled dialog too, and then sets the family that is already stored.
    QFont font = title->font();
    font.setFamily(platform::DecodeSystem(s.MainFormFontName));
    title->setFont(font);
}

// A cancelled dialog gives the other panes the reading pane's colour all the
// same. Each pane keeps its font and size.
void TPaneLayout::miBGConfigClick() {
    PickPaneColour(form_.Settings.DefBackground, true);
}

// The abbreviations keep their link colour.
void TPaneLayout::miHrefConfigClick() {
    PickPaneColour(form_.Settings.DefHotSpotColor, false);
}

// A chosen colour that makes text hard to read is warned of: a background
// against the text and links, a link colour against the background.
void TPaneLayout::PickPaneColour(TColor& setting, bool background) {
    const QColor initial = ToQColor(setting);
    QColor chosen = platform::PickColor(&form_, initial);
    if (chosen != initial && !form_.Settings.NightScheme) {
        // The contrast correction is left out here on purpose of the check: the choice is measured
        // against the uncorrected colours, not against ones already moved to suit the old setting.
        const TPageColours page =
            DesktopPageColours(RolesOf(QApplication::palette()), StoredColours());
        if (background) {
            const std::vector<TRgb> inks{page.Text, page.ReferenceText, page.Link};
            // A background is compared with all three inks at once, so the colour offered has to
            // suit the text, the reference text and the links together.
            chosen = ReadableChoice(chosen, inks, NearestReadable(ToRgb(chosen), inks));
        } else {
            chosen = ReadableChoice(chosen, {page.Background},
                                    ShownWith(&TPageColours::Link, chosen).Link);
        }
    }
    // Also reached when the colour is unchanged; the same value is then written back and the panes
    // are brought into line with it.
    setting = FromQColor(chosen);
    ApplyPageColours();
}

void TPaneLayout::miFoundTextConfigClick() {
    TSettings& s = form_.Settings;
    // This setting is a text and not a TColor, so it is converted on the way in and again on the
    // way out.
    const QColor initial = ToQColor(HTMLToColor(s.SelTextColor));
    QColor chosen = platform::PickColor(&form_, initial);
    // Returning here keeps the text as the user wrote it; going on would replace a colour name by
    // its HTML form.
    if (chosen == initial)
        return;
    if (!s.NightScheme)
        chosen = ReadableChoice(chosen, {PageColours().Background},
                                ShownWith(&TPageColours::FoundText, chosen).FoundText);
    s.SelTextColor = ColorToHTML(FromQColor(chosen));
    ApplyPageColours();
}

// The verse gone to is a background of the reading pane's text and links.
void TPaneLayout::miMarkedVerseConfigClick() {
    TSettings& s = form_.Settings;
    const QColor initial = ToQColor(s.MarkedVerseColor);
    QColor chosen = platform::PickColor(&form_, initial);
    if (chosen == initial)
        return;
    if (!s.NightScheme) {
        const TPageColours page = PageColours();
        chosen = ReadableChoice(chosen, {page.Text, page.Link},
                                ShownWith(&TPageColours::MarkedVerse, chosen).MarkedVerse);
    }
    s.MarkedVerseColor = FromQColor(chosen);
    ApplyPageColours();
}

void TPaneLayout::miNightSchemeClick() {
    // The stored colours are not touched, so switching the scheme off brings the user's own
    // colours back.
    form_.Settings.NightScheme = !form_.Settings.NightScheme;
    form_.Ui().miNightScheme->setChecked(form_.Settings.NightScheme);
    ApplyPageColours();
}

void TPaneLayout::ApplyTextWidth() {
    // A missing comparison pane counts as inactive. The limit holds only with the option on and no
    // comparison running; 0 stands for no limit.
    const bool comparison = form_.ComparisonPane && form_.ComparisonPane->Active();
    form_.Ui().Browser->SetMaxLineCharacters(
        form_.Settings.Options.LimitTextWidth && !comparison ? kReadableLineCharacters : 0);
}

void TPaneLayout::StepFontSize(int points) {
    TSettings& s = form_.Settings;
    // The step starts from the size the reading pane shows, and the result goes to both settings.
    // With 12 in the reading pane, 10 in the reference panes and a step of 1, both become 13,
    // provided that lies within the limits.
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
    // The pane's own hidden flag is reversed. The pictures need no call here, because the change
    // of visibility reaches eventFilter.
    pages->setVisible(pages->isHidden());
}

void TPaneLayout::ShowMainPages() {
    form_.Ui().MainPages->setVisible(true);
}

void TPaneLayout::miToggleClick() {
    TSettings& s = form_.Settings;
    // Read before the pane is moved, since rearranging the splitter can change its size.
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
    // insertWidget moves a widget that is already in the splitter. The count includes the pane
    // itself, so count minus one is the last place: index 2 among three widgets.
    if (form_.Settings.MainPagesAlign == TAlign::Left)
        splitter->insertWidget(0, pages);
    else
        splitter->insertWidget(splitter->count() - 1, pages);
}

void TPaneLayout::SetPagesWidth(int width) {
    QSplitter* splitter = form_.Ui().Splitter1;
    // A splitter that has not been laid out yet can report less than the window's width, so the
    // larger of the two is shared out.
    const int total = std::max(splitter->width(), form_.width());
    QList<int> sizes;
    bool restGiven = false;
    // setSizes expects one number per widget in splitter order, hidden ones included. With a total
    // of 1000, a width of 300 and the pane last, the reading panel, the hidden preview and the
    // pane get 700, 0 and 300; with the pane first the list is 300, 700, 0.
    for (int i = 0; i < splitter->count(); ++i) {
        QWidget* widget = splitter->widget(i);
        if (widget == form_.Ui().MainPages) {
            sizes << width;
        } else if (!widget->isHidden() && !restGiven) {
            // The first other widget not hidden takes all the rest, and later ones get 0. A width
            // above the total leaves 0 rather than a negative size.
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
    // Reads the side and the hidden flag as they are now, so it has to be called after either has
    // changed. The ink comes from the palette, which is why palette changes call it too.
    const QIcon picture =
        TogglePicture(form_.Settings.MainPagesAlign == TAlign::Left, !ui.MainPages->isHidden(),
                      QApplication::palette().color(QPalette::WindowText));
    ui.ToggleButton->setIcon(picture);
    ui.miMainpanel->setIcon(picture);
}

bool TPaneLayout::eventFilter(QObject* watched, QEvent* event) {
    const TMainFormUi& ui = form_.Ui();
    // The scheme can reach the program through the application's palette or through the window's
    // own; either one brings the page colours and the pictures up to date.
    if ((watched == qApp && event->type() == QEvent::ApplicationPaletteChange) ||
        (watched == &form_ && event->type() == QEvent::PaletteChange)) {
        ApplyPageColours();
        ShowTogglePictures();
    } else if (watched == ui.MainPages &&
               (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        // The width it had in sight is the one kept for the next run.
        if (event->type() == QEvent::HideToParent && ui.MainPages->width() > 0 && form_.isVisible())
            form_.Settings.MainPagesWidth = ui.MainPages->width();
        // The events sent to the parent follow each explicit show or hide of the pane, even while
        // the window is not on screen. Code that calls setVisible on it can therefore leave the
        // pictures to this branch.
        ShowTogglePictures();
    } else if (watched == ui.AbridgBrowser && event->type() == QEvent::Show &&
               abbreviationsFor_ != form_.MainBook.IniFile)
        AbridgTabShow();
    // The base class returns false, so the watched object still receives its event.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Abbreviations

void TPaneLayout::AbridgTabShow() {
    const TBible& book = form_.MainBook;
    THtmlView* browser = form_.Ui().AbridgBrowser;
    // The code page is set before the lines are loaded, as they come in the module's own encoding.
    browser->SetCodePage(book.TextCodePage());
    browser->LoadLines(AbbreviationsPage(book));
    // Remembers the module this page was built for; eventFilter and ModuleChanged skip the work
    // while it is still the current one.
    abbreviationsFor_ = book.IniFile;
}

// A page not in sight is built when it is next shown.
void TPaneLayout::ModuleChanged() {
    // A page already in sight gets no Show event when the module changes, so it has to be rebuilt
    // here.
    if (abbreviationsFor_ != form_.MainBook.IniFile && form_.Ui().AbridgBrowser->isVisible())
        AbridgTabShow();
}
