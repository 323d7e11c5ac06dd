#pragma once

#include "app/book.h"
#include "exam/answerorder.h"
#include "exam/digestcache.h"
#include "exam/draw.h"
#include "exam/exam.h"
#include "exam/progress.h"
#include "exam/resultslog.h"
#include "exam/sitting.h"
#include "platform/color.h"
#include "platform/desktop.h"
#include "platform/gauge.h"
#include "platform/speaker.h"
#include "system/sha256.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QAction;
class QFrame;
class QIODevice;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSettings;
class QTimer;
class QToolButton;

namespace tentor {

class THelpForm;
class Speaker;
struct Printout;
class ResultsWindow;
class ClassOverviewWindow;
class ProgressWindow;

enum TMode : quint8 { mdIdle = 0, mdBrowse = 1, mdQuiz = 2, mdReview = 3 };

// The length of a quiz in ticks of TijdTimer: half an hour of seconds.
inline constexpr qint32 QuizTicks = 1800;

// The main window, and with it the whole program.
//
// Its controls are the components of the window resource (public, by their
// resource names, so that tests can reach them); its fields hold the state
// that they name; its methods are the event handlers of the controls. What
// goes beyond those fields is the model beneath the window, in exam/: the
// exam as read (LoadedExam, exam/exam.h) and the sitting of the quiz
// (QuizSitting, exam/sitting.h: which questions it holds, the order it asks
// them in and the order of their answers), with the practice rules as
// functions of them and of the slots' letters (lettersOf). No fact of a
// sitting lives in a widget: a shuffled page shows answer
// QuizSitting.answerInRow(i, row) in each row. Every handler changes
// the controls it concerns one by one, in a fixed order; nothing derives the
// controls from Mode.
//
// Where things live: the class and its method files are all in app/, one file
// a concern (resource, formcreate and layout: the window and its pages;
// bookcommands and open: the book and reading an exam; commands: the one
// table of commands switched on and off; modes, grading, navigation: the
// quiz; practice: the log, the drill and the shuffle; printing; guidewindows;
// extra: the "Extra" menu). The rules that need no widgets are below it:
// reading exams, the model, grading and the skip rule in exam/ (Qt Core
// only), the printed streams in print/, the guide and advertisement windows
// in guide/, our widget layer in platform/, system calls, SHA-256, the code
// page and the result type with a Dutch errorString() in system/. Each
// handler is connected through connectGuarded(), so an error ends the
// command in the general error report and never crosses the event loop. Everything that
// would block on a person (message boxes, file dialogs, printers) goes through
// desktop(), which tests replace with a recording one.
class TTentorForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TTentorForm(Desktop& desktop, QWidget* parent = nullptr);
    ~TTentorForm() override;

    Desktop& desktop() const { return desktop_; }

    // --- window resource ---
    QMenuBar* HoofdMenu = nullptr;
    QMenu* TentorMenu = nullptr; // "Examen"
    QAction* Open1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Afdrukken1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Afsluiten1 = nullptr;
    QMenu* Doorkijken1 = nullptr;  // "Start"; enable it through Doorkijken1->menuAction()
    QAction* Overhoren1 = nullptr; // "Doorkijken examen"
    QAction* Overhoren2 = nullptr; // "Overhoren examen"
    QMenu* Extra1 = nullptr;       // "Extra": commands beyond the exam's own
    // "Opslaan als PDF..." in Extra1, switched on and off where Afdrukken1 is.
    QAction* OpslaanPdf1 = nullptr;
    // --- "Extra": practice ---
    QAction* Resultaten1 = nullptr;      // "Resultaten..."
    QAction* FoutenOverhoren1 = nullptr; // "Fouten overhoren"
    QAction* Husselen1 = nullptr;        // "Antwoorden husselen", checkable
    // --- "Extra": screen reader and reading aloud (announce.cpp) ---
    QAction* TijdOver1 = nullptr;  // "Resterende tijd", Ctrl+T
    QAction* Herhaal1 = nullptr;   // "Vraag herhalen", Ctrl+L
    QAction* Voorlezen1 = nullptr; // "Voorlezen", checkable, kept in the settings (readaloud.cpp)
    QMenu* ExtraTijd1 = nullptr;   // "Extra tijd bij voorlezen": Geen, 25 %, 50 %
    // --- "Extra": progress per question (progresscommands.cpp) ---
    QAction* Voortgang1 = nullptr;      // "Voortgang..."
    QAction* OefenenNietZit1 = nullptr; // "Oefenen wat nog niet zit"
    // --- "Extra": an exam drawn from a profile (drawnexam.cpp) ---
    QAction* Samenstellen1 = nullptr; // "Examen samenstellen..."
    OpenDialogSettings OpenProfiel;
    QLabel* TijdOver = nullptr; // the time left, beside Tijdbalk, in a drawn exam's quiz
    // --- "Extra": the class (classroom.cpp) ---
    QAction* Resultatenmap1 = nullptr; // "Resultatenmap..."
    QAction* NaamLeerling1 = nullptr;  // "Naam leerling..."
    QAction* Klasoverzicht1 = nullptr; // "Klasoverzicht..."
    QMenu* Help1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* N3 = nullptr;
    QAction* OMVAinformatie1 = nullptr;

    QWidget* ToolBar1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // Inlezen
    QToolButton* SpeedButton3 = nullptr; // Afdrukken
    QToolButton* SpeedButton6 = nullptr; // never visible
    QToolButton* SpeedButton4 = nullptr; // Doorkijken
    QToolButton* SpeedButton5 = nullptr; // Overhoren
    QToolButton* SpeedButton7 = nullptr; // never visible
    QToolButton* SpeedButton2 = nullptr; // Wegwijzer
    QToolButton* SpeedButton8 = nullptr; // Reclame

    QFrame* PanelMelding = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;

    QFrame* Panel1 = nullptr;
    QPushButton* ButtonKlaar = nullptr;
    QPushButton* ButtonReset = nullptr;
    QPushButton* VorigButton = nullptr;
    QPushButton* VolgendeButton = nullptr;
    QPushButton* ButtonVolgende = nullptr;
    TGauge* Tijdbalk = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    OpenDialogSettings OpenExamen;
    QTimer* TijdTimer = nullptr;

    // --- fields ---
    quint8 Mode = mdIdle;
    qint32 Ticks = 0;
    QString ExamFile;
    TVragenPC* Vragen = nullptr;
    TColor WrongColor = 0;
    TColor BaseColor = 0;
    TColor RightColor = 0;
    THelpForm* HelpForm = nullptr; // made on first use

    // --- the model beneath the fields (exam/exam.h, exam/sitting.h) ---
    // The exam as read, whole: every loaded question's texts and key, and
    // what a question carries beyond them. Set by loadFile, emptied by ClearExam.
    Exam LoadedExam;
    // The quiz under way or last run: which questions it holds and the order
    // of each question's answers (the file's order outside a shuffled quiz).
    Sitting QuizSitting;

    // --- fields of practice (the "Extra" menu) ---
    // Of the loaded exam's bytes, hex; empty without exam. The exam's own
    // digest, under the name the practice code knows it by. Made only when
    // first needed: read it through examSha256(), which fills it.
    QByteArray& ExamSha256 = LoadedExam.sha256;
    const QByteArray& examSha256() const;
    std::optional<Attempt> LastAttempt;     // the newest graded quiz of the loaded exam
    qint32 QuizSeconds = 0;                 // the ticks of the quiz that ended last
    ResultsWindow* ResultsForm = nullptr;   // made on first use
    ProgressWindow* ProgressForm = nullptr; // "Voortgang...", made on first use
    // The exam drawn from a profile that the book holds; empty for an exam file.
    std::optional<DrawnExam> Drawn;
    ClassOverviewWindow* ClassForm = nullptr; // made on first use
    // The bank the drawn exam came from, for "Voortgang..." over all of it.
    std::optional<ExamBank> Bank;

    // --- handlers ---
    void FormCreate();
    void FormResize();
    void Open1Click();
    void Afdrukken1Click();
    void OpslaanPdf1Click();
    void Afsluiten1Click();
    void DoorkijkenClick();
    void OverhorenClick();
    void ButtonKlaarClick();
    void TijdTimerTimer();
    void Help2Click();
    void OMVAinformatie1Click();
    void ButtonResetClick();
    void VorigButtonClick();
    void VolgendeButtonClick();
    void ButtonVolgendeClick();
    void VtabChange();
    void AnswerClick();
    void ResultatenClick();
    void FoutenOverhorenClick();
    void HusselenClick();
    void VoortgangClick();
    void OefenenClick();
    void SamenstellenClick();
    void ResultatenmapClick();
    void NaamLeerlingClick();
    void KlasoverzichtClick();

    // --- screen reader and reading aloud (announce.cpp) ---
    QString LastAnnouncement; // the newest text told to a screen reader
    // What is said of the shown question in this mode (arrival or review);
    // empty when none is shown.
    QString shownQuestionText() const;
    void announceShownQuestion();
    void announceTimeLeft();
    void repeatShownQuestion();
    // Tells text to a screen reader through the focused command.
    void announce(const QString& text);
    // An invisible notification in a status bar of its own, shown anew with
    // each text a screen reader is to hear while the focus stays put.
    QWidget* Announcer = nullptr;
    // Makes target the one widget whose description carries the newest
    // announcement: the one that carried it before loses it, so that a
    // screen reader coming back to it later hears no old question (nor, in
    // the next quiz, the answers of the last review).
    void carryAnnouncement(QWidget* target);
    QPointer<QWidget> AnnouncedOn;
    // The ticks of the running quiz: quizTicks(), longer by "Extra tijd".
    qint32 QuizLength = QuizTicks;
    void VoorlezenClick();
    // The extra time of a quiz in per cent: the choice of "Extra tijd" while
    // "Voorlezen" is on, else 0.
    int extraTimePercent() const;
    // Reads text aloud when "Voorlezen" is on, in a quiz or its review.
    void readAloud(const QString& text);
    // Gives the verdict field room for its whole text (verdictfield.cpp).
    void fitVerdictField();
    // Return or keypad Enter on a focused button presses it; whether it did.
    bool pressFocusedButton(int key);

    // --- shared operations ---
    void ClearExam();
    int ActiveQuestion() const;
    void UpdateExamCommands();
    void ShowFirstQuestion();
    void LayoutActiveQuestion();
    void GradeExam();
    // After a quiz or its review: the file's order of the answers and every
    // tab back; the drill, if one ran, is over.
    void endPracticeRun();

    // The Open command after the dialog: reads path into the book. The file
    // is found by its bytes (exam/localname.h), so a name that is not UTF-8
    // opens too.
    void loadFile(const QString& path);
    // The same for the file the system names localName, shown as path.
    void loadLocalFile(const QString& path, const QByteArray& localName);
    // The same, reading the exam of that path from source (opened for reading).
    void loadFile(const QString& path, QIODevice& source);

    // "Examen samenstellen..." after its dialog, and "tentor PROFIEL.tnp":
    // reads the profile and its files and draws a new exam into the book.
    void loadProfile(const QString& path);
    // The random source of the draw.
    void setDrawRandom(RandomBelow random) { drawRandom_ = std::move(random); }
    // The ticks a quiz lasts: the profile's minutes, or the program's half hour.
    qint32 quizTicks() const;
    // Shows or hides the time left beside the gauge, after the mode.
    void showTimeLeft();

    // What the print command prints: the exam's path and its loaded questions.
    Printout examPrintout() const;

    // Enables or disables the eight exam commands, in their fixed order, and
    // the "Extra" commands after them.
    void SetExamCommands(bool enabled);
    // The changes that switch commands: the exam file (UpdateExamCommands:
    // enabled while an exam is loaded), a mode entered or left
    // (SetExamCommands), the results log read anew. The one function that
    // enables commands, from the one table of them in commands.cpp.
    enum class CommandChange : quint8 { ExamFile, Mode, ResultsLog };
    void setCommands(CommandChange change, bool enabled);

    // In a quiz, the letter A to E or the digit 1 to 5 beside an answer of the
    // shown question (its row, as shown) answers it as a click on its button does. Whether the
    // key was used.
    bool AnswerKey(int key);
    // Where the results log lives (the program's data folder unless set);
    // setting it reads the last attempt of the loaded exam again.
    void setResultsFolder(const QString& folder);
    QString resultsFolder() const { return resultsFolder_; }
    // The log that graded quizzes go to and practice reads: the student's
    // "NAAM.jsonl" in the results folder chosen in the settings, once a name
    // is known; otherwise "resultaten.jsonl" in resultsFolder().
    ResultsLog resultsLog() const;
    // The random source of the answer shuffle.
    void setShuffleRandom(RandomBelow random) { random_ = std::move(random); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildResource();
    void buildMenu();
    void buildExtraMenu();
    void buildPdfCommand();
    void buildAccessCommands();
    void buildReadAloudCommands();
    bool ensureSpeaker();
    void buildProgressCommands();
    ExamProgress loadedProgress() const;
    void showProgressWindow();
    void followProgressWindow();
    // "Oefenen wat nog niet zit" after a profile: the book filled from its bank.
    void practiseFromBank();
    // The practice quiz over these slots of the book.
    void startPractice(const QList<int>& held);
    // Gives each question of LoadedExam its picture beside the file it came
    // from; the messages for those that cannot be read.
    QStringList readPictures();
    void buildToolBar();
    void buildWelcomePanel();
    void buildBottomBar();
    void placeWindow();
    void connectHandlers();
    // Lines ToolBar1 (top), Panel1 (bottom) and Vragen (the rest) up in the client area.
    void alignClients();
    void placeToolButtons();
    void stepToWrongSlot(int step);

    // Practice: where "Antwoorden husselen" is remembered.
    std::unique_ptr<QSettings> practiceSettings() const;
    // The class: the results folder and the student's name (classroom.cpp).
    void buildClassCommands();
    QString chosenResultsFolder() const; // empty: none chosen
    QString studentName() const;         // empty: none given yet
    bool sharedFolderChosen() const;
    std::optional<QString> askStudentName(const QString& question);
    // Before the first record in a chosen results folder: asks for the name.
    void ensureStudentName();
    bool drillAvailable() const;
    // The last attempt as this exam's slots hold its questions: the attempt
    // itself, or for a drawn exam its questions moved to the slots of this
    // draw that hold them (the others left out).
    std::optional<Attempt> lastAttemptHere() const;
    // Whether slot i takes part in the running quiz (exam/sitting.h's rule).
    bool inQuiz(int slot) const;
    // The letters as the quiz's grading and navigation see them, with what
    // each question is worth.
    BookLetters quizLetters() const;
    void logGrading(const Grade& grade);
    void readLastAttempt();
    // At the start of a quiz: the answers of each question in the quiz's order.
    void arrangeAnswers();
    // Shows the answers of slot i in the order of QuizSitting.rows[i].
    void showAnswerOrder(int slot);
    // The tabs from the left in the order the quiz asks its questions
    // (askedSlots(QuizSitting)): red first in a practice quiz on an exam file.
    void showQuizOrder();
    // A drawn exam (drawnexam.cpp): the command, the time left beside the
    // gauge, and the question before an incomplete quiz is handed in.
    void buildComposeCommand();
    void placeTimeLeft();
    bool confirmHandIn();

    Desktop& desktop_;
    mutable FileDigest examDigest_;    // the exam's bytes until hashed, or its digest remembered
    DigestCache bankDigests_;          // the digests of a profile's files, remembered
    std::unique_ptr<Speaker> speaker_; // made on first use of "Voorlezen"
    QString speakerError_;             // why there is none, once it failed
    QString reclameFolder_ = sharedDataFolder(); // the installed Reclame.bmp's

public:
    // Where "Reclame" looks when the current folder has no Reclame.bmp.
    void setReclameFolder(const QString& folder) { reclameFolder_ = folder; }

private:
    TColor color_ = clBtnFace; // the window's own colour
    QString resultsFolder_ = ResultsLog::defaultFolder();
    mutable bool settingsRefusalTold_ = false; // the settings file is not a regular file
    RandomBelow random_;
    RandomBelow drawRandom_;
};

} // namespace tentor
