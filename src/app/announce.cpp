// What a screen reader hears of the shown question: on arrival its number,
// text and answers, in review also the given and the right answer, and on
// demand the time left. The texts come from exam/spoken.h; this file only
// gathers the facts from the book and tells them through AT-SPI.
//
// How a text reaches a screen reader: a move of the focus is spoken with the
// newly focused object's description, so the text becomes the description of
// the focused command (or of the shown question's tab, which then takes the
// focus). Where the focus stays where it is (Return on "Volgende", Ctrl+T,
// Ctrl+L), a screen reader such as Orca 43 says nothing of a changed
// description (Qt 6.4 sends the object where the new text belongs, which
// Orca cannot speak), so the text is also shown as a notification inside a
// status bar: Orca speaks a
// notification when it is shown, without the word "notification" when it
// sits in a status bar, and the focus stays put. Both are empty and zero
// sized, so a sighted user sees nothing of them.
#include "app/book.h"
#include "app/tentorform.h"
#include "exam/exam.h"
#include "exam/sitting.h"
#include "exam/spoken.h"
#include "platform/ansi.h"
#include "platform/errors.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

namespace tentor {

namespace {

QString shownText(const QByteArray& exam) {
    return fromAnsi(exam).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// The question in slot `slot` as the sitting shows it: its answers in the
// rows' order.
SpokenQuestion spokenOf(const ExamQuestion& question, const Sitting& sitting, int slot) {
    SpokenQuestion q;
    q.number = slot;
    q.text = shownText(question.question);
    for (int row = 1; row <= question.answers.size() && row <= MaxAnswers; ++row)
        q.answers.append(shownText(question.answer(sitting.answerInRow(slot, row))));
    return q;
}

bool isAnswerButton(const QWidget* w) {
    return qobject_cast<const TRadioButton*>(w) != nullptr;
}

// An empty, zero-sized widget that a screen reader knows by the role it is
// given.
class RoleWidget : public QWidget {
public:
    RoleWidget(QAccessible::Role role, QWidget* parent) : QWidget(parent), role(role) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 0, 0);
    }
    const QAccessible::Role role;
};

QAccessibleInterface* roleWidgetInterface(const QString& /*className*/, QObject* object) {
    if (auto* w = dynamic_cast<RoleWidget*>(object))
        return new QAccessibleWidget(w, w->role);
    return nullptr;
}

// The notification of the announcer, hidden until its first text. It also
// knows whether the focus has moved while the event at hand is handled (a
// tab picked by Ctrl+Tab or a click takes the focus before its page is told):
// a screen reader speaks that move with the new description, so the
// notification then keeps still.
class Announcement final : public RoleWidget {
public:
    explicit Announcement(QWidget* bar) : RoleWidget(QAccessible::Notification, bar) {
        hide();
        connect(qApp, &QApplication::focusChanged, this, [this] {
            focusJustMoved = true;
            // Until the event loop takes over again.
            QTimer::singleShot(0, this, [this] { focusJustMoved = false; });
        });
    }
    bool focusJustMoved = false;

    // Shows the text anew: a screen reader speaks it, once.
    void tell(const QString& text) {
        hide();
        setAccessibleName(text);
        show();
    }
};

QWidget* makeAnnouncer(QWidget* window) {
    static const bool installed = [] {
        QAccessible::installFactory(&roleWidgetInterface);
        return true;
    }();
    (void)installed;
    return new Announcement(new RoleWidget(QAccessible::StatusBar, window));
}

} // namespace

QString TTentorForm::shownQuestionText() const {
    const int a = ActiveQuestion();
    if (a == -1 || Mode == mdIdle)
        return {};
    const ExamQuestion* question = LoadedExam.inSlot(a);
    if (!question)
        return {};
    const SpokenQuestion q = spokenOf(*question, QuizSitting, a);
    if (Mode != mdReview)
        return arrivalText(q);
    const TvragenSheet& slot = *Vragen->Sheets[a];
    const auto rowOf = [&](char letter) {
        const int j = letterNumber(letter);
        return j >= 1 && j <= question->answers.size() ? QuizSitting.rowOfAnswer(a, j) : 0;
    };
    std::optional<QString> explanation;
    if (!question->explanation.isEmpty())
        explanation = shownText(question->explanation);
    return reviewText(q, rowOf(slot.GivenLetter), rowOf(slot.CorrectLetter), explanation);
}

void TTentorForm::announceShownQuestion() {
    const QString text = shownQuestionText();
    if (text.isEmpty())
        return;
    announce(text);
    readAloud(text);
}

void TTentorForm::announceTimeLeft() {
    if (Mode != mdQuiz)
        return;
    const QString text = timeLeftText(QuizLength - Ticks);
    announce(text);
    readAloud(text);
}

// The text becomes the description of the focused button. Where the focus
// is not on a command or tab of this window (on an answer, whose description
// marks it in review, or nowhere), it moves to the shown question's tab,
// which then carries the text. Where the focus has not moved, the announcer
// tells it.
void TTentorForm::announce(const QString& text) {
    LastAnnouncement = text;
    QWidget* target = QApplication::focusWidget();
    const bool onCommand = target && target->window() == this && target->isVisible() &&
                           qobject_cast<QAbstractButton*>(target) && !isAnswerButton(target);
    if (!onCommand) {
        const int a = ActiveQuestion();
        target = a == -1 ? nullptr : Vragen->tabButton(Vragen->Sheets[a]);
        if (!target || !target->isVisible())
            return;
    }
    carryAnnouncement(target);
    auto* announcement = static_cast<Announcement*>(Announcer);
    const bool focusStays =
        QApplication::focusWidget() == target && announcement && !announcement->focusJustMoved;
    if (target->accessibleDescription() == text) {
        // The same text again (a repeat): tell it as a change all the same.
        QAccessibleEvent event(target, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        target->setAccessibleDescription(text);
    }
    if (!onCommand)
        target->setFocus(Qt::OtherFocusReason);
    if (focusStays)
        announcement->tell(text);
}

void TTentorForm::carryAnnouncement(QWidget* target) {
    if (AnnouncedOn && AnnouncedOn != target)
        AnnouncedOn->setAccessibleDescription(QString());
    AnnouncedOn = target;
}

void TTentorForm::buildAccessCommands() {
    Announcer = makeAnnouncer(this);
    const auto handler = [this](void (TTentorForm::*method)()) {
        return [this, method] { guarded(desktop(), [this, method] { (this->*method)(); }); };
    };
    TijdOver1 = Extra1->addAction(QStringLiteral("Resterende &tijd"));
    TijdOver1->setStatusTip(QStringLiteral("Laat horen hoeveel tijd er nog over is"));
    TijdOver1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(TijdOver1, &QAction::triggered, this, handler(&TTentorForm::announceTimeLeft));
    Herhaal1 = Extra1->addAction(QStringLiteral("Vraag herh&alen"));
    Herhaal1->setStatusTip(
        QStringLiteral("Laat de getoonde vraag met haar antwoorden opnieuw horen"));
    Herhaal1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(Herhaal1, &QAction::triggered, this, handler(&TTentorForm::repeatShownQuestion));
    buildReadAloudCommands();
}

void TTentorForm::repeatShownQuestion() {
    announceShownQuestion();
}

} // namespace tentor
