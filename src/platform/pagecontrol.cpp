#include "pagecontrol.h"

#include "accessible.h"
#include "flowlayout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace tentor {

// The scroll area and the content paint nothing themselves: the page's own
// colour shows through them.
// The scroll area is made when the page is first laid out (scroller()), not
// with the page: the book's 40 pages are made at start-up, most never shown.
TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) {
    content_ = new QWidget(this);
    content_->setAutoFillBackground(false);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { focusMoved(now); });
}

QScrollArea* TTabSheet::scroller() const {
    if (!scroller_) {
        auto* self = const_cast<TTabSheet*>(this);
        auto* area = new QScrollArea(self);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(false);
        area->setFocusPolicy(Qt::NoFocus);
        area->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        area->setWidget(content_);
        content_->setAutoFillBackground(false);
        area->setGeometry(rect());
        if (!isHidden())
            area->show();
        self->scroller_ = area;
    }
    return scroller_;
}

void TTabSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scroller()->setGeometry(rect());
}

// What the scroll area takes of its width for the vertical scroll bar.
int TTabSheet::scrollBarWidth() const {
    QScrollArea* area = scroller();
    int width = area->verticalScrollBar()->sizeHint().width();
    QStyleOption option;
    option.initFrom(area);
    if (area->style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &option, area))
        width += area->style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &option, area);
    return width;
}

int TTabSheet::widthBesideScrollBar() const {
    return qMax(0, width() - scrollBarWidth());
}

void TTabSheet::setContentSize(int width, int height) {
    scroller()->setGeometry(rect());
    scrolls_ = height > this->height();
    const Qt::ScrollBarPolicy policy = scrolls_ ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (scroller_->verticalScrollBarPolicy() != policy) // setting it lays the area out anew
        scroller_->setVerticalScrollBarPolicy(policy);
    content_->resize(width, qMax(height, this->height()));
}

void TTabSheet::scrollToTop() {
    scroller()->verticalScrollBar()->setValue(0);
}

void TTabSheet::focusMoved(QWidget* now) {
    if (now && content_->isAncestorOf(now))
        scroller()->ensureWidgetVisible(now, 0, 12);
}

void TTabSheet::setPageControl(TPageControl* control) {
    if (control && !control_)
        control->addPage(this);
}

void TTabSheet::setTabVisible(bool visible) {
    if (visible == tabVisible_)
        return;
    tabVisible_ = visible;
    if (control_)
        control_->updateTab(this);
}

void TTabSheet::setCaption(const QString& caption) {
    caption_ = caption;
    if (control_)
        control_->updateTab(this);
}

void TTabSheet::setColor(TColor color) {
    color_ = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(color, pal));
    setPalette(pal);
    setAutoFillBackground(true);
}

// The tabs are checkable buttons of one exclusive group in a flow layout that
// wraps them onto further rows; the pages are the layers of a stack below.
TPageControl::TPageControl(QWidget* parent) : QWidget(parent) {
    installAccessibleInterfaces();
    strip_ = new TTabStrip(this);
    flow_ = new FlowLayout(strip_);
    tabs_ = new QButtonGroup(this);
    tabs_->setExclusive(true);
    stack_ = new QStackedWidget(this);
    stack_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    stack_->setLineWidth(1);
    blank_ = new QWidget(stack_);
    stack_->addWidget(blank_);
    stack_->setCurrentWidget(blank_);
    // A tab that gets checked, however that happens, shows its page; code
    // that sets the active page has made it active before checking its tab.
    connect(tabs_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && id >= 0 && id < pages_.size())
            userPicked(pages_.at(id));
    });
}

QAbstractButton* TPageControl::tabButton(const TTabSheet* page) const {
    const int index = int(pages_.indexOf(const_cast<TTabSheet*>(page)));
    return index < 0 ? nullptr : tabs_->button(index);
}

int TPageControl::tabRowCount() const {
    return flow_->rowCount(width());
}

void TPageControl::setMultiLine(bool multiLine) {
    multiLine_ = multiLine;
    flow_->setWrapping(multiLine);
    relayout();
}

void TPageControl::addPage(TTabSheet* page) {
    page->control_ = this;
    const int index = int(pages_.size());
    pages_.append(page);
    sequence_.append(page);
    stack_->addWidget(page);
    auto* tab = new TTabButton(strip_);
    tab->setCheckable(true);
    tab->setAutoRaise(false);
    tab->setFocusPolicy(Qt::ClickFocus); // in the Tab chain once its page shows
    tabs_->addButton(tab, index);
    flow_->addWidget(tab);
    stack_->setCurrentWidget(active_ ? static_cast<QWidget*>(active_) : blank_);
    updateTab(page);
}

void TPageControl::setTabSequence(const QList<TTabSheet*>& first) {
    QList<TTabSheet*> sequence;
    for (TTabSheet* page : first)
        if (page && page->control_ == this && !sequence.contains(page))
            sequence.append(page);
    for (TTabSheet* page : pages_)
        if (!sequence.contains(page))
            sequence.append(page);
    if (sequence == sequence_)
        return;
    sequence_ = sequence;
    // The flow lays the tabs out in its order; raising each in turn puts the
    // strip's children, as an assistive technology lists them, in it too.
    QList<QLayoutItem*> items;
    while (QLayoutItem* item = flow_->takeAt(0))
        items.append(item);
    for (TTabSheet* page : sequence_) {
        QAbstractButton* tab = tabButton(page);
        for (qsizetype n = 0; n < items.size(); ++n) {
            if (items.at(n)->widget() == tab) {
                flow_->addItem(items.takeAt(n));
                break;
            }
        }
        tab->raise();
    }
    for (QLayoutItem* item : items) // none: every tab has its page
        flow_->addItem(item);
    flow_->invalidate();
    if (isVisible()) {
        relayout();
        flow_->setGeometry(strip_->rect());
    } else {
        relayoutPending_ = true;
    }
}

void TPageControl::updateTab(TTabSheet* page) {
    QAbstractButton* tab = tabButton(page);
    if (!tab)
        return;
    tab->setText(page->caption());
    tab->setHidden(!page->tabVisible());
    // While hidden, the rows are counted once the control shows again.
    if (isVisible())
        relayout();
    else
        relayoutPending_ = true;
}

void TPageControl::checkTab(TTabSheet* page) {
    // Only the shown page's tab is in the Tab key's chain, so that Tab goes
    // from it into the page rather than to the next of forty tabs; the
    // others take the focus by click and by Ctrl+Tab.
    for (int i = 0; i < pages_.size(); ++i) {
        if (QAbstractButton* tab = tabs_->button(i))
            tab->setFocusPolicy(pages_.at(i) == page ? Qt::StrongFocus : Qt::ClickFocus);
    }
    if (QAbstractButton* tab = tabButton(page)) {
        tab->setChecked(true);
        return;
    }
    // No page: leave the exclusive group with no tab checked.
    if (QAbstractButton* checked = tabs_->checkedButton()) {
        tabs_->setExclusive(false);
        checked->setChecked(false);
        tabs_->setExclusive(true);
    }
}

void TPageControl::setActivePage(TTabSheet* page) {
    if (page && page->control_ != this)
        return;
    active_ = page;
    checkTab(page);
    if (page)
        page->scrollToTop();
    stack_->setCurrentWidget(page ? static_cast<QWidget*>(page) : blank_);
}

void TPageControl::userPicked(TTabSheet* page) {
    if (page == active_)
        return;
    setActivePage(page);
    emit changed();
}

void TPageControl::stepByKeyboard(int direction) {
    const int count = int(sequence_.size());
    if (count == 0)
        return;
    int index = active_ ? int(sequence_.indexOf(active_)) : (direction > 0 ? -1 : count);
    for (int step = 0; step < count; ++step) {
        index = (index + direction + count) % count;
        TTabSheet* page = sequence_.at(index);
        if (page->tabVisible()) {
            if (QAbstractButton* tab = tabButton(page))
                tab->setFocus(Qt::TabFocusReason);
            userPicked(page);
            return;
        }
    }
}

bool TPageControl::event(QEvent* event) {
    if (event->type() == QEvent::Show && relayoutPending_)
        relayout();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_Backtab ||
                (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))) {
                stepByKeyboard(-1);
                return true;
            }
            if (key->key() == Qt::Key_Tab) {
                stepByKeyboard(+1);
                return true;
            }
        }
    }
    return QWidget::event(event);
}

void TPageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// The strip is as high as its rows of tabs at the control's width; the pages
// fill the rest inside the stack's border.
void TPageControl::relayout() {
    relayoutPending_ = false;
    const int w = width();
    const int stripHeight = flow_->heightForWidth(w);
    strip_->setGeometry(0, 0, w, stripHeight);
    stack_->setGeometry(0, stripHeight, w, qMax(0, height() - stripHeight));
    const QRect area = stack_->contentsRect();
    for (TTabSheet* page : pages_)
        page->setGeometry(area);
    blank_->setGeometry(area);
}

} // namespace tentor
