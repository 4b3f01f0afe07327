// The pages on the desktop's colour scheme, readable whatever the colours,
// and the night scheme.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "app/printing.h"
#include "panes/search_pane.h"
#include "app/shell/page_colours.h"
#include "dialogs/copyright.h"
#include "platform/html_view.h"
#include "platform/printed_pages.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "text/files.h"
#include <QPrinter>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <map>

namespace {

std::string SettingsFile(const Program& program) {
    return UserFolderFor(program.Folder().toStdString()) + "lectorix.ini";
}

TRgb Rgb(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

double Ratio(const QColor& a, const QColor& b) {
    return ContrastRatio(Rgb(a), Rgb(b));
}

// A palette as a dark scheme of the desktop gives it.
QPalette DarkPalette(const QColor& base = QColor(0x2a, 0x2a, 0x2a),
                     const QColor& text = Qt::white) {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    return palette;
}

// The application's palette for the time of a test.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) : saved_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

// The colour most pixels of the pane's rendered page have: its background.
QColor RenderedBackground(THtmlView* pane) {
    const QImage image = pane->viewport()->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    QRgb most = 0;
    int count = -1;
    for (const auto& [rgb, n] : counts)
        if (n > count) {
            most = rgb;
            count = n;
        }
    return QColor(most);
}

// Every piece of text on the pane's page with the colour it is drawn in (the
// pane's text or link colour where the page sets none) and the background it
// stands on; the ratio of the worst, and that piece.
double LowestTextContrast(THtmlView* pane, QString* worst) {
    const THtmlStyle style = pane->Style();
    double lowest = 21;
    for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            QColor ink = format.isAnchor() ? style.LinkColor : style.TextColor;
            if (format.foreground().style() != Qt::NoBrush)
                ink = format.foreground().color();
            QColor ground = style.Background;
            if (format.background().style() != Qt::NoBrush)
                ground = format.background().color();
            else if (block.blockFormat().background().style() != Qt::NoBrush)
                ground = block.blockFormat().background().color();
            const double ratio = Ratio(ink, ground);
            if (ratio < lowest) {
                lowest = ratio;
                *worst = fragment.text().left(30) + " " + ink.name() + " on " + ground.name();
            }
        }
    return lowest;
}

// Each pane's page readable at `ratio`; the reading pane's shows found words
// and the verse gone to.
void CheckPanesReadable(TMainForm& form, double ratio) {
    TMainFormUi& ui = form.Ui();
    for (THtmlView* pane : {ui.Browser, ui.SearchBrowser, ui.DicBrowser, ui.StrongBrowser,
                            ui.CommentsBrowser, ui.XRefBrowser, ui.AbridgBrowser}) {
        const THtmlStyle style = pane->Style();
        const QString name = pane->objectName();
        QVERIFY2(Ratio(style.TextColor, style.Background) >= ratio, qPrintable(name));
        QVERIFY2(Ratio(style.LinkColor, style.Background) >= ratio, qPrintable(name));
        QString worst;
        const double lowest = LowestTextContrast(pane, &worst);
        QVERIFY2(lowest >= ratio, qPrintable(name + ": " + worst));
    }
}

// The reading pane on a search hit: found words in the verse gone to.
void ShowSearchHit(TMainForm& form) {
    form.ProcessCommand("go alt 2 1 1 0");
    form.SearchPane->SearchButtonClick();
    form.Ui().SearchCB->setEditText(QStringLiteral("john"));
    form.Ui().FindButton->click();
    bool handled = false;
    emit form.Ui().SearchBrowser->HotSpotClicked(QStringLiteral("go alt 2 1 7 0"), &handled);
}

} // namespace

class PageColoursTest : public QObject {
    Q_OBJECT

private slots:
    // Paper is white: the light links of a dark page are printed darker.
    void aDarkPageIsPrintedReadable() {
        PaletteScope dark(DarkPalette());
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 2 3 16 0");
        const QColor link = form->Ui().Browser->Style().LinkColor;
        QVERIFY(Ratio(link, Qt::white) < kReadableContrast);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(program.dir.filePath("dark.pdf"));
        const TPrintedPages pages(*form->Ui().Browser->document(), printer,
                                  form->Printing->ReadingPaneLayout());
        const QImage sheet = PrintedSheet(pages, 0, 0);
        int inLinkColour = 0;
        int readable = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) {
                const QColor pixel = sheet.pixelColor(x, y);
                inLinkColour += pixel == link;
                readable += Ratio(pixel, Qt::white) >= kReadableContrast;
            }
        QCOMPARE(inLinkColour, 0);
        QVERIFY(readable > 0);
    }

    void pagesFollowADarkPalette() {
        PaletteScope dark(DarkPalette());
        Program program;
        auto form = Start(program);
        ShowSearchHit(*form);
        TMainFormUi& ui = form->Ui();
        QVERIFY(form->Ui().Browser->SourceText().find(form->PaneLayout->MarkedVerseColor()) !=
                std::string::npos);
        for (THtmlView* pane : {ui.Browser, ui.SearchBrowser})
            QCOMPARE(RenderedBackground(pane), QColor(0x2a, 0x2a, 0x2a));
        CheckPanesReadable(*form, kReadableContrast);
        // Nothing of the sort was chosen: the settings keep the bundled colours.
        QCOMPARE(form->Settings.DefBackground, TSettings{}.DefBackground);
        // The mark of the verse gone to, for the screen only, is taken off the
        // printout in the colour it is shown in.
        const QColor mark(QString::fromStdString(form->PaneLayout->MarkedVerseColor()));
        QVERIFY(mark != QColor("#FFF2B3"));
        QCOMPARE(form->Printing->ReadingPaneLayout().ScreenOnlyBackground, mark);
    }

    void pagesFollowAChangeOfTheSchemeAtRunTime() {
        Program program;
        auto form = Start(program);
        ShowSearchHit(*form);
        THtmlView* browser = form->Ui().Browser;
        QCOMPARE(browser->Style().Background, QColor(Qt::white));
        const std::string lightMark = form->PaneLayout->MarkedVerseColor();
        {
            PaletteScope dark(DarkPalette(QColor(0x10, 0x10, 0x18), QColor(0xdd, 0xdd, 0xdd)));
            QCOMPARE(browser->Style().Background, QColor(0x10, 0x10, 0x18));
            QCOMPARE(browser->Style().TextColor, QColor(0xdd, 0xdd, 0xdd));
            QCOMPARE(RenderedBackground(browser), QColor(0x10, 0x10, 0x18));
            // The page was built again with the verse gone to in the new colours.
            QVERIFY(browser->SourceText().find(lightMark) == std::string::npos);
            CheckPanesReadable(*form, kReadableContrast);
        }
        QCOMPARE(browser->Style().Background, QColor(Qt::white));
        QVERIFY(browser->SourceText().find(lightMark) != std::string::npos);
    }

    // Colours of the user's own win over the palette, and pairs that fall
    // short are shown lightened or darkened.
    void chosenColoursWinAndAreShownReadable() {
        PaletteScope dark(DarkPalette());
        Program program;
        // A page made dark by hand, keeping the bundled links: blue on #202020.
        WriteLines(SettingsFile(program),
                   {"DefBackground = #202020", "DefFontColor = #e0e0e0", "RefFontColor = #e0e0e0",
                    "DefHotSpotColor = #0000ff", "MarkedVerseColor = #ffff00"});
        {
            auto form = Start(program);
            ShowSearchHit(*form);
            const THtmlStyle style = form->Ui().Browser->Style();
            QCOMPARE(style.Background, QColor(0x20, 0x20, 0x20));
            QCOMPARE(style.TextColor, QColor(0xe0, 0xe0, 0xe0));
            CheckPanesReadable(*form, kReadableContrast);
        }
        // A light page of the user's own on the dark desktop.
        WriteLines(SettingsFile(program), {"DefBackground = #fffff0"});
        auto form = Start(program);
        QCOMPARE(form->Ui().Browser->Style().Background, QColor(0xff, 0xff, 0xf0));
        QCOMPARE(RenderedBackground(form->Ui().Browser), QColor(0xff, 0xff, 0xf0));
        CheckPanesReadable(*form, kReadableContrast);
    }

    // Bad input: nothing to tell text from base, a stored colour that is none.
    void aPaletteWithoutContrastAndABadColour() {
        PaletteScope flat(DarkPalette(QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)));
        Program program;
        WriteLines(SettingsFile(program), {"DefFontColor = grey", "DefHotSpotColor = #12345"});
        auto form = Start(program);
        ShowSearchHit(*form);
        QCOMPARE(form->Ui().Browser->Style().Background, QColor(0x80, 0x80, 0x80));
        CheckPanesReadable(*form, kReadableContrast);
        for (const char* key : {"DefFontColor", "DefHotSpotColor"}) {
            bool logged = false;
            for (const auto& line : form->ErrorLog.Lines())
                logged = logged || line.find(key) != std::string::npos;
            QVERIFY2(logged, key);
        }
    }

    // The colour dialog warns of a colour hard to read and offers the
    // nearest readable one.
    void theColourDialogWarnsAndOffersAReadableColour() {
        Program program;
        WriteLines(SettingsFile(program), {"DefBackground = #202020", "DefFontColor = #e0e0e0"});
        auto form = Start(program);
        QStringList asked;
        platform::Answer answer = platform::Answer::Yes;
        platform::SetMessageHook([&](const QString&, const QString& text, platform::Buttons) {
            asked << text;
            return answer;
        });
        platform::SetColorHook([](const QColor&) { return QColor(Qt::blue); });
        const auto cleanUp = qScopeGuard([] {
            platform::SetMessageHook(nullptr);
            platform::SetColorHook(nullptr);
        });
        TMainFormUi& ui = form->Ui();
        // The link colour is already blue: choose another first, then blue.
        form->Settings.DefHotSpotColor = 0x00FFFF;
        ui.miHrefConfig->trigger();
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.front().contains(QStringLiteral("1.9:1")), qPrintable(asked.front()));
        const QColor offered = ui.Browser->Style().LinkColor;
        QVERIFY(offered != QColor(Qt::blue));
        QVERIFY(asked.front().contains(offered.name()));
        QVERIFY(Ratio(offered, QColor(0x20, 0x20, 0x20)) >= kReadableContrast);
        QCOMPARE(form->Settings.DefHotSpotColor, ColorFromRgb(Rgb(offered)));

        // Declined: the colour is kept as chosen and shown readable.
        answer = platform::Answer::No;
        form->Settings.DefHotSpotColor = 0x00FFFF;
        ui.miHrefConfig->trigger();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(form->Settings.DefHotSpotColor, TColor(0xFF0000));
        QCOMPARE(ui.Browser->Style().LinkColor, offered);

        // A readable choice asks nothing.
        platform::SetColorHook([](const QColor&) { return QColor(0xff, 0xd0, 0x60); });
        ui.miHrefConfig->trigger();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(ui.Browser->Style().LinkColor, QColor(0xff, 0xd0, 0x60));
    }

    // The copyright viewer's page takes the colours of the others.
    void copyrightViewerFollowsADarkPalette() {
        PaletteScope dark(DarkPalette());
        Program program;
        auto form = Start(program);
        form->MainBook.Copyright = "Test copyright";
        WriteLines(form->MainBook.ModuleFolder + "copyright.htm",
                   {"<p>Copyright <a href=\"https://example.org/\">example.org</a></p>"});
        THtmlStyle shown;
        QColor rendered;
        QObject context;
        WhenModal(&context, [&](QWidget* modal) {
            auto* viewer = qobject_cast<TCopyrightForm*>(modal);
            if (!viewer)
                return;
            shown = viewer->Browser->Style();
            rendered = RenderedBackground(viewer->Browser);
            viewer->close();
        });
        form->Ui().CopyrightButton->trigger();
        QCOMPARE(shown.Background, QColor(0x2a, 0x2a, 0x2a));
        QCOMPARE(rendered, QColor(0x2a, 0x2a, 0x2a));
        QVERIFY(Ratio(shown.TextColor, shown.Background) >= kReadableContrast);
        QVERIFY(Ratio(shown.LinkColor, shown.Background) >= kReadableContrast);
    }

    void nightSchemeIsKeptAcrossRestarts() {
        Program program;
        {
            auto form = Start(program);
            QAction* night = form->Ui().miNightScheme;
            QVERIFY(night->isCheckable());
            QVERIFY(!night->isChecked());
            QVERIFY(!night->text().isEmpty());
            ShowSearchHit(*form);
            night->trigger();
            QVERIFY(night->isChecked());
            QCOMPARE(form->Ui().Browser->Style().Background,
                     QColor(RgbToText(NightPageColours().Background).c_str()));
            CheckPanesReadable(*form, kNightContrast);
            form->close();
        }
        {
            // Independent of the desktop.
            PaletteScope dark(DarkPalette());
            auto form = Start(program);
            QVERIFY(form->Settings.NightScheme);
            QVERIFY(form->Ui().miNightScheme->isChecked());
            ShowSearchHit(*form);
            QCOMPARE(RenderedBackground(form->Ui().Browser),
                     QColor(RgbToText(NightPageColours().Background).c_str()));
            CheckPanesReadable(*form, kNightContrast);
            form->Ui().miNightScheme->trigger();
            QCOMPARE(form->Ui().Browser->Style().Background, QColor(0x2a, 0x2a, 0x2a));
            form->close();
        }
        auto form = Start(program);
        QVERIFY(!form->Ui().miNightScheme->isChecked());
        QCOMPARE(form->Ui().Browser->Style().Background, QColor(Qt::white));
    }
};

QTEST_MAIN(PageColoursTest)
#include "page_colours_test.moc"
