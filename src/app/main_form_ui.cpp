#include "app/main_form_ui.h"

#include "app/key_map.h"
#include "platform/html_view.h"
#include "ui/accessible_tabs.h"
#include "ui/form_building.h"
#include "ui/program_icon.h"
#include "ui/widgets.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {

QAction* NewAction(QWidget* form, const QString& caption, const QString& hint = {}) {
    auto* action = new QAction(caption, form);
    if (!hint.isEmpty())
        action->setToolTip(hint);
    return action;
}

QMenu* NewMenu(QWidget* form, const QString& title) {
    return new QMenu(title, form);
}

QIcon Icon(const QWidget* form, const char* themeName, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(themeName), form->style()->standardIcon(fallback));
}

QIcon Icon(const char* themeName) {
    return QIcon::fromTheme(QLatin1String(themeName));
}

// A menu item that stands for an action: choosing it runs the action, and it
// shows the action's caption, check mark, enabled state and shortcut. The
// caption is taken when the action's caption changes, so a caption of the item's own
// from the language file stays through a change of the enabled state. The
// shortcut is only shown: the action itself answers the key.
void BindToAction(QAction* item, QAction* action) {
    auto caption = std::make_shared<QString>();
    auto follow = [item, action, caption] {
        if (action->text() != *caption) {
            *caption = action->text();
            item->setText(*caption);
        }
        item->setCheckable(action->isCheckable());
        item->setChecked(action->isChecked());
        item->setEnabled(action->isEnabled());
        item->setShortcut(action->shortcut());
    };
    item->setShortcutContext(Qt::WidgetShortcut);
    follow();
    QObject::connect(action, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
}

// Opens `menu` on a right click in `widget`.
void AttachPopup(QWidget* widget, QMenu* menu) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint& position) {
                         QWidget* surface = widget;
                         if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
                             surface = area->viewport();
                         menu->setProperty("popupComponent", QVariant::fromValue<QObject*>(widget));
                         menu->setProperty("popupPosition", position);
                         menu->popup(surface->mapToGlobal(position));
                     });
}

// Context-menu items whose shortcuts act while `widget` has the focus.
void AddWidgetShortcuts(QWidget* widget, const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        widget->addAction(action);
    }
}

// A toolbar shows and hides its widgets through their toolbar actions; in a
// holder of their own they can be shown and hidden directly.
QWidget* InHolder(QWidget* widget) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(widget);
    holder->setSizePolicy(widget->sizePolicy());
    return holder;
}

// The pictures on the tabs of the study pane and of the notes editor, drawn so
// that the pane looks the same whatever icon theme the desktop has.
enum class PanePicture {
    Passage,
    Dictionary,
    Search,
    Strong,
    Comments,
    CrossReferences,
    Notes,
    Print,
    Font,
    Colour
};

void DrawPanePicture(QPainter& painter, PanePicture picture, const QColor& ink) {
    const QColor paper(0xfb, 0xfa, 0xf5);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(paper);
    switch (picture) {
    case PanePicture::Passage: {
        QPainterPath left;
        left.moveTo(12, 7);
        left.cubicTo(9, 5, 5, 5, 2.5, 6);
        left.lineTo(2.5, 19);
        left.cubicTo(5, 18, 9, 18, 12, 20);
        left.closeSubpath();
        QPainterPath right;
        right.moveTo(12, 7);
        right.cubicTo(15, 5, 19, 5, 21.5, 6);
        right.lineTo(21.5, 19);
        right.cubicTo(19, 18, 15, 18, 12, 20);
        right.closeSubpath();
        painter.drawPath(left);
        painter.drawPath(right);
        painter.setPen(QPen(ink, 1.0));
        for (double y : {10.0, 13.0, 16.0}) {
            painter.drawLine(QPointF(5, y), QPointF(9.5, y + 0.6));
            painter.drawLine(QPointF(14.5, y + 0.6), QPointF(19, y));
        }
        break;
    }
    case PanePicture::Dictionary:
        painter.drawRoundedRect(QRectF(5, 2.5, 14, 19), 1.5, 1.5);
        painter.drawLine(QPointF(8, 2.5), QPointF(8, 21.5));
        painter.setPen(QPen(ink, 1.2));
        painter.drawLine(QPointF(11, 8), QPointF(16, 8));
        painter.drawLine(QPointF(11, 11), QPointF(16, 11));
        break;
    case PanePicture::Search:
        painter.drawEllipse(QPointF(10, 10), 6, 6);
        painter.setPen(QPen(ink, 3.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    case PanePicture::Strong: {
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(15);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("αω"));
        break;
    }
    case PanePicture::Comments: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(2.5, 3.5, 19, 13), 3, 3);
        QPainterPath tail;
        tail.moveTo(6, 15);
        tail.lineTo(6, 21);
        tail.lineTo(11.5, 15);
        tail.closeSubpath();
        painter.drawPath(bubble.united(tail));
        painter.setPen(QPen(ink, 1.2));
        painter.drawLine(QPointF(6, 8), QPointF(18, 8));
        painter.drawLine(QPointF(6, 11.5), QPointF(15, 11.5));
        break;
    }
    case PanePicture::CrossReferences: {
        painter.setBrush(ink);
        painter.drawLine(QPointF(3, 8), QPointF(18, 8));
        painter.drawPolygon(QPolygonF({QPointF(21, 8), QPointF(16.5, 5), QPointF(16.5, 11)}));
        painter.drawLine(QPointF(21, 16), QPointF(6, 16));
        painter.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(7.5, 13), QPointF(7.5, 19)}));
        break;
    }
    case PanePicture::Notes: {
        QPainterPath sheet;
        sheet.moveTo(5, 2.5);
        sheet.lineTo(15, 2.5);
        sheet.lineTo(19, 6.5);
        sheet.lineTo(19, 21.5);
        sheet.lineTo(5, 21.5);
        sheet.closeSubpath();
        painter.drawPath(sheet);
        painter.drawPolyline(QPolygonF({QPointF(15, 2.5), QPointF(15, 6.5), QPointF(19, 6.5)}));
        painter.setPen(QPen(ink, 1.2));
        for (double y : {10.0, 13.5, 17.0})
            painter.drawLine(QPointF(8, y), QPointF(16, y));
        break;
    }
    case PanePicture::Print:
        painter.drawRect(QRectF(7, 3, 10, 6));
        painter.drawRoundedRect(QRectF(3, 9, 18, 8), 1.5, 1.5);
        painter.drawRect(QRectF(7, 14, 10, 7));
        break;
    case PanePicture::Font:
    case PanePicture::Colour: {
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(picture == PanePicture::Font ? 20 : 16);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, picture == PanePicture::Font ? 0 : -3, 24, 24), Qt::AlignCenter,
                         QStringLiteral("A"));
        if (picture == PanePicture::Colour) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xd0, 0x20, 0x20));
            painter.drawRect(QRectF(3, 18, 18, 4));
        }
        break;
    }
    }
}

QIcon PaneIcon(PanePicture picture, const QColor& ink) {
    return DrawnIcon(24, [&](QPainter& painter) { DrawPanePicture(painter, picture, ink); });
}

QVBoxLayout* PageLayout(QWidget* page) {
    return ::PageLayout(page, 4, 4);
}

} // namespace

void TMainFormUi::setupUi(QMainWindow* form) {
    form->setObjectName(QStringLiteral("MainForm"));
    form->setWindowTitle(QStringLiteral("Лекторикс"));
    form->setWindowIcon(ProgramIcon());
    form->resize(1024, 720);

    // Actions of the window.
    MAKE(ActNewWindow, NewAction(form, QStringLiteral("Новая вкладка")));
    MAKE(ActCloseWindow, NewAction(form, QStringLiteral("Закрыть вкладку")));
    MAKE(ActSearchWindow, NewAction(form, QStringLiteral("Поиск в окне")));
    ActSearchWindow->setCheckable(true);
    form->addActions({ActNewWindow, ActCloseWindow, ActSearchWindow});

    // Menu bar.
    MAKE(MenuToolbar, new QMenuBar(form));
    form->setMenuBar(MenuToolbar);

    MAKE(miFile, NewMenu(form, QStringLiteral("&Файл")));
    MAKE(miOpen, NewAction(form, QStringLiteral("Открыть...")));
    MAKE(miSave, NewAction(form, QStringLiteral("Сохранить как...")));
    MAKE(miPrint, NewAction(form, QStringLiteral("Печать")));
    MAKE(miPrintPreview, NewAction(form, QStringLiteral("Предварительный просмотр")));
    MAKE(miNewWindow, NewAction(form, {}));
    MAKE(miCloseWindow, NewAction(form, {}));
    MAKE(miAddM, NewAction(form, QStringLiteral("Установить/удалить модули")));
    MAKE(miExit, NewAction(form, QStringLiteral("Выход")));
    BindToAction(miNewWindow, ActNewWindow);
    BindToAction(miCloseWindow, ActCloseWindow);
    miFile->addActions({miOpen, miSave});
    miFile->addSeparator();
    miFile->addActions({miPrint, miPrintPreview});
    miFile->addSeparator();
    miFile->addActions({miNewWindow, miCloseWindow});
    miFile->addSeparator();
    miFile->addAction(miAddM);
    miFile->addSeparator();
    miFile->addAction(miExit);

    MAKE(miEdit, NewMenu(form, QStringLiteral("П&равка")));
    MAKE(miCopy, NewAction(form, QStringLiteral("Копировать выделенный текст")));
    MAKE(miCopyOptions, NewAction(form, QStringLiteral("Параметры копирования...")));
    MAKE(miSearch, NewAction(form, QStringLiteral("Поиск...")));
    MAKE(miQuickSearch, NewAction(form, QStringLiteral("Быстрый поиск...")));
    miEdit->addActions({miCopy, miCopyOptions});
    miEdit->addSeparator();
    miEdit->addActions({miSearch, miQuickSearch});

    MAKE(miView, NewMenu(form, QStringLiteral("&Вид")));
    MAKE(miMainpanel, NewAction(form, QStringLiteral("Главная панель")));
    MAKE(miToggle, NewAction(form, QStringLiteral("Переместить главную панель на другую сторону")));
    MAKE(miA, NewAction(form, QStringLiteral("Панель операций")));
    miA->setCheckable(true);
    miA->setChecked(true);
    MAKE(miSearchWindowVisible, NewAction(form, {}));
    BindToAction(miSearchWindowVisible, ActSearchWindow);
    MAKE(miZam, NewAction(form, QStringLiteral("Показывать заметки")));
    MAKE(miFonts, NewMenu(form, QStringLiteral("Шрифт")));
    MAKE(miFontConfig, NewAction(form, QStringLiteral("Шрифт главного окна")));
    MAKE(miRefFontConfig, NewAction(form, QStringLiteral("Шрифт справочников")));
    MAKE(miDialogFontConfig, NewAction(form, QStringLiteral("Шрифт диалоговых окон")));
    miFonts->addActions({miFontConfig, miRefFontConfig, miDialogFontConfig});
    MAKE(miColors, NewMenu(form, QStringLiteral("Цвет")));
    MAKE(miBGConfig, NewAction(form, QStringLiteral("Цвет фона окон")));
    MAKE(miHrefConfig, NewAction(form, QStringLiteral("Цвет гиперссылок")));
    MAKE(miFoundTextConfig, NewAction(form, QStringLiteral("Цвет найденного текста и заметок")));
    MAKE(miMarkedVerseConfig, NewAction(form, QStringLiteral("Цвет выделенного стиха")));
    miColors->addActions({miBGConfig, miHrefConfig, miFoundTextConfig, miMarkedVerseConfig});
    MAKE(miLanguage, NewMenu(form, QStringLiteral("Выбор языка")));
    miView->addActions({miMainpanel, miToggle});
    miView->addSeparator();
    miView->addActions({miA, miSearchWindowVisible, miZam});
    miView->addSeparator();
    miView->addMenu(miFonts);
    miView->addMenu(miColors);
    miView->addSeparator();
    miView->addMenu(miLanguage);

    MAKE(miOperations, NewMenu(form, QStringLiteral("&Операции")));
    MAKE(miOpenPassage, NewAction(form, QStringLiteral("Выбор отрывка")));
    MAKE(miQuickNav, NewAction(form, QStringLiteral("Быстрое открытие отрывка")));
    MAKE(miDic, NewAction(form, QStringLiteral("Словари")));
    MAKE(miStrong, NewAction(form, QStringLiteral("Номера Стронга")));
    miStrong->setCheckable(true);
    MAKE(miComments, NewAction(form, QStringLiteral("Комментарии")));
    MAKE(miXref, NewAction(form, QStringLiteral("Параллельные места")));
    MAKE(miParal, NewAction(form, QStringLiteral("Сравнение переводов")));
    MAKE(miNotepad, NewAction(form, QStringLiteral("Встроенный редактор")));
    MAKE(miOptions, NewAction(form, QStringLiteral("Настройки")));
    miOperations->addActions({miOpenPassage, miQuickNav});
    miOperations->addSeparator();
    miOperations->addActions({miDic, miStrong, miComments, miXref, miParal});
    miOperations->addSeparator();
    miOperations->addAction(miNotepad);
    miOperations->addSeparator();
    miOperations->addAction(miOptions);

    MAKE(miFavorites, NewMenu(form, QStringLiteral("&Любимые модули")));
    MAKE(miHotKey, NewAction(form, QStringLiteral("Выбрать любимые модули...")));
    miFavorites->addAction(miHotKey);
    miFavorites->addSeparator();
    // Until the favourites file names their modules, the items carry their own
    // names, which name no module.
    QAction** favorites[] = {&miHot1, &miHot2, &miHot3, &miHot4, &miHot5,
                             &miHot6, &miHot7, &miHot8, &miHot9, &miHot0};
    for (int i = 0; i < 10; ++i) {
        const int digit = (i + 1) % 10;
        const QString name = QStringLiteral("miHot%1").arg(digit);
        *favorites[i] = NewAction(form, name);
        (*favorites[i])->setObjectName(name);
        miFavorites->addAction(*favorites[i]);
    }

    MAKE(miHelpMenu, NewMenu(form, QStringLiteral("&Помощь")));
    MAKE(miHelp, NewAction(form, QStringLiteral("Справка")));
    MAKE(miSiteB, NewAction(form, QStringLiteral("Сайт программы")));
    MAKE(miSites, NewMenu(form, QStringLiteral("Сайты с дополнительными модулями")));
    MAKE(mi1, NewAction(form, QStringLiteral("Переводы Библии")));
    MAKE(mi2, NewAction(form, QStringLiteral("Словари и лексиконы")));
    MAKE(mi3, NewAction(form, QStringLiteral("Комментарии")));
    MAKE(mi4, NewAction(form, QStringLiteral("Христианские книги")));
    MAKE(mi5, NewAction(form, QStringLiteral("Аудиозаписи глав")));
    miSites->addActions({mi1, mi2, mi3, mi4, mi5});
    MAKE(miSiteMission, NewAction(form, QStringLiteral("Сайт издателя")));
    MAKE(miAboutMission, NewAction(form, QStringLiteral("Об издателе")));
    MAKE(miAboutText, NewAction(form, QStringLiteral("О текстах")));
    MAKE(miAbout, NewAction(form, QStringLiteral("О программе")));
    miHelpMenu->addAction(miHelp);
    miHelpMenu->addSeparator();
    miHelpMenu->addAction(miSiteB);
    miHelpMenu->addMenu(miSites);
    miHelpMenu->addAction(miSiteMission);
    miHelpMenu->addSeparator();
    miHelpMenu->addActions({miAboutMission, miAboutText, miAbout});

    for (QMenu* menu : {miFile, miEdit, miView, miOperations, miFavorites, miHelpMenu})
        MenuToolbar->addMenu(menu);

    // The operations toolbar.
    MAKE(MainToolbar, new QToolBar(QStringLiteral("Панель операций"), form));
    MainToolbar->setFloatable(true);
    MainToolbar->setMovable(true);
    MainToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    form->addToolBar(Qt::TopToolBarArea, MainToolbar);
    MAKE(BackButton,
         NewAction(form, QStringLiteral("Назад"), QStringLiteral("Назад по истории переходов")));
    BackButton->setIcon(Icon(form, "go-previous", QStyle::SP_ArrowBack));
    MAKE(ForwardButton,
         NewAction(form, QStringLiteral("Вперёд"), QStringLiteral("Вперёд по истории переходов")));
    ForwardButton->setIcon(Icon(form, "go-next", QStyle::SP_ArrowForward));
    MAKE(PrevChapterButton,
         NewAction(form, QStringLiteral("Пред. глава"), QStringLiteral("Предыдущая глава")));
    PrevChapterButton->setIcon(Icon(form, "go-up", QStyle::SP_ArrowUp));
    MAKE(NextChapterButton,
         NewAction(form, QStringLiteral("След. глава"), QStringLiteral("Следующая глава")));
    NextChapterButton->setIcon(Icon(form, "go-down", QStyle::SP_ArrowDown));
    MAKE(ToggleButton, NewAction(form, QStringLiteral("Панель"),
                                 QStringLiteral("Показать или скрыть главную панель")));
    ToggleButton->setIcon(Icon("view-split-left-right"));
    MAKE(CopyButton, NewAction(form, QStringLiteral("Копировать"),
                               QStringLiteral("Копировать выделенный текст")));
    CopyButton->setIcon(Icon("edit-copy"));
    MAKE(PrintButton, NewAction(form, QStringLiteral("Печать"), QStringLiteral("Печать")));
    PrintButton->setIcon(Icon("document-print"));
    MAKE(PreviewButton,
         NewAction(form, QStringLiteral("Просмотр"), QStringLiteral("Предварительный просмотр")));
    PreviewButton->setIcon(Icon("document-print-preview"));
    MAKE(StrongNumbersButton,
         NewAction(form, QStringLiteral("Стронг"), QStringLiteral("Номера Стронга")));
    MAKE(MemosButton,
         NewAction(form, QStringLiteral("Заметки"), QStringLiteral("Показывать заметки к стихам")));
    MAKE(SoundButton,
         NewAction(form, QStringLiteral("Звук"), QStringLiteral("Прослушать запись главы")));
    SoundButton->setIcon(Icon(form, "audio-volume-high", QStyle::SP_MediaVolume));
    MAKE(CopyrightButton, NewAction(form, QStringLiteral("©"),
                                    QStringLiteral("Сведения о тексте и авторских правах")));
    MAKE(LinksCB, new QComboBox);
    LinksCB->setToolTip(QStringLiteral("Найденные ссылки"));
    LinksCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LinksCB->setMinimumContentsLength(16);
    MainToolbar->addActions({BackButton, ForwardButton});
    MainToolbar->addSeparator();
    MainToolbar->addActions({PrevChapterButton, NextChapterButton});
    MainToolbar->addWidget(InHolder(LinksCB));
    MainToolbar->addSeparator();
    MainToolbar->addAction(ToggleButton);
    MainToolbar->addSeparator();
    MainToolbar->addActions({CopyButton, PrintButton, PreviewButton});
    MainToolbar->addSeparator();
    MainToolbar->addActions({StrongNumbersButton, MemosButton, SoundButton, CopyrightButton});

    // The search bar of the reading pane, on a row of its own.
    form->addToolBarBreak(Qt::TopToolBarArea);
    MAKE(SearchToolbar, new QToolBar(QStringLiteral("Поиск в окне"), form));
    SearchToolbar->setFloatable(true);
    SearchToolbar->setMovable(true);
    form->addToolBar(Qt::TopToolBarArea, SearchToolbar);
    MAKE(SearchInWindowPanel, new QLabel(QStringLiteral("Найти в тексте:")));
    MAKE(TBSearchBackward,
         NewAction(form, QStringLiteral("Назад"), QStringLiteral("Найти предыдущее")));
    TBSearchBackward->setIcon(Icon(form, "go-up", QStyle::SP_ArrowUp));
    MAKE(SearchEdit, new QLineEdit);
    SearchEdit->setMinimumWidth(240);
    SearchEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    MAKE(TBSearchForward,
         NewAction(form, QStringLiteral("Далее"), QStringLiteral("Найти следующее")));
    TBSearchForward->setIcon(Icon(form, "go-down", QStyle::SP_ArrowDown));
    SearchToolbar->addWidget(InHolder(SearchInWindowPanel));
    SearchToolbar->addAction(TBSearchBackward);
    SearchToolbar->addWidget(InHolder(SearchEdit));
    SearchToolbar->addAction(TBSearchForward);
    SearchToolbar->hide();

    // Central area.
    MAKE(Splitter1, new QSplitter(Qt::Horizontal, form));
    Splitter1->setChildrenCollapsible(false);
    form->setCentralWidget(Splitter1);

    // The reading panel: the reading pane, the information line, the tab strip.
    MAKE(MainPanel, new QWidget(Splitter1));
    MainPanel->setMinimumWidth(100);
    auto* mainLayout = new QVBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    MAKE(Browser, new THtmlView(MainPanel));
    mainLayout->addWidget(Browser, 1);
    MAKE(ComplexLinksPanel, new QWidget(MainPanel));
    auto* infoLayout = new QHBoxLayout(ComplexLinksPanel);
    infoLayout->setContentsMargins(4, 2, 4, 2);
    MAKE(TitleLabel, new TClickableLabel(ComplexLinksPanel));
    TitleLabel->setTextFormat(Qt::PlainText);
    TitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    TitleLabel->setMinimumHeight(TitleLabel->fontMetrics().height() + 2);
    infoLayout->addWidget(TitleLabel);
    mainLayout->addWidget(ComplexLinksPanel);
    MAKE(BibleTabs, new QTabBar(MainPanel));
    BibleTabs->setShape(QTabBar::RoundedSouth);
    BibleTabs->setExpanding(false);
    BibleTabs->setUsesScrollButtons(true);
    BibleTabs->setElideMode(Qt::ElideNone);
    mainLayout->addWidget(BibleTabs);
    MAKE(TRE, new QTextEdit(MainPanel));
    TRE->hide();

    MAKE(tab_menu, NewMenu(form, QStringLiteral("Вкладки")));
    MAKE(Close1, NewAction(form, {}));
    BindToAction(Close1, ActCloseWindow);
    tab_menu->addAction(Close1);
    AttachPopup(BibleTabs, tab_menu);

    MAKE(BrowserPopupMenu, NewMenu(form, QStringLiteral("Текст")));
    MAKE(miCopySelection, NewAction(form, QStringLiteral("Копировать выделенный текст")));
    MAKE(miCopyVerse, NewAction(form, QStringLiteral("Копировать стих")));
    MAKE(miCopyPassage, NewAction(form, QStringLiteral("Копировать отрывок")));
    MAKE(miAddBookmark, NewAction(form, QStringLiteral("Добавить закладку")));
    MAKE(miAddMemo, NewAction(form, QStringLiteral("Добавить заметку")));
    MAKE(miMemosToggle, NewAction(form, QStringLiteral("Показывать заметки")));
    miMemosToggle->setCheckable(true);
    MAKE(miCompare, NewAction(form, QStringLiteral("Сравнение переводов")));
    MAKE(miSearchWord, NewAction(form, QStringLiteral("Искать выделенное слово")));
    MAKE(miSearchWindow, NewAction(form, {}));
    BindToAction(miSearchWindow, ActSearchWindow);
    BrowserPopupMenu->addActions({miCopySelection, miCopyVerse, miCopyPassage});
    BrowserPopupMenu->addSeparator();
    BrowserPopupMenu->addActions({miAddBookmark, miAddMemo, miMemosToggle});
    BrowserPopupMenu->addSeparator();
    BrowserPopupMenu->addActions({miCompare, miSearchWord, miSearchWindow});
    AttachPopup(Browser, BrowserPopupMenu);
    AddWidgetShortcuts(Browser, {miCopySelection, miMemosToggle});

    // The study pane.
    MAKE(MainPages, new QTabWidget(Splitter1));
    MainPages->setMinimumWidth(100);
    MainPages->setUsesScrollButtons(true);
    MainPages->setElideMode(Qt::ElideNone);

    // Passage choice, history, bookmarks and abbreviations.
    MAKE(GoTab, new QWidget);
    auto* goLayout = PageLayout(GoTab);
    MAKE(GroupBox1, new QGroupBox(QStringLiteral("Переход"), GoTab));
    auto* addressLayout = new QGridLayout(GroupBox1);
    addressLayout->setContentsMargins(4, 4, 4, 4);
    addressLayout->setSpacing(2);
    MAKE(BooksCB, new QComboBox(GroupBox1));
    BooksCB->setToolTip(QStringLiteral("Модуль для чтения"));
    BooksCB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BooksCB->setMinimumContentsLength(10);
    MAKE(BookLB, new QListWidget(GroupBox1));
    BookLB->setToolTip(QStringLiteral("Книга"));
    MAKE(ChapterLB, new QListWidget(GroupBox1));
    ChapterLB->setToolTip(QStringLiteral("Глава"));
    ChapterLB->setFixedWidth(64);
    MAKE(GoEdit, new QLineEdit(GroupBox1));
    GoEdit->setToolTip(QStringLiteral("Ссылка на отрывок, например: Ин 3:16"));
    MAKE(AddressOKButton, new QPushButton(QStringLiteral("OK"), GroupBox1));
    AddressOKButton->setToolTip(QStringLiteral("Перейти к отрывку"));
    AddressOKButton->setFixedWidth(64);
    addressLayout->addWidget(BooksCB, 0, 0, 1, 2);
    addressLayout->addWidget(BookLB, 1, 0);
    addressLayout->addWidget(ChapterLB, 1, 1);
    addressLayout->addWidget(GoEdit, 2, 0);
    addressLayout->addWidget(AddressOKButton, 2, 1);
    addressLayout->setRowStretch(1, 1);
    goLayout->addWidget(GroupBox1, 3);

    MAKE(HistoryBookmarkPages, new QTabWidget(GoTab));
    MAKE(HistoryTab, new QWidget);
    MAKE(HistoryLB, new QListWidget(HistoryTab));
    PageLayout(HistoryTab)->addWidget(HistoryLB);
    MAKE(BookmarksTab, new QWidget);
    auto* bookmarksLayout = PageLayout(BookmarksTab);
    MAKE(BookmarksLB, new QListWidget(BookmarksTab));
    MAKE(BookmarkLabel, new QLabel(BookmarksTab));
    BookmarkLabel->setTextFormat(Qt::PlainText);
    BookmarkLabel->setWordWrap(true);
    BookmarkLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    BookmarkLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BookmarkLabel->setFrameShape(QFrame::StyledPanel);
    BookmarkLabel->setMinimumHeight(3 * BookmarkLabel->fontMetrics().lineSpacing());
    bookmarksLayout->addWidget(BookmarksLB, 1);
    bookmarksLayout->addWidget(BookmarkLabel);
    MAKE(AbridgTab, new QWidget);
    MAKE(AbridgBrowser, new THtmlView(AbridgTab));
    PageLayout(AbridgTab)->addWidget(AbridgBrowser);
    HistoryBookmarkPages->addTab(HistoryTab, QStringLiteral("История"));
    HistoryBookmarkPages->addTab(BookmarksTab, QStringLiteral("Закладки"));
    HistoryBookmarkPages->addTab(AbridgTab, QStringLiteral("Сокращения"));
    goLayout->addWidget(HistoryBookmarkPages, 2);

    MAKE(HistoryPopupMenu, NewMenu(form, QStringLiteral("История")));
    MAKE(miDeleteHistoryItem, NewAction(form, QStringLiteral("Удалить запись")));
    MAKE(miClearHistory, NewAction(form, QStringLiteral("Очистить историю")));
    HistoryPopupMenu->addActions({miDeleteHistoryItem, miClearHistory});
    AttachPopup(HistoryLB, HistoryPopupMenu);
    AddWidgetShortcuts(HistoryLB, {miDeleteHistoryItem, miClearHistory});

    MAKE(BookmarksPopupMenu, NewMenu(form, QStringLiteral("Закладки")));
    MAKE(miEditBookmark, NewAction(form, QStringLiteral("Редактировать закладку")));
    miEditBookmark->setVisible(false);
    MAKE(miDeleteBookmark, NewAction(form, QStringLiteral("Удалить закладку")));
    MAKE(miDeleteAllBookmarks, NewAction(form, QStringLiteral("Удалить все закладки...")));
    BookmarksPopupMenu->addActions({miEditBookmark, miDeleteBookmark, miDeleteAllBookmarks});
    AttachPopup(BookmarksLB, BookmarksPopupMenu);
    AddWidgetShortcuts(BookmarksLB, {miDeleteBookmark, miDeleteAllBookmarks});

    // Dictionaries.
    MAKE(DicTab, new QWidget);
    auto* dicLayout = PageLayout(DicTab);
    MAKE(DicFilterCB, new QComboBox(DicTab));
    DicFilterCB->setToolTip(QStringLiteral("Словари, из которых составлен список слов"));
    MAKE(DicEdit, new QLineEdit(DicTab));
    DicEdit->setToolTip(QStringLiteral("Слово для поиска в словарях"));
    MAKE(DicLB, new QListWidget(DicTab));
    MAKE(DicFoundSeveral, new QLabel(QStringLiteral("найдено в нескольких словарях:"), DicTab));
    DicFoundSeveral->setTextFormat(Qt::PlainText);
    MAKE(DicCB, new QComboBox(DicTab));
    DicCB->setToolTip(QStringLiteral("Словари, в которых найдено слово"));
    MAKE(DicBrowser, new THtmlView(DicTab));
    dicLayout->addWidget(DicFilterCB);
    dicLayout->addWidget(DicEdit);
    dicLayout->addWidget(DicLB, 2);
    dicLayout->addWidget(DicFoundSeveral);
    dicLayout->addWidget(DicCB);
    dicLayout->addWidget(DicBrowser, 3);

    // Search.
    MAKE(SearchTab, new QWidget);
    auto* searchLayout = PageLayout(SearchTab);
    MAKE(RGSearchIn, new TRadioGroup(QStringLiteral("Искать"), SearchTab));
    RGSearchIn->setItems({QStringLiteral("В активном модуле"), QStringLiteral("В словарях")});
    RGSearchIn->setItemIndex(0);
    searchLayout->addWidget(RGSearchIn);
    auto* queryLayout = new QGridLayout;
    queryLayout->setSpacing(2);
    MAKE(SearchCB, new QComboBox(SearchTab));
    SearchCB->setEditable(true);
    SearchCB->setInsertPolicy(QComboBox::NoInsert);
    // A search may tell case: the completion offers only entries that begin
    // with the very letters typed, and Enter keeps them as typed.
    SearchCB->completer()->setCaseSensitivity(Qt::CaseSensitive);
    SearchCB->setToolTip(QStringLiteral("Слова для поиска"));
    SearchCB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SearchCB->setMinimumContentsLength(8);
    MAKE(FindButton, new QPushButton(QStringLiteral("Найти"), SearchTab));
    FindButton->setDefault(true);
    MAKE(CBList, new QComboBox(SearchTab));
    CBList->setToolTip(QStringLiteral("Где искать"));
    CBList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBList->setMinimumContentsLength(8);
    MAKE(CBQty, new QComboBox(SearchTab));
    CBQty->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
                     QStringLiteral("300"), QStringLiteral("*")});
    CBQty->setCurrentIndex(0);
    CBQty->setToolTip(QStringLiteral("Результатов на странице"));
    MAKE(SearchLabel, new QLabel(SearchTab));
    SearchLabel->setTextFormat(Qt::PlainText);
    SearchLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MAKE(SearchOptionsButton, new QPushButton(QStringLiteral("Больше"), SearchTab));
    SearchOptionsButton->setToolTip(QStringLiteral("Показать или скрыть параметры поиска"));
    for (QWidget* widget : {static_cast<QWidget*>(FindButton), static_cast<QWidget*>(CBQty),
                            static_cast<QWidget*>(SearchOptionsButton)})
        widget->setFixedWidth(72);
    queryLayout->addWidget(SearchCB, 0, 0);
    queryLayout->addWidget(FindButton, 0, 1);
    queryLayout->addWidget(CBList, 1, 0);
    queryLayout->addWidget(CBQty, 1, 1);
    queryLayout->addWidget(SearchLabel, 2, 0);
    queryLayout->addWidget(SearchOptionsButton, 2, 1);
    queryLayout->setColumnStretch(0, 1);
    searchLayout->addLayout(queryLayout);
    MAKE(SearchOptionsPanel, new QFrame(SearchTab));
    SearchOptionsPanel->setFrameShape(QFrame::StyledPanel);
    auto* optionsLayout = new QVBoxLayout(SearchOptionsPanel);
    optionsLayout->setContentsMargins(4, 2, 4, 2);
    optionsLayout->setSpacing(2);
    MAKE(CBAll, new QCheckBox(QStringLiteral("любое из слов"), SearchOptionsPanel));
    MAKE(CBPhrase, new QCheckBox(QStringLiteral("соблюдать порядок слов"), SearchOptionsPanel));
    MAKE(CBExactPhrase, new QCheckBox(QStringLiteral("ищем точную фразу"), SearchOptionsPanel));
    MAKE(CBParts, new QCheckBox(QStringLiteral("ищем слова целиком"), SearchOptionsPanel));
    MAKE(CBCase, new QCheckBox(QStringLiteral("различать регистры"), SearchOptionsPanel));
    MAKE(CBCutResults, new QCheckBox(QStringLiteral("Усекать стихи"), SearchOptionsPanel));
    CBCutResults->setToolTip(QStringLiteral("Выводить только несколько первых строк стиха"));
    CBParts->setChecked(true); // whole words unless the user asks for parts of words
    for (QCheckBox* box : {CBAll, CBPhrase, CBExactPhrase, CBParts, CBCase, CBCutResults})
        optionsLayout->addWidget(box);
    SearchOptionsPanel->hide();
    searchLayout->addWidget(SearchOptionsPanel);
    MAKE(SearchBrowser, new THtmlView(SearchTab));
    searchLayout->addWidget(SearchBrowser, 1);

    // Strong's lexicon.
    MAKE(StrongTab, new QWidget);
    auto* strongLayout = PageLayout(StrongTab);
    auto* numberLayout = new QHBoxLayout;
    numberLayout->setSpacing(2);
    MAKE(StrongEdit, new QLineEdit(StrongTab));
    StrongEdit->setToolTip(QStringLiteral("Номер Стронга; еврейские номера начинаются с 0"));
    MAKE(SearchStrongButton, new QPushButton(QStringLiteral("Поиск"), StrongTab));
    SearchStrongButton->setToolTip(QStringLiteral("Найти стихи с этим номером"));
    numberLayout->addWidget(StrongEdit, 1);
    numberLayout->addWidget(SearchStrongButton);
    strongLayout->addLayout(numberLayout);
    MAKE(StrongLB, new QListWidget(StrongTab));
    StrongLB->setToolTip(QStringLiteral("Просмотренные номера"));
    StrongLB->setMaximumHeight(6 * StrongLB->fontMetrics().lineSpacing());
    strongLayout->addWidget(StrongLB);
    MAKE(DictChapterLabel, new QLabel(QStringLiteral("Словарная статья:"), StrongTab));
    strongLayout->addWidget(DictChapterLabel);
    MAKE(StrongBrowser, new THtmlView(StrongTab));
    strongLayout->addWidget(StrongBrowser, 1);

    // Commentaries.
    MAKE(CommentsTab, new QWidget);
    auto* commentsLayout = PageLayout(CommentsTab);
    MAKE(Panel4, new QWidget(CommentsTab));
    auto* panel4Layout = new QHBoxLayout(Panel4);
    panel4Layout->setContentsMargins(0, 0, 0, 0);
    MAKE(CommentsCB, new QComboBox(Panel4));
    CommentsCB->setToolTip(QStringLiteral("Комментарий или перевод"));
    CommentsCB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CommentsCB->setMinimumContentsLength(10);
    panel4Layout->addWidget(CommentsCB);
    commentsLayout->addWidget(Panel4);
    MAKE(CommentsBrowser, new THtmlView(CommentsTab));
    commentsLayout->addWidget(CommentsBrowser, 1);

    // Cross-references.
    MAKE(XRefTab, new QWidget);
    MAKE(XRefBrowser, new THtmlView(XRefTab));
    PageLayout(XRefTab)->addWidget(XRefBrowser);

    // Personal notes.
    MAKE(MemoTab, new QWidget);
    auto* memoLayout = PageLayout(MemoTab);
    MAKE(MemoLabel, new QLabel(QStringLiteral("...."), MemoTab));
    MemoLabel->setTextFormat(Qt::PlainText);
    MemoLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MAKE(TREMemo, new QTextEdit(MemoTab));
    QFont memoFont(QStringLiteral("Times New Roman"));
    memoFont.setPixelSize(16);
    TREMemo->setFont(memoFont);
    TREMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MAKE(MemosToolBar, new QToolBar(QStringLiteral("Редактор"), MemoTab));
    MemosToolBar->setFloatable(false);
    MemosToolBar->setMovable(false);
    MemosToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QColor memoInk = MemosToolBar->palette().color(QPalette::WindowText);
    MAKE(TBMemoOpen,
         NewAction(form, QStringLiteral("Открыть"), QStringLiteral("Открыть файл заметок")));
    TBMemoOpen->setIcon(Icon(form, "document-open", QStyle::SP_DialogOpenButton));
    MAKE(TBMemoSave,
         NewAction(form, QStringLiteral("Сохранить"), QStringLiteral("Сохранить заметки в файл")));
    TBMemoSave->setIcon(Icon(form, "document-save", QStyle::SP_DialogSaveButton));
    MAKE(TBMemoPrint,
         NewAction(form, QStringLiteral("Печать"), QStringLiteral("Напечатать заметки")));
    TBMemoPrint->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print"), PaneIcon(PanePicture::Print, memoInk)));
    MAKE(TBMemoFont,
         NewAction(form, QStringLiteral("Шрифт"), QStringLiteral("Шрифт выделенного текста")));
    TBMemoFont->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-font"),
                                         PaneIcon(PanePicture::Font, memoInk)));
    MAKE(TBMemoBold, NewAction(form, QStringLiteral("Ж"), QStringLiteral("Полужирный")));
    TBMemoBold->setIcon(Icon("format-text-bold"));
    MAKE(TBMemoItalic, NewAction(form, QStringLiteral("К"), QStringLiteral("Курсив")));
    TBMemoItalic->setIcon(Icon("format-text-italic"));
    MAKE(TBMemoUnderline, NewAction(form, QStringLiteral("Ч"), QStringLiteral("Подчёркнутый")));
    TBMemoUnderline->setIcon(Icon("format-text-underline"));
    MAKE(TBMemoPainter,
         NewAction(form, QStringLiteral("Цвет"), QStringLiteral("Цвет выделенного текста")));
    TBMemoPainter->setIcon(QIcon::fromTheme(QStringLiteral("format-text-color"),
                                            PaneIcon(PanePicture::Colour, memoInk)));
    QFont styleFont = MemosToolBar->font();
    styleFont.setBold(true);
    TBMemoBold->setFont(styleFont);
    styleFont.setBold(false);
    styleFont.setItalic(true);
    TBMemoItalic->setFont(styleFont);
    styleFont.setItalic(false);
    styleFont.setUnderline(true);
    TBMemoUnderline->setFont(styleFont);
    MemosToolBar->addActions({TBMemoOpen, TBMemoSave, TBMemoPrint});
    MemosToolBar->addSeparator();
    MemosToolBar->addActions(
        {TBMemoFont, TBMemoBold, TBMemoItalic, TBMemoUnderline, TBMemoPainter});
    memoLayout->addWidget(MemoLabel);
    memoLayout->addWidget(TREMemo, 1);
    memoLayout->addWidget(MemosToolBar);

    // The tabs show pictures only; their hints name the pages.
    const struct {
        QWidget* page;
        PanePicture picture;
        const char16_t* hint;
    } pages[] = {
        {GoTab, PanePicture::Passage, u"Выбор книги для просмотра"},
        {DicTab, PanePicture::Dictionary, u"Словари"},
        {SearchTab, PanePicture::Search, u"Поиск"},
        {StrongTab, PanePicture::Strong, u"Номера стронга"},
        {CommentsTab, PanePicture::Comments, u"Комментарии к тексту Библии"},
        {XRefTab, PanePicture::CrossReferences, u"Параллельные места"},
        {MemoTab, PanePicture::Notes, u"Личные заметки"},
    };
    const QColor ink = MainPages->palette().color(QPalette::WindowText);
    MainPages->setIconSize(QSize(16, 16));
    for (const auto& page : pages) {
        const int index = MainPages->addTab(page.page, PaneIcon(page.picture, ink), QString());
        MainPages->setTabToolTip(index, QString::fromUtf16(page.hint));
    }
    NameTabsByPage(MainPages->tabBar());
    MainPages->setCurrentWidget(GoTab);

    MAKE(RefPopupMenu, NewMenu(form, QStringLiteral("Справочник")));
    MAKE(miRefCopy, NewAction(form, QStringLiteral("Копировать")));
    MAKE(miRefPrint, NewAction(form, QStringLiteral("Печатать")));
    RefPopupMenu->addActions({miRefCopy, miRefPrint});
    for (THtmlView* pane :
         {DicBrowser, StrongBrowser, SearchBrowser, CommentsBrowser, XRefBrowser, AbridgBrowser})
        AttachPopup(pane, RefPopupMenu);

    // The print preview: a row of buttons over a page on a dark background in
    // a scroll box. The buttons take no focus: the preview's keys stay with it.
    MAKE(PreviewPanel, new QWidget(Splitter1));
    auto* previewLayout = new QVBoxLayout(PreviewPanel);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    MAKE(PreviewBar, new QWidget(PreviewPanel));
    auto* barLayout = new QHBoxLayout(PreviewBar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    auto previewButton = [this](QPushButton*& button, const char* name, const QString& caption,
                                const QString& hint) {
        button = Named(new QPushButton(caption, PreviewBar), name);
        button->setToolTip(hint);
        button->setFocusPolicy(Qt::NoFocus);
    };
    previewButton(PreviewCloseButton, "PreviewCloseButton", QStringLiteral("Закрыть"),
                  QStringLiteral("Закрыть просмотр (Esc, Ctrl+V)"));
    previewButton(PreviewPrintButton, "PreviewPrintButton", QStringLiteral("Печать"),
                  QStringLiteral("Печать (Ctrl+P)"));
    previewButton(PreviewPrevPageButton, "PreviewPrevPageButton",
                  QStringLiteral("Предыдущая страница"),
                  QStringLiteral("Предыдущая страница (Page Up, Ctrl+Z)"));
    MAKE(PreviewPageLabel, new QLabel(PreviewBar));
    PreviewPageLabel->setAlignment(Qt::AlignCenter);
    previewButton(PreviewNextPageButton, "PreviewNextPageButton",
                  QStringLiteral("Следующая страница"),
                  QStringLiteral("Следующая страница (Page Down, Ctrl+X)"));
    previewButton(PreviewZoomOutButton, "PreviewZoomOutButton", QStringLiteral("Уменьшить"),
                  QStringLiteral("Уменьшить (правая кнопка мыши на странице)"));
    previewButton(PreviewZoomInButton, "PreviewZoomInButton", QStringLiteral("Увеличить"),
                  QStringLiteral("Увеличить (левая кнопка мыши на странице)"));
    previewButton(PreviewFitPageButton, "PreviewFitPageButton", QStringLiteral("Страница целиком"),
                  QStringLiteral("Страница целиком по высоте окна"));
    previewButton(PreviewFitWidthButton, "PreviewFitWidthButton", QStringLiteral("По ширине"),
                  QStringLiteral("Страница по ширине окна"));
    const std::initializer_list<std::initializer_list<QWidget*>> groups = {
        {PreviewCloseButton, PreviewPrintButton},
        {PreviewPrevPageButton, PreviewPageLabel, PreviewNextPageButton},
        {PreviewZoomOutButton, PreviewZoomInButton, PreviewFitPageButton, PreviewFitWidthButton}};
    for (const auto& group : groups) {
        if (group.begin() != groups.begin()->begin())
            barLayout->addSpacing(12);
        for (QWidget* item : group)
            barLayout->addWidget(item);
    }
    barLayout->addStretch(1);
    previewLayout->addWidget(PreviewBar);
    MAKE(PreviewBox, new QScrollArea(PreviewPanel));
    previewLayout->addWidget(PreviewBox, 1);
    PreviewBox->setWidgetResizable(false);
    MAKE(ContainPanel, new QWidget);
    ContainPanel->setAutoFillBackground(true);
    QPalette containPalette = ContainPanel->palette();
    containPalette.setColor(QPalette::Window, containPalette.color(QPalette::Dark));
    ContainPanel->setPalette(containPalette);
    ContainPanel->resize(640, 860);
    MAKE(PagePanel, new QFrame(ContainPanel));
    PagePanel->setAutoFillBackground(true);
    QPalette pagePalette = PagePanel->palette();
    pagePalette.setColor(QPalette::Window, Qt::white);
    PagePanel->setPalette(pagePalette);
    PagePanel->setGeometry(10, 10, 620, 840);
    auto* pageLayout = new QVBoxLayout(PagePanel);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    MAKE(PB1, new QWidget(PagePanel));
    pageLayout->addWidget(PB1);
    PreviewBox->setWidget(ContainPanel);
    PreviewBox->hide();
    PreviewPanel->hide();

    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // The study pane's design width: room for all of its tabs.
    const int pagesWidth = qMax(300, MainPages->tabBar()->sizeHint().width() + 8);
    Splitter1->setSizes({form->width() - pagesWidth, pagesWidth});

    // The names a screen reader gives the controls that show no caption of
    // their own, and the side panel's pages (their tabs show pictures only).
    const struct {
        QWidget* widget;
        const char16_t* name;
    } names[] = {
        {LinksCB, u"Ссылки в тексте"},
        {SearchEdit, u"Искать на странице"},
        {MainPages, u"Боковая панель"},
        {GoTab, u"Выбор отрывка"},
        {BookLB, u"Книги"},
        {ChapterLB, u"Главы"},
        {HistoryBookmarkPages, u"История и закладки"},
        {HistoryLB, u"История"},
        {BookmarksLB, u"Закладки"},
        {AbridgBrowser, u"Сокращения"},
        {DicTab, u"Словари"},
        {DicEdit, u"Слово"},
        {DicLB, u"Слова словарей"},
        {DicCB, u"Словари со словом"},
        {DicBrowser, u"Статья словаря"},
        {SearchTab, u"Поиск"},
        {SearchCB, u"Слова для поиска"},
        {SearchBrowser, u"Результаты поиска"},
        {StrongTab, u"Номера Стронга"},
        {StrongEdit, u"Номер Стронга"},
        {StrongLB, u"Просмотренные номера"},
        {StrongBrowser, u"Статья словаря Стронга"},
        {CommentsTab, u"Комментарии"},
        {CommentsBrowser, u"Комментарий"},
        {XRefTab, u"Параллельные места"},
        {XRefBrowser, u"Параллельные места"},
        {MemoTab, u"Личные заметки"},
        {TREMemo, u"Заметка"},
        {PreviewBox, u"Предварительный просмотр"},
    };
    for (const auto& [widget, name] : names) {
        widget->setAccessibleName(QString::fromUtf16(name));
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(widget->accessibleName());
    }
    // What the pages and lists are for, and the keys of a page's links.
    const struct {
        QWidget* widget;
        const char16_t* about;
    } descriptions[] = {
        {Browser, u"Текст главы; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {SearchBrowser, u"Найденные стихи; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {DicBrowser, u"Статья выбранного слова; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {StrongBrowser, u"Статья номера Стронга; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {CommentsBrowser, u"Комментарий к стиху; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {XRefBrowser, u"Места, параллельные стиху; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {AbridgBrowser, u"Сокращения названий книг"},
        {BookLB, u"Книги модуля"},
        {ChapterLB, u"Главы книги"},
        {HistoryLB, u"Прочитанные места, последнее сверху; Enter открывает место"},
        {BookmarksLB, u"Закладки с заметками"},
        {DicLB, u"Слова словарей; Enter показывает статью"},
        {StrongLB, u"Просмотренные номера Стронга"},
    };
    for (const auto& [widget, about] : descriptions)
        widget->setAccessibleDescription(QString::fromUtf16(about));
    // Only copies rich text; never shown, never focused.
    TRE->setFocusPolicy(Qt::NoFocus);

    MAKE(TrayIcon, new QSystemTrayIcon(form));
    TrayIcon->setToolTip(form->windowTitle());

    // The items' shortcuts come from the keyboard map.
    const auto components = Components();
    for (const TShortcut& shortcut : MenuShortcuts()) {
        const QLatin1String item(shortcut.Item.data(), qsizetype(shortcut.Item.size()));
        for (const auto& [name, object] : components)
            if (name == item)
                if (auto* action = qobject_cast<QAction*>(object))
                    action->setShortcut(shortcut.Key);
    }
}

#undef MAKE

QList<std::pair<QString, QObject*>> TMainFormUi::Components() const {
    QList<std::pair<QString, QObject*>> list;
#define COMPONENT(member) list.append({QStringLiteral(#member), member})
    COMPONENT(MenuToolbar);
    COMPONENT(miFile);
    COMPONENT(miOpen);
    COMPONENT(miSave);
    COMPONENT(miPrint);
    COMPONENT(miPrintPreview);
    COMPONENT(miNewWindow);
    COMPONENT(miCloseWindow);
    COMPONENT(miAddM);
    COMPONENT(miExit);
    COMPONENT(miEdit);
    COMPONENT(miCopy);
    COMPONENT(miCopyOptions);
    COMPONENT(miSearch);
    COMPONENT(miQuickSearch);
    COMPONENT(miView);
    COMPONENT(miMainpanel);
    COMPONENT(miToggle);
    COMPONENT(miA);
    COMPONENT(miSearchWindowVisible);
    COMPONENT(miZam);
    COMPONENT(miFonts);
    COMPONENT(miFontConfig);
    COMPONENT(miRefFontConfig);
    COMPONENT(miDialogFontConfig);
    COMPONENT(miColors);
    COMPONENT(miBGConfig);
    COMPONENT(miHrefConfig);
    COMPONENT(miFoundTextConfig);
    COMPONENT(miMarkedVerseConfig);
    COMPONENT(miLanguage);
    COMPONENT(miOperations);
    COMPONENT(miOpenPassage);
    COMPONENT(miQuickNav);
    COMPONENT(miDic);
    COMPONENT(miStrong);
    COMPONENT(miComments);
    COMPONENT(miXref);
    COMPONENT(miParal);
    COMPONENT(miNotepad);
    COMPONENT(miOptions);
    COMPONENT(miFavorites);
    COMPONENT(miHotKey);
    COMPONENT(miHot1);
    COMPONENT(miHot2);
    COMPONENT(miHot3);
    COMPONENT(miHot4);
    COMPONENT(miHot5);
    COMPONENT(miHot6);
    COMPONENT(miHot7);
    COMPONENT(miHot8);
    COMPONENT(miHot9);
    COMPONENT(miHot0);
    COMPONENT(miHelpMenu);
    COMPONENT(miHelp);
    COMPONENT(miSiteB);
    COMPONENT(miSites);
    COMPONENT(mi1);
    COMPONENT(mi2);
    COMPONENT(mi3);
    COMPONENT(mi4);
    COMPONENT(mi5);
    COMPONENT(miSiteMission);
    COMPONENT(miAboutMission);
    COMPONENT(miAboutText);
    COMPONENT(miAbout);
    COMPONENT(ActNewWindow);
    COMPONENT(ActCloseWindow);
    COMPONENT(ActSearchWindow);
    COMPONENT(MainToolbar);
    COMPONENT(BackButton);
    COMPONENT(ForwardButton);
    COMPONENT(PrevChapterButton);
    COMPONENT(NextChapterButton);
    COMPONENT(ToggleButton);
    COMPONENT(CopyButton);
    COMPONENT(PrintButton);
    COMPONENT(PreviewButton);
    COMPONENT(StrongNumbersButton);
    COMPONENT(MemosButton);
    COMPONENT(SoundButton);
    COMPONENT(CopyrightButton);
    COMPONENT(LinksCB);
    COMPONENT(SearchToolbar);
    COMPONENT(SearchInWindowPanel);
    COMPONENT(TBSearchBackward);
    COMPONENT(SearchEdit);
    COMPONENT(TBSearchForward);
    COMPONENT(Splitter1);
    COMPONENT(MainPanel);
    COMPONENT(Browser);
    COMPONENT(ComplexLinksPanel);
    COMPONENT(TitleLabel);
    COMPONENT(BibleTabs);
    COMPONENT(tab_menu);
    COMPONENT(Close1);
    COMPONENT(TRE);
    COMPONENT(BrowserPopupMenu);
    COMPONENT(miCopySelection);
    COMPONENT(miCopyVerse);
    COMPONENT(miCopyPassage);
    COMPONENT(miAddBookmark);
    COMPONENT(miAddMemo);
    COMPONENT(miMemosToggle);
    COMPONENT(miCompare);
    COMPONENT(miSearchWord);
    COMPONENT(miSearchWindow);
    COMPONENT(RefPopupMenu);
    COMPONENT(miRefCopy);
    COMPONENT(miRefPrint);
    COMPONENT(MainPages);
    COMPONENT(GoTab);
    COMPONENT(GroupBox1);
    COMPONENT(BooksCB);
    COMPONENT(BookLB);
    COMPONENT(ChapterLB);
    COMPONENT(GoEdit);
    COMPONENT(AddressOKButton);
    COMPONENT(HistoryBookmarkPages);
    COMPONENT(HistoryTab);
    COMPONENT(HistoryLB);
    COMPONENT(BookmarksTab);
    COMPONENT(BookmarksLB);
    COMPONENT(BookmarkLabel);
    COMPONENT(AbridgTab);
    COMPONENT(AbridgBrowser);
    COMPONENT(HistoryPopupMenu);
    COMPONENT(miDeleteHistoryItem);
    COMPONENT(miClearHistory);
    COMPONENT(BookmarksPopupMenu);
    COMPONENT(miEditBookmark);
    COMPONENT(miDeleteBookmark);
    COMPONENT(miDeleteAllBookmarks);
    COMPONENT(DicTab);
    COMPONENT(DicFilterCB);
    COMPONENT(DicEdit);
    COMPONENT(DicLB);
    COMPONENT(DicFoundSeveral);
    COMPONENT(DicCB);
    COMPONENT(DicBrowser);
    COMPONENT(SearchTab);
    COMPONENT(RGSearchIn);
    COMPONENT(SearchCB);
    COMPONENT(FindButton);
    COMPONENT(CBList);
    COMPONENT(CBQty);
    COMPONENT(SearchOptionsButton);
    COMPONENT(SearchOptionsPanel);
    COMPONENT(CBAll);
    COMPONENT(CBPhrase);
    COMPONENT(CBExactPhrase);
    COMPONENT(CBParts);
    COMPONENT(CBCase);
    COMPONENT(CBCutResults);
    COMPONENT(SearchLabel);
    COMPONENT(SearchBrowser);
    COMPONENT(StrongTab);
    COMPONENT(StrongEdit);
    COMPONENT(SearchStrongButton);
    COMPONENT(StrongLB);
    COMPONENT(DictChapterLabel);
    COMPONENT(StrongBrowser);
    COMPONENT(CommentsTab);
    COMPONENT(Panel4);
    COMPONENT(CommentsCB);
    COMPONENT(CommentsBrowser);
    COMPONENT(XRefTab);
    COMPONENT(XRefBrowser);
    COMPONENT(MemoTab);
    COMPONENT(MemoLabel);
    COMPONENT(TREMemo);
    COMPONENT(MemosToolBar);
    COMPONENT(TBMemoOpen);
    COMPONENT(TBMemoSave);
    COMPONENT(TBMemoPrint);
    COMPONENT(TBMemoFont);
    COMPONENT(TBMemoBold);
    COMPONENT(TBMemoItalic);
    COMPONENT(TBMemoUnderline);
    COMPONENT(TBMemoPainter);
    COMPONENT(PreviewPanel);
    COMPONENT(PreviewBar);
    COMPONENT(PreviewCloseButton);
    COMPONENT(PreviewPrintButton);
    COMPONENT(PreviewPrevPageButton);
    COMPONENT(PreviewPageLabel);
    COMPONENT(PreviewNextPageButton);
    COMPONENT(PreviewZoomOutButton);
    COMPONENT(PreviewZoomInButton);
    COMPONENT(PreviewFitPageButton);
    COMPONENT(PreviewFitWidthButton);
    COMPONENT(PreviewBox);
    COMPONENT(ContainPanel);
    COMPONENT(PagePanel);
    COMPONENT(PB1);
    COMPONENT(TrayIcon);
#undef COMPONENT
    return list;
}
