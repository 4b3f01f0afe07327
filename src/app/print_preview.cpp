/*
 * Shows the reading pane's document as printed pages in place of the main panel and takes the
 * window's keys until it is closed. Opening records which actions and shortcuts were enabled,
 * disables them, lays the pages out and swaps the panels; closing undoes this from the record. Fit
 * and zoom commands set the mode and factor and then call PreviewBoxResize, which computes the
 * geometry and writes the factor back. Painting, mouse presses and keys arrive through
 * eventFilter, installed on two widgets for good and on the application just while the preview is
 * shown.
 */
#include "app/print_preview.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/printing.h"
#include "platform/html_view.h"
#include "platform/printed_pages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>

namespace {

// A magnifying glass with a plus: clicks on the page zoom.
QCursor ZoomCursor() {
    // Drawn at the first call and then kept, since a pixmap needs the application object to exist.
    static const QCursor cursor = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The wide white pass goes first: under the black lines of width 2 it leaves a white edge
        // of 1 on either side, so the glass shows on dark ground too.
        for (const auto& [color, width] :
             {std::pair(QColor(Qt::white), 4.0), std::pair(QColor(Qt::black), 2.0)}) {
            painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
            painter.drawEllipse(QPointF(12, 12), 8, 8);
            painter.drawLine(QPointF(18, 18), QPointF(28, 28));
            painter.drawLine(QPointF(8, 12), QPointF(16, 12));
            painter.drawLine(QPointF(12, 8), QPointF(12, 16));
        }
        // The painter lets go of the pixmap before the cursor is made from it.
        painter.end();
        // The hot spot is the centre of the lens, where the plus is, not the corner of the
        // picture.
        return QCursor(pixmap, 12, 12);
    }();
    return cursor;
}

int ScreenDpi(const QWidget* widget) {
    return widget->logicalDpiY();
}

} // namespace

TPrintPreview::TPrintPreview(TMainForm& form) : form_(form) {}

// Takes the application's filter off but does not go through Close, so no widget of the form is
// touched here.
TPrintPreview::~TPrintPreview() {
    if (shown_)
        qApp->removeEventFilter(this);
}

// To be called once: a second call would double the connections, and one click on the preview
// command would open the preview and close it again.
void TPrintPreview::Connect() {
    TMainFormUi& ui = form_.Ui();
    for (QAction* preview : {ui.PreviewButton, ui.miPrintPreview})
        connect(preview, &QAction::triggered, this, &TPrintPreview::PreviewButtonClick);
    ui.PB1->installEventFilter(this);
    ui.PreviewBox->installEventFilter(this);
    // Close puts back remembered states, which mean something only after Open, hence the test.
    connect(ui.PreviewCloseButton, &QPushButton::clicked, this, [this] {
        if (shown_)
            Close();
    });
    connect(ui.PreviewPrintButton, &QPushButton::clicked, this, [this] {
        if (form_.Printing)
            form_.Printing->PrintButtonClick();
    });
    connect(ui.PreviewPrevPageButton, &QPushButton::clicked, this, [this] {
        if (page_ > 0)
            ShowPreviewPage(page_ - 1);
    });
    connect(ui.PreviewNextPageButton, &QPushButton::clicked, this, [this] {
        if (page_ + 1 < PageCount())
            ShowPreviewPage(page_ + 1);
    });
    connect(ui.PreviewZoomInButton, &QPushButton::clicked, this, [this] { ZoomStep(true); });
    connect(ui.PreviewZoomOutButton, &QPushButton::clicked, this, [this] { ZoomStep(false); });
    // The mode stays set after the click, so later resizes of the box are laid out with it too,
    // until a zoom step makes it zmFree.
    connect(ui.PreviewFitPageButton, &QPushButton::clicked, this, [this] {
        zoomMode_ = zmFitHeight;
        PreviewBoxResize();
    });
    connect(ui.PreviewFitWidthButton, &QPushButton::clicked, this, [this] {
        zoomMode_ = zmFitWidth;
        PreviewBoxResize();
    });
}

// As a click on the middle of the box's view: the middle stays in view.
void TPrintPreview::ZoomStep(bool enlarge) {
    if (!shown_)
        return;
    TMainFormUi& ui = form_.Ui();
    QScrollArea* box = ui.PreviewBox;
    // The old size and the middle point are taken before PreviewBoxResize, which changes
    // PagePanel; the scroll bars are set after it, when their ranges fit the new size.
    const QSize old = ui.PagePanel->size();
    const QPoint centre = ui.PagePanel->mapFrom(box->viewport(), box->viewport()->rect().center());
    zoom_ = ZoomAfterClick(zoom_, enlarge);
    zoomMode_ = zmFree;
    PreviewBoxResize();
    box->horizontalScrollBar()->setValue(
        ScrollAfterZoom(ui.PagePanel->width(), centre.x(), old.width(), box->width()));
    box->verticalScrollBar()->setValue(
        ScrollAfterZoom(ui.PagePanel->height(), centre.y(), old.height(), box->height()));
}

int TPrintPreview::PageCount() const {
    return pages_ ? pages_->PageCount() : 0;
}

// While the preview is shown MainPages is hidden by Open, so the answer is the state remembered
// there, not the widget's own.
bool TPrintPreview::SidePanelVisible() const {
    return shown_ ? pagesWereVisible_ : !form_.Ui().MainPages->isHidden();
}

void TPrintPreview::PreviewButtonClick() {
    if (shown_)
        Close();
    else
        Open();
}

void TPrintPreview::Open() {
    TMainFormUi& ui = form_.Ui();
    pagesWereVisible_ = !ui.MainPages->isHidden();

    // Every state is taken before any changes: a menu item that follows an
    // action is disabled with it and would be remembered so.
    actions_.clear();
    for (QAction* action : form_.findChildren<QAction*>())
        actions_.emplace_back(action, action->isEnabled());
    shortcuts_.clear();
    for (QShortcut* shortcut : form_.findChildren<QShortcut*>())
        shortcuts_.emplace_back(shortcut, shortcut->isEnabled());
    // Disabled actions and shortcuts no longer catch their keys, so these come as key presses and
    // reach KeyDown.
    for (auto& [action, enabled] : actions_)
        action->setEnabled(false);
    for (auto& [shortcut, enabled] : shortcuts_)
        shortcut->setEnabled(false);
    // These two are enabled again so that the preview can be left by the same command that opened
    // it.
    ui.miFile->menuAction()->setEnabled(true);
    ui.miPrintPreview->setEnabled(true);

    // Each opening lays the page out anew.
    pages_.reset();
    // The pages are built on this printer, so it is made before them and, here as in Close, let go
    // only after them.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pages_ = std::make_unique<TPrintedPages>(*ui.Browser->document(), *printer_,
                                             form_.Printing ? form_.Printing->ReadingPaneLayout()
                                                            : TPrintLayout{});

    zoomMode_ = zmFitHeight;
    ShowPreviewPage(0);

    ui.MainPages->hide();
    ui.MainPanel->hide();
    ui.PreviewPanel->show();
    ui.PreviewBox->show();
    // The splitter lays its panes out now rather than when events next run:
    // the page is fitted to the box's final size.
    ui.Splitter1->refresh();
    ui.PB1->setCursor(ZoomCursor());
    // Set before the call below, which returns at once while it is false; resizes caused by
    // showing the panels above are ignored for the same reason.
    shown_ = true;
    PreviewBoxResize();
    ui.PreviewBox->setFocus();
    qApp->installEventFilter(this);
}

void TPrintPreview::Close() {
    TMainFormUi& ui = form_.Ui();
    // The filter and the flag go first, so that keys and resizes during the restoring no longer
    // act on the preview.
    qApp->removeEventFilter(this);
    shown_ = false;
    // What was disabled before stays so.
    for (auto& [action, enabled] : actions_)
        if (action)
            action->setEnabled(enabled);
    for (auto& [shortcut, enabled] : shortcuts_)
        if (shortcut)
            shortcut->setEnabled(enabled);
    actions_.clear();
    shortcuts_.clear();
    ui.PreviewBox->hide();
    ui.PreviewPanel->hide();
    ui.MainPanel->show();
    ui.Browser->setFocus();
    ui.MainPages->setVisible(pagesWereVisible_);
    ui.PB1->unsetCursor();
    pages_.reset();
    printer_.reset();
}

// The caller keeps `page` within 0 to PageCount() - 1; it is not checked here. Pages count from 0
// but are labelled from 1: page 0 of 5 reads "1 / 5", with the previous button disabled and the
// next one enabled.
void TPrintPreview::ShowPreviewPage(int page) {
    page_ = page;
    TMainFormUi& ui = form_.Ui();
    ui.PB1->update();
    const int count = PageCount();
    ui.PreviewPageLabel->setText(QStringLiteral("%1 / %2").arg(page_ + 1).arg(count));
    ui.PreviewPrevPageButton->setEnabled(page_ > 0);
    ui.PreviewNextPageButton->setEnabled(page_ + 1 < count);
}

void TPrintPreview::PreviewBoxResize() {
    if (!shown_ || !pages_)
        return;
    TMainFormUi& ui = form_.Ui();
    QScrollArea* box = ui.PreviewBox;
    // The box without its frame: scroll bars come and go with the page's size.
    const QSize client = box->contentsRect().size();
    const TPreviewPage page{pages_->PageSize().width(), pages_->PageSize().height(), pages_->DpiX(),
                            pages_->DpiY()};
    const TPreviewLayout layout =
        LayoutPreview(zoomMode_, zoom_, client.width(), client.height(), ScreenDpi(box), page);
    // Both bars are forced on or off by the layout, not left to the scroll area, which would
    // otherwise decide by itself and change the room for the page.
    const Qt::ScrollBarPolicy bars =
        layout.ScrollBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    box->setHorizontalScrollBarPolicy(bars);
    box->setVerticalScrollBarPolicy(bars);
    ui.ContainPanel->resize(layout.ContainWidth, layout.ContainHeight);
    ui.PagePanel->setGeometry(layout.PageLeft, layout.PageTop, layout.PageWidth, layout.PageHeight);
    // After a fit mode the factor reached is kept, so the next zoom step starts from the size on
    // screen and not from an older factor.
    zoom_ = layout.Factor;
}

void TPrintPreview::PB1Paint() {
    QWidget* paintBox = form_.Ui().PB1;
    QPainter painter(paintBox);
    // The white ground comes before the test, as the widget may be painted when there are no
    // pages.
    painter.fillRect(paintBox->rect(), Qt::white);
    if (!pages_ || page_ < 0 || page_ >= pages_->PageCount())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The painter works in the page's own units and scales them to the widget: a page 5000 units
    // wide on a widget of 500 pixels is drawn at 10 units a pixel, whatever the zoom.
    painter.setWindow(QRect(QPoint(0, 0), pages_->PageSize()));
    painter.setViewport(paintBox->rect());
    pages_->DrawPage(painter, page_);
}

// The left button enlarges, the right one reduces; other buttons change nothing.
void TPrintPreview::PB1MouseDown(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton && event.button() != Qt::RightButton)
        return;
    TMainFormUi& ui = form_.Ui();
    const QSize old = ui.PagePanel->size();
    zoom_ = ZoomAfterClick(zoom_, event.button() == Qt::LeftButton);
    zoomMode_ = zmFree;
    PreviewBoxResize();
    // The event's position was fixed when the press was delivered, so it still refers to the old
    // size although it is read after the resize.
    const QPoint click = event.position().toPoint();
    QScrollArea* box = ui.PreviewBox;
    box->horizontalScrollBar()->setValue(
        ScrollAfterZoom(ui.PagePanel->width(), click.x(), old.width(), box->width()));
    box->verticalScrollBar()->setValue(
        ScrollAfterZoom(ui.PagePanel->height(), click.y(), old.height(), box->height()));
}

void TPrintPreview::ScrollBy(bool vertical, int delta) {
    QScrollArea* box = form_.Ui().PreviewBox;
    QScrollBar* bar = vertical ? box->verticalScrollBar() : box->horizontalScrollBar();
    // Stops at the ends: at 30 in a range of 0 to 400, a step of -50 gives -20 and so 0.
    bar->setValue(std::clamp(bar->value() + delta, bar->minimum(), bar->maximum()));
}

void TPrintPreview::KeyDown(const QKeyEvent& event) {
    // Other modifiers are dropped, so keys of the numeric keypad work like the main ones.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QScrollBar* vertical = form_.Ui().PreviewBox->verticalScrollBar();
    // Control alone makes this branch, and it always returns: Control with Page Down does nothing,
    // while Shift with Page Down falls to the switch below and turns the page.
    if (modifiers == Qt::ControlModifier) {
        switch (event.key()) {
        case Qt::Key_Z:
            if (page_ > 0)
                ShowPreviewPage(page_ - 1);
            return;
        case Qt::Key_X:
            if (page_ + 1 < PageCount())
                ShowPreviewPage(page_ + 1);
            return;
        case Qt::Key_V:
            Close();
            return;
        case Qt::Key_P:
            if (form_.Printing)
                form_.Printing->PrintButtonClick();
            return;
        default:
            return;
        }
    }
    switch (event.key()) {
    case Qt::Key_PageDown:
        if (page_ + 1 < PageCount())
            ShowPreviewPage(page_ + 1);
        break;
    case Qt::Key_PageUp:
        if (page_ > 0)
            ShowPreviewPage(page_ - 1);
        break;
    case Qt::Key_Home:
        vertical->setValue(vertical->minimum());
        break;
    case Qt::Key_End:
        vertical->setValue(vertical->maximum());
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        ScrollBy(true, event.key() == Qt::Key_Up ? -50 : 50);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        ScrollBy(false, event.key() == Qt::Key_Left ? -50 : 50);
        break;
    case Qt::Key_Escape:
        Close();
        break;
    default:
        break;
    }
}

bool TPrintPreview::eventFilter(QObject* watched, QEvent* event) {
    TMainFormUi& ui = form_.Ui();
    if (watched == ui.PB1) {
        // Returning true keeps the widget's own handler from running, so PB1Paint does the whole
        // painting.
        if (event->type() == QEvent::Paint) {
            PB1Paint();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            PB1MouseDown(*static_cast<QMouseEvent*>(event));
            return true;
        }
    } else if (watched == ui.PreviewBox && event->type() == QEvent::Resize) {
        // The event is passed on afterwards, because the scroll area has to handle its resize as
        // well.
        PreviewBoxResize();
    } else if (shown_ && event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The application's filter sees events for every window. Keys for dialogs are left alone,
        // and so is the first delivery to the native window object, which is no QWidget.
        if (widget && widget->window() == &form_) {
            KeyDown(*static_cast<QKeyEvent*>(event));
            // Keys that KeyDown ignores are swallowed too, so Space does not press a focused
            // button during the preview.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
