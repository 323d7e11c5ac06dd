// The components of the main window as its window resource lays them out.
#include "app/panels.h"
#include "app/tentorform.h"
#include "exam/school.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

// The pictures live in this static library; make sure they are linked in.
static void initIcons() {
    Q_INIT_RESOURCE(icons);
}

namespace tentor {

namespace {

// The window's stored outer size and its limits, and what the frame, caption
// and menu bar take of it: the client area is 592 x 374 at the stored size.
constexpr QSize StoredSize(600, 420);
constexpr QSize MinimumSize(600, 412);
constexpr QSize MaximumSize(1600, 1200);
constexpr QSize NonClient(8, 46);
constexpr int ToolBarHeight = 29;
constexpr int BottomBarHeight = 41;

QFont formFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QAction* menuItem(QMenu* menu, const char* caption, const char* hint, bool enabled) {
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    if (hint)
        item->setStatusTip(QString::fromLatin1(hint));
    item->setEnabled(enabled);
    return item;
}

QMenu* topMenu(QMenuBar* bar, const char* caption, const char* hint) {
    QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
    menu->menuAction()->setStatusTip(QString::fromLatin1(hint));
    return menu;
}

QToolButton* speedButton(QWidget* bar, int width, const char* caption, const char* hint,
                         const char* picture, QSize pictureSize, bool enabled, bool visible) {
    auto* button = new QToolButton(bar);
    button->setFixedSize(width, 22);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (caption)
        button->setText(QString::fromLatin1(caption));
    if (hint)
        button->setToolTip(QString::fromLatin1(hint));
    if (picture) {
        button->setIcon(QIcon(QString::fromLatin1(picture)));
        button->setIconSize(pictureSize);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setEnabled(enabled);
    button->setVisible(visible);
    return button;
}

QLabel* whiteLabel(QWidget* panel, const QString& text, int top, int inset) {
    auto* label = new QLabel(text, panel);
    label->setTextFormat(Qt::PlainText);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Window, Qt::black);
    label->setPalette(pal);
    label->adjustSize();
    // Centred on x = 134 of the panel.
    label->move(inset + 134 - label->width() / 2, inset + top);
    return label;
}

QPushButton* barButton(QWidget* bar, QRect bounds, const char* caption, const char* hint) {
    auto* button = new QPushButton(QString::fromLatin1(caption), bar);
    button->setGeometry(bounds);
    if (hint)
        button->setToolTip(QString::fromLatin1(hint));
    button->hide();
    return button;
}

} // namespace

void TTentorForm::buildResource() {
    initIcons();
    setWindowTitle(QStringLiteral("Tentor voor Windows"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tentor.xpm")));
    setFont(formFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(color_, pal));
    setPalette(pal);

    setCentralWidget(new ClientArea([this] { alignClients(); }, this));
    buildMenu();
    buildToolBar();
    buildWelcomePanel();
    buildBottomBar();

    OpenExamen.title = QStringLiteral("Kies een examen-bestand");
    OpenExamen.filterName = QStringLiteral("Tentor Examens");
    OpenExamen.filterPattern = QStringLiteral("*.tnr");
    OpenExamen.defaultSuffix = QStringLiteral("tnr");
    OpenExamen.fileMustExist = true;
    OpenExamen.hideReadOnly = true;

    TijdTimer = new QTimer(this);
    TijdTimer->setInterval(1000);

    placeWindow();
}

void TTentorForm::buildMenu() {
    HoofdMenu = menuBar();
    TentorMenu = topMenu(HoofdMenu, "Examen", "Examen menu");
    Open1 = menuItem(TentorMenu, "&Inlezen examen", "Lees een examen in", true);
    N2 = TentorMenu->addSeparator();
    Afdrukken1 = menuItem(TentorMenu, "&Afdrukken examen", "Druk een examen bestand af", false);
    N1 = TentorMenu->addSeparator();
    Afsluiten1 = menuItem(TentorMenu, "T&entor Afsluiten", "Sluit TENTOR af", true);
    Doorkijken1 = topMenu(HoofdMenu, "Start", "Start menu");
    Overhoren1 = menuItem(Doorkijken1, "Doorkijken examen", "Kijk examen door", false);
    Overhoren2 = menuItem(Doorkijken1, "Overhoren examen", "Laat examen overhoren", false);
    Help1 = topMenu(HoofdMenu, "Help", "Hulp menu");
    Help2 = menuItem(Help1, "Wegwijzer", "Voor hulp", true);
    N3 = Help1->addSeparator();
    OMVAinformatie1 = menuItem(Help1, "OMVA reclame", nullptr, true);
}

void TTentorForm::buildToolBar() {
    ToolBar1 = new QWidget(centralWidget());
    ToolBar1->setToolTip(QStringLiteral("Functie-balk"));
    const QSize wide(18, 14);
    const QSize square(16, 16);
    SpeedButton1 = speedButton(ToolBar1, 65, "Inlezen", "Lees examen in", ":/icons/inlezen.xpm",
                               wide, true, true);
    SpeedButton3 = speedButton(ToolBar1, 88, "Afdrukken", "Druk huidig examen af",
                               ":/icons/afdrukken.xpm", square, false, true);
    SpeedButton6 = speedButton(ToolBar1, 25, nullptr, nullptr, nullptr, square, true, false);
    SpeedButton4 = speedButton(ToolBar1, 88, "Doorkijken", "Kijk huidig examen door",
                               ":/icons/doorkijken.xpm", square, false, true);
    SpeedButton5 = speedButton(ToolBar1, 88, "Overhoren", "Overhoor huidig examen",
                               ":/icons/overhoren.xpm", square, false, true);
    SpeedButton7 = speedButton(ToolBar1, 25, nullptr, nullptr, nullptr, square, true, false);
    SpeedButton2 = speedButton(ToolBar1, 80, "Wegwijzer", "Heeft u hulp nodig?",
                               ":/icons/wegwijzer.xpm", square, true, true);
    SpeedButton8 = speedButton(ToolBar1, 70, "Reclame", "Derezizidareda davavu OMVA",
                               ":/icons/reclame.xpm", square, true, true);
    placeToolButtons();
}

// Side by side from the left in their fixed order; an invisible button takes no room.
void TTentorForm::placeToolButtons() {
    int left = 0;
    for (QToolButton* button : {SpeedButton1, SpeedButton3, SpeedButton6, SpeedButton4,
                                SpeedButton5, SpeedButton7, SpeedButton2, SpeedButton8}) {
        button->move(left, 2);
        if (!button->isHidden())
            left += button->width();
    }
}

void TTentorForm::buildWelcomePanel() {
    PanelMelding = new QFrame(centralWidget());
    PanelMelding->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelMelding->setLineWidth(1);
    QPalette pal = PanelMelding->palette();
    pal.setColor(QPalette::Window, Qt::black);
    PanelMelding->setPalette(pal);
    PanelMelding->setAutoFillBackground(true);
    PanelMelding->setGeometry(160, 120, 265, 121);
    const int inset = PanelMelding->frameWidth();

    Bevel1 = new TopLineBevel(PanelMelding);
    Bevel1->setGeometry(inset + 8, inset + 40, 249, 9);
    Label1 = whiteLabel(PanelMelding, QStringLiteral("- Tentor voor Windows -"), 0, inset);
    Label1->setAutoFillBackground(true);
    Label2 = whiteLabel(PanelMelding, QStringLiteral("Versie 1.1 voor Windows"), 24, inset);
    Label3 = whiteLabel(PanelMelding, QString::fromLatin1(school::Name), 48, inset);
    Label4 =
        whiteLabel(PanelMelding,
                   QStringLiteral("Tel/Fax: ") + QString::fromLatin1(school::PhoneFax), 72, inset);
    Label5 = whiteLabel(PanelMelding,
                        QStringLiteral("Email: ") + QString::fromLatin1(school::Email), 88, inset);
}

void TTentorForm::buildBottomBar() {
    Panel1 = new BevelPanel(centralWidget());
    ButtonKlaar = barButton(Panel1, {8, 8, 73, 25}, "Klaar", "Druk hier wanneer u klaar bent");
    ButtonReset = barButton(Panel1, {84, 8, 73, 25}, "Reset", "Wis antwoord");
    VorigButton = barButton(Panel1, {163, 8, 36, 25}, "<", nullptr);
    VolgendeButton = barButton(Panel1, {200, 8, 36, 25}, ">", nullptr);
    ButtonVolgende = barButton(Panel1, {240, 8, 73, 25}, "Volgende", "Volgende fout");

    Tijdbalk = new TGauge(Panel1);
    Tijdbalk->setGeometry(320, 8, 313, 25);
    Tijdbalk->setMinValue(0);
    Tijdbalk->setMaxValue(1800);
    Tijdbalk->setProgress(0);
    Tijdbalk->setForeColor(clRed);
    Tijdbalk->setBackColor(clBtnFace);
    Tijdbalk->setToolTip(QStringLiteral("U heeft een half uur de tijd!"));
    Tijdbalk->hide();

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setGeometry(416, 8, 213, 25);
    Memo1->setReadOnly(true);
    Memo1->setToolTip(QStringLiteral("Uw uitslag"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->hide();

    setTabOrder(ButtonKlaar, ButtonReset);
    setTabOrder(ButtonReset, ButtonVolgende);
    setTabOrder(ButtonVolgende, Memo1);
    setTabOrder(Memo1, VorigButton);
    setTabOrder(VorigButton, VolgendeButton);
}

// The client area of the stored size, centred on the screen by the stored outer size.
void TTentorForm::placeWindow() {
    const int menuHeight = HoofdMenu->sizeHint().height();
    const QSize extra(0, menuHeight);
    resize(StoredSize - NonClient + extra);
    setMinimumSize(MinimumSize - NonClient + extra);
    setMaximumSize(MaximumSize - NonClient + extra);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - StoredSize.width()) / 2,
             area.y() + (area.height() - StoredSize.height()) / 2);
    }
}

void TTentorForm::alignClients() {
    const QWidget* client = centralWidget();
    if (!client || !ToolBar1 || !Panel1)
        return;
    const int w = client->width();
    const int h = client->height();
    ToolBar1->setGeometry(0, 0, w, ToolBarHeight);
    Panel1->setGeometry(0, qMax(ToolBarHeight, h - BottomBarHeight), w, BottomBarHeight);
    if (Vragen)
        Vragen->setGeometry(0, ToolBarHeight, w, qMax(0, h - ToolBarHeight - BottomBarHeight));
}

} // namespace tentor
