#pragma once

// The layout of the main window and the look of its HTML panes: the
// right-hand pane shown or hidden and on which side, its width kept across
// runs, the abbreviations page; the fonts and colours of the reading pane and
// of the reference panes with the View menu's three font and three colour
// commands, and the font size keys of the reading pane. The panes ask this
// class for their font and colours; the values live in the window's settings
// so that they are saved at close.

#include "app/shell/page_colours.h"
#include "platform/html_view.h"
#include "text/string_procs.h"

#include <QObject>

#include <string>
#include <vector>

class TMainForm;
class QEvent;

// The length of the reading pane's lines, in average characters of its font,
// when they are not to take the whole width.
inline constexpr int kReadableLineCharacters = 75;

// `ink` as near as it can stay while readable on `ground`.
QColor ReadableOn(const QColor& ink, const QColor& ground);

class TPaneLayout : public QObject {
    Q_OBJECT

public:
    explicit TPaneLayout(TMainForm& form);

    void Connect();

    // The settings on the panes and the window (start-up). A font that is not
    // installed gives way to the default one, with a logged line.
    void ApplySettings();
    // The right-hand pane's width and visibility into the settings (close).
    void StoreLayout();

    // What the panes ask. Font names are 8-bit, as pages write them.
    std::string ReadingFontName() const;
    std::string ReferenceFontName() const;
    // The colour found words and memos are drawn in, as pages write it.
    std::string FoundTextColor() const;
    // The background of the verse gone to, as pages write it.
    std::string MarkedVerseColor() const;
    // The colours the pages are shown in: the night scheme's, or the settings
    // on the desktop's palette, made readable.
    TPageColours PageColours() const;
    THtmlStyle ReadingStyle() const;
    THtmlStyle ReferenceStyle() const;

    // View, Font.
    void miFontConfigClick();
    void miRefFontConfigClick();
    void miDialogFontConfigClick();
    // View, Colour.
    void miBGConfigClick();
    void miHrefConfigClick();
    void miFoundTextConfigClick();
    // The background of the verse gone to.
    void miMarkedVerseConfigClick();
    // The pages between the desktop's colours and the night scheme.
    void miNightSchemeClick();
    // The page colours on the panes again (the palette or a colour changed);
    // pages that write colours of their own are built again.
    void ApplyPageColours();
    // The reading pane's lines at a readable length, or the whole width, as
    // the settings ask; a comparison of translations has the whole width.
    void ApplyTextWidth();
    // "+" and "-" in the reading pane: the reading pane and the search,
    // dictionary, Strong's and commentary panes one point larger or smaller,
    // within kMinFontSize..kMaxFontSize.
    void StepFontSize(int points);

    // Shows or hides the right-hand pane.
    void ToggleButtonClick();
    // Shows it (before a page of it is chosen).
    void ShowMainPages();
    // Moves it to the other side of the reading panel.
    void miToggleClick();

    // The abbreviations of the books of the module being read.
    void AbridgTabShow();
    // The module being read changed.
    void ModuleChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panes the reference font and colours reach, in the order of the
    // settings: search, dictionary, Strong's, commentary, cross-references;
    // with `before` (the reading pane) first when given.
    std::vector<THtmlView*> ReferencePanes(THtmlView* before = nullptr) const;
    THtmlStyle AbbreviationsStyle() const;
    // The colour dialog for a colour setting, and the reading and reference
    // panes given the colour chosen.
    void PickPaneColour(TColor& setting, bool background);
    // `chosen`, or `nearest` when `chosen` falls short of a readable contrast
    // with `against` and the user takes `nearest` after the warning.
    QColor ReadableChoice(const QColor& chosen, const std::vector<TRgb>& against, TRgb nearest);
    // The colours a choice of `field` is shown in.
    TPageColours ShownWith(TRgb TPageColours::*field, const QColor& chosen) const;
    THtmlStyle AbbreviationsColours(THtmlStyle style) const;
    // The colours of the settings, before the palette and readability.
    TPageColours StoredColours() const;
    void PlacePages();
    void SetPagesWidth(int width);
    void ShowTogglePictures();
    // The reading pane's font that is installed, or the default one.
    std::string InstalledFont(const char* key, const std::string& name, const char* fallback);

    TMainForm& form_;
    std::string abbreviationsFor_; // descriptor of the module the page was built for
    TPageColours shownColours_;    // what the panes were last given
};
