#pragma once

// The print preview inside the main window: the reading pane's page laid out
// on the printer's pages, shown page by page in place of the reading panel,
// zoomed to the window's height at first and by clicks after; every key goes
// to it while it is shown, and the menus and toolbars rest but for the preview
// command.

#include "app/shell/preview_zoom.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QKeyEvent;
class QMouseEvent;
class QPrinter;
class QShortcut;
class TMainForm;
class TPrintedPages;

class TPrintPreview : public QObject {
    Q_OBJECT

public:
    explicit TPrintPreview(TMainForm& form);
    ~TPrintPreview() override;

    void Connect();

    // Opens the preview when none is shown, closes it otherwise.
    void PreviewButtonClick();
    bool IsShown() const { return shown_; }
    // Whether the side panel is visible once the preview is closed: as it was
    // before the preview while it is shown.
    bool SidePanelVisible() const;

    // Makes page `page` (from 0) current; a page outside the rendered ones is
    // not drawn.
    void ShowPreviewPage(int page);
    int CurrentPage() const { return page_; }
    int PageCount() const;
    int ZoomMode() const { return zoomMode_; }
    double Zoom() const { return zoom_; }

    void PreviewBoxResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open();
    void Close();
    void PB1Paint();
    void PB1MouseDown(const QMouseEvent& event);
    // The preview's keys; every key is taken.
    void KeyDown(const QKeyEvent& event);
    void ScrollBy(bool vertical, int delta);
    // The zoom buttons: 1.5 times larger or smaller, as a click on the page.
    void ZoomStep(bool enlarge);

    TMainForm& form_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<TPrintedPages> pages_;
    bool shown_ = false;
    int page_ = 0;
    int zoomMode_ = zmFitHeight;
    double zoom_ = 1.0;
    bool pagesWereVisible_ = true;
    std::vector<std::pair<QPointer<QAction>, bool>> actions_;
    std::vector<std::pair<QPointer<QShortcut>, bool>> shortcuts_;
};
