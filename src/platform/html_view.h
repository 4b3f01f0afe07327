#pragma once

// The HTML display control of every pane: a QTextBrowser that takes pages as
// 8-bit text in a code page, as modules and pages are written, and reports link
// clicks with the link's target exactly as the page wrote it.

#include "text/files.h"

#include <QColor>
#include <QTextBrowser>

#include <string>
#include <string_view>
#include <vector>

// The look of the pages of a view, for what a page does not set itself.
struct THtmlStyle {
    QString FontFamily = QStringLiteral("Times New Roman");
    int FontSize = 12; // points
    QColor TextColor = Qt::black;
    QColor Background = Qt::white;
    QColor LinkColor = Qt::blue;
    bool UnderlineLinks = false;

    bool operator==(const THtmlStyle&) const = default;
};

class THtmlView : public QTextBrowser {
    Q_OBJECT

public:
    explicit THtmlView(QWidget* parent = nullptr);

    // The page: HTML as 8-bit text in CodePage(). Loading replaces the page,
    // scrolls to the top and keeps the source for SourceText().
    void LoadLines(const StringList& lines);
    void LoadHtml(std::string_view html);
    // Loads an HTML file (8-bit, CodePage()); false when it cannot be read. The
    // base folder becomes the file's folder.
    bool LoadFile(const QString& path);
    // The page as last loaded (8-bit).
    const std::string& SourceText() const { return source_; }
    // The page of `lines` as LoadLines shows it, for a long page of lines that
    // each stand on their own (search results): only its first lines are laid
    // out, as far as the view shows and a screen beyond; more follow as they
    // scroll into view, and all of it when something asks for the whole page
    // (the end key, select all, an anchor or a link beyond, a position below).
    void LoadLinesInParts(const StringList& lines);
    // The page shows all of SourceText().
    bool IsWhole() const { return shownSize_ == source_.size(); }
    void ShowWholePage();

    // Folder that relative links and pictures are taken from (ends in '/').
    // Pictures, style sheets and linked pages are read only from inside it or
    // the shared folder; a view without one takes them from the shared folder.
    void SetBaseFolder(const QString& folder);
    QString BaseFolder() const { return baseFolder_; }
    // The folder of the resources every page may use (the program folder).
    static void SetSharedFolder(const QString& folder);
    static QString SharedFolder();
    // The file that a page's `name` (relative to the base folder, or absolute)
    // stands for; empty, with a line to standard error, when it lies outside
    // the base and the shared folder (links followed).
    std::string PageFile(QString name) const;

    // The code page of the pages (1251 by default); SetCharset takes a Windows
    // character set number (204, 0, 161, ...).
    void SetCodePage(int codePage);
    void SetCharset(int charset);
    int CodePage() const { return codePage_; }
    // Text of the page's code page to and from Unicode.
    QString Decode(std::string_view bytes) const;
    std::string Encode(const QString& text) const;

    // Appearance of pages; applied to the current page (shown again where it
    // was scrolled to) and the next ones. A hidden view shows its page in the
    // new style when it is next shown.
    void SetStyle(const THtmlStyle& style);
    const THtmlStyle& Style() const { return style_; }

    // Shift with the arrow, page and Home/End keys selects text; without
    // Shift these keys scroll the page as they do in a view without a caret.
    void SetKeyboardSelection(bool on);

    // Links are reached with Ctrl+Down and Ctrl+Up (Tab leaves the view for the
    // next control). Focus that comes by Tab or Shift+Tab selects the first or
    // the last link in sight; Enter or Space opens the selected link.
    // SelectLink selects the next (or previous) link after (before) the
    // selection, wrapping around the page, and scrolls it into view; false when
    // the page has no link.
    bool SelectLink(bool next);
    // The target of the link the selection stands on; empty when none.
    QString SelectedLink() const;

    // Vertical scroll position, in the control's own units.
    int Position() const;
    void SetPosition(int position);
    // Scrolls to the anchor of that name (names compared without regard to case,
    // a leading '#' ignored); false when the page has no such anchor.
    bool ScrollToAnchorName(const QString& name);
    // Scrolls to the named anchor with some of the text before it in view: the
    // page stays at its top when the anchor is in the upper part of the view
    // there, else the anchor stands a quarter of the view's height down.
    bool ScrollToAnchorInContext(const QString& name);

    // Lines of at most `characters` average characters of the view's font,
    // as a centred column; 0 gives the lines the whole width.
    void SetMaxLineCharacters(int characters);
    int MaxLineCharacters() const { return maxLineCharacters_; }
    // The width of the text column in pixels: the cap of SetMaxLineCharacters
    // or the view's whole width.
    int TextColumnWidth() const;
    bool HasAnchor(const QString& name) const;
    // Document position of the named anchor (as ScrollToAnchorName finds it); -1 when none.
    int AnchorPosition(const QString& name) const;
    // Display positions of the anchors named `first`, `first` + 1, ... as far
    // as the page has them without a gap (verse anchors), in one pass over the page.
    std::vector<int> NumberedAnchorPositions(int first) const;
    // The page's <title>.
    QString DocumentTitle() const;
    // The name of the last anchor that starts at or before document position
    // `position` (0-based); empty when none does.
    QString AnchorNameBefore(int position) const;

    // Positions in the page source and in the text shown. A display position
    // counts the characters of the shown document from 1 (document position
    // + 1). DisplayPosition maps a 1-based byte position of the page source to
    // the display position of what the page shows from there on; a position
    // inside a tag, comment or entity maps to the place before that markup.
    // `pageText` is the page as the caller holds it: this page's lines may be
    // joined by LF or by CR LF.
    int DisplayPosition(std::string_view pageText, int sourcePosition) const;
    int DisplayPosition(int sourcePosition) const {
        return DisplayPosition(source_, sourcePosition);
    }
    // Selects `length` characters after the first `start` characters of the
    // shown text, without scrolling.
    void SelectDisplayRange(int start, int length);
    // Top of the line that holds display position `displayPosition`, in the
    // units of Position().
    int DisplayY(int displayPosition) const;

signals:
    // A link was activated (mouse or keyboard). `target` is the href exactly as
    // written in the page, decoded from the code page. Set *handled to stop the
    // control's own handling: unhandled "#anchor" targets are scrolled to and
    // targets ending in ".htm" or ".html" are loaded (relative to the base
    // folder; "page.htm#name" also scrolls to the anchor); anything else is
    // ignored.
    void HotSpotClicked(const QString& target, bool* handled);
    // A page link of the control's own handling named `path`, a file that
    // could not be read; the page shown stays.
    void PageNotFound(const QString& path);
    // Double click at a place of the page; `word` is the word under the pointer.
    void DoubleClicked(const QString& word);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void ApplyStyle();
    void ShowSource();
    void JoinLines(const StringList& lines);
    // A page in parts shows the lines up to `size` bytes of the source, at
    // least twice as many as it shows now, where it was scrolled to.
    void ShowMore(size_t size);
    // More of a page in parts when the end of what it shows comes within a
    // screen of the view.
    void ShowWhatComesIntoView();
    // The queries of the whole page see all of it.
    void WholePageForQuery() const;
    void Activate(const QString& target);
    void ScrollToDocumentPosition(int position);
    // Widens the page's side margins to keep its lines to the column.
    void FitTextColumn();
    int DocumentY(int position) const;

    bool ScrollKey(const QKeyEvent* event);
    static QString& SharedFolderRef();
    // Selects the link nearest the view's top (or bottom) edge inside it.
    bool SelectLinkInSight(bool first);
    void SelectLinkSpan(int start, int end);

    std::string source_;
    // How much of source_ the page shows, and where its lines end (a page in
    // parts is shown to the end of a line).
    size_t shownSize_ = 0;
    std::vector<size_t> lineEnds_;
    bool growing_ = false;
    QString baseFolder_;
    int codePage_ = 1251;
    THtmlStyle style_;
    // The page waits for the view to be shown to be laid out in a new style.
    bool restylePending_ = false;
    bool keyboardSelection_ = false;
    QString pressedAnchor_;
    QPoint pressPoint_;
    // Scroll position and anchor waiting for the view to be shown.
    int pendingPosition_ = -1;
    QString pendingAnchor_;
    bool pendingInContext_ = false;
    int maxLineCharacters_ = 0;
};
